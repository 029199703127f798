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

-- A player who can build nothing more is out, and the game ends when those who are left are all allies.
function checkVictory()
    local survivors = {}
    for player = 0, Universe_PlayerCount() - 1 do
        if Player_IsAlive(player) == 1 then
            if Player_HasShipWithBuildQueue(player) == 1 then
                tinsert(survivors, player)
            else
                Player_Kill(player)
            end
        end
    end
    for i = 1, getn(survivors) do
        for j = i + 1, getn(survivors) do
            if AreAllied(survivors[i], survivors[j]) == 0 then
                return
            end
        end
    end
    Rule_Remove("checkVictory")
    setGameOver()
end

function OnInit()
    Rule_AddInterval("checkVictory", 2)
end
