-- The dictionaries of player-visible text, loaded in this order from the folder of the chosen language (-locale).
-- Where two hold the same number, the later one wins. A name that ends in .dat may also exist as UTF-16, in .ucs.
Dictionaries = {
    {name = "engine.dat"},
    {name = "keys.dat"},
    {name = "races.dat"},
    {name = "ships.dat"},
    {name = "production.dat"},
    {name = "nis.dat"},
}
