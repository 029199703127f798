-- The rules of campaign games. Each mission brings its own script, so this file only offers the options.

GameRulesName = "Campaign"
Description = "The missions of a campaign."

GameSetupOptions = {
    {name = "resstart", locName = "Starting resources", tooltip = "", default = 0, visible = 0, choices = {"As the level says", "0"}},
    {name = "unitcaps", locName = "Unit limits", tooltip = "", default = 0, visible = 0, choices = {"Normal", "Normal"}},
}
