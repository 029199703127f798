-- The strike-group formations that players may choose; each is the script of that name in this folder.
-- Orders and recordings refer to them by their place in this list.
Groups = {
    {name = "Spearhead"},
    {name = "Screen"},
    {name = "Bulwark"},
}
