-- The stages of detail of the in-game overlays, which the tactical-overlay key steps through. Each stage lists its
-- settings: spheremodifiers, SelectionIcons, distantTOs, friendly, enemy, resources, noATIAtAll, feedbackmouseover,
-- feedbackselection, feedbackalwayson, RallyPointsSelected, RallyPointsAll.

-- Everything: icons near and far for every side, resources, feedback for the selection.
stage0 = {
    {setting = "SelectionIcons"}, {setting = "distantTOs"}, {setting = "friendly"}, {setting = "enemy"},
    {setting = "resources"}, {setting = "feedbackselection"}, {setting = "RallyPointsSelected"},
}
-- Own ships only.
stage1 = {
    {setting = "SelectionIcons"}, {setting = "distantTOs"}, {setting = "friendly"}, {setting = "feedbackselection"},
}
-- Only what is selected.
stage2 = {
    {setting = "SelectionIcons"}, {setting = "feedbackselection"},
}
-- Nothing over the game at all.
stage3 = {
    {setting = "noATIAtAll"},
}
