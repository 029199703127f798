-- The computer player. The program flies its collectors and leads its fleet; this script says what to build, what to
-- research and when to attack. It works by demands: at every turn it says how much it wants each thing, and the program
-- picks among the most wanted that can be had.
--
-- A mission's own script (ai<player>.lua in its folder) can read this file and replace any of its functions. Questions
-- answer 1 or 0, and 0 counts as true in Lua: compare with 1. Every global but the functions goes into a saved game.
dofilepath("data:ai/classes.lua")
dofilepath("data:ai/economy.lua")
dofilepath("data:ai/military.lua")

-- By level of difficulty. `pace` is the seconds between two decisions, and `firstAttack` the earliest time for one.
Levels = {
    [0] = {pace = 14, collectors = 5, carriers = 0, firstAttack = 900, counters = 0},
    [1] = {pace = 6, collectors = 8, carriers = 1, firstAttack = 600, counters = 0.5},
    [2] = {pace = 2, collectors = 12, carriers = 2, firstAttack = 360, counters = 1},
    [3] = {pace = 2, collectors = 16, carriers = 3, firstAttack = 300, counters = 1},
}

-- A loaded game calls this too, and then brings the saved globals back.
function oninit()
    Level = Levels[min(getLevelOfDifficulty(), 3)]
    classifyTypes()
    initEconomy()
    initMilitary()
    Rule_AddInterval("think", Level.pace - 0.1)
end

function think()
    ShipDemandClear()
    SubSystemDemandClear()
    ResearchDemandClear()
    demandEconomy()
    demandWarships()
    demandModules()
    demandResearch()
    spend()
    considerAttack()
end

-- Everything is paid for bit by bit, so starting too much at once only makes all of it late.
function spend()
    RemoveStalledBuildItems()
    local funds = GetRU()

    local ship = FindHighDemandShip()
    if ship ~= 0 and (funds > 250 or NumShipsBuildingShips() == 0) then
        Build(ship)
    end

    -- With the enemy at the door, only ships help.
    if UnderAttackThreat() > 20 and funds < 1000 then
        return
    end

    local module = FindHighDemandSubSystem()
    if module ~= 0 and funds > 400 + 600 * NumShipsBuildingSubSystems() then
        BuildSubSystem(module)
    end

    local item = FindHighDemandResearch()
    if item ~= 0 and funds > 500 then
        Research(item)
    end
end
