-- Deathmatch: the last fleet wins.
--
-- This file is also read outside a game, for its name and its options, so it calls nothing at its top level.

GameRulesName = "Deathmatch"
Description = "Destroy every enemy fleet."

-- The choices of an option are pairs: what the player reads, then what scripts read. The default counts from 0.
GameSetupOptions = {
    {
        name = "resources", locName = "Resources", tooltip = "How much the asteroids hold.", default = 1, visible = 1,
        choices = {"Low", "0.5", "Medium", "1.0", "High", "2.0"},
    },
    {
        name = "unitcaps", locName = "Unit limits", tooltip = "How large a fleet may grow.", default = 0, visible = 1,
        choices = {"Normal", "Normal", "Small", "Small", "Large", "Large"},
    },
    {
        name = "resstart", locName = "Starting resources", tooltip = "What each player starts with.", default = 0, visible = 1,
        choices = {"As the level says", "0", "Low", "1000", "Medium", "3000", "High", "10000"},
    },
    {
        name = "startlocation", locName = "Start positions", tooltip = "Who starts where.", default = 0, visible = 1,
        choices = {"Fixed", "fixed", "Random", "random"},
    },
}

function OnInit()
end
