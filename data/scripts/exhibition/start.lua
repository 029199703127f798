-- For the option -Init: computer players fight a duel, and the program ends with it.

function SCRIPT_Before()
    SetGameType("Deathmatch")
    SetSkirmishLevel("duel")
    return 1
end

function SCRIPT_Connect()
    for slot = 0, 1 do
        SetPlayerToAI(slot)
        SetPlayerTeam(slot, slot)
        SetPlayerRaceID(slot, Race_Korvessan + slot)
    end
end

function SCRIPT_GameStart()
end

function SCRIPT_After()
    return 0
end
