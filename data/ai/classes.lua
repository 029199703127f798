-- Which types play which roles. The program ignores a ship that is in no class.

RacePrefixes = {[Race_Korvessan] = "KOR_", [Race_Drakth] = "DRK_"}

ShipClasses = {
    Scout = {eScout, eFighter, eNonThreat},
    Fighter = {eFighter, eAntiFighter, eGoodRepairAttackers},
    Bomber = {eFighter, eAntiFrigate, eSubSystemAttackers},
    Infiltrator = {eFighter, eAntiFrigate, eSubSystemAttackers},
    Corvette = {eCorvette, eAntiFighter, eGoodRepairAttackers},
    Minelayer = {eCorvette},
    Collector = {eCollector, eNonThreat},
    Refinery = {eRefinery, eDropOff, eNonThreat},
    GateShip = {eHyperspaceGate, eNonThreat},
    AssaultFrigate = {eFrigate, eAntiCorvette},
    BeamFrigate = {eFrigate, eAntiFrigate},
    BoardingFrigate = {eFrigate, eCapture},
    FieldFrigate = {eFrigate, eShield},
    Destroyer = {eCapital, eAntiFrigate},
    Carrier = {eBuilder, eDropOff, eSalvageDropOff},
    Mothership = {eMotherShip, eBuilder, eDropOff, eSalvageDropOff},
}

SpareModules = {"Sensors", "HyperspaceSensor", "Veil", "ShieldRelay"}

ClassNames = {
    [eCollector] = "Collector", [eDropOff] = "DropOff", [eBuilder] = "Builder", [eFighter] = "Fighter",
    [eCorvette] = "Corvette", [eFrigate] = "Frigate", [eCapital] = "Capital",
}

-- The names as the program spells them, made once: every decision asks for the same few dozen again. Kept out of the
-- globals, as they are no state of the game, and made again as a loaded game asks for them.
local spelled = {}
local ofRace = {}

-- The number by which the program knows a ship type, a kind of module or a research; nil if the game has none such.
function idOf(name)
    local upper = %spelled[name]
    if not upper then
        upper = strupper(name)
        if type(name) == "string" then
            %spelled[name] = upper  -- a number, even one that is no number, is spelled afresh
        end
    end
    return getglobal(upper)
end

-- The same for a ship of the player's own race.
function ownShip(name)
    local prefix = RacePrefixes[getRace()] or ""
    local names = %ofRace[prefix]
    if not names then
        names = {}
        %ofRace[prefix] = names
    end
    local full = names[name]
    if not full then
        full = prefix .. name
        if type(name) == "string" then
            names[name] = full
        end
    end
    return idOf(full)
end

function classifyTypes()
    for race, prefix in RacePrefixes do
        for name, classes in ShipClasses do
            local id = idOf(prefix .. name)
            for i = 1, id and getn(classes) or 0 do
                AddToClass(id, classes[i])
            end
        end
    end
    for i, name in SpareModules do
        if idOf(name) then
            AddToClass(idOf(name), eNonCriticalSubSys)
        end
    end
    for class, name in ClassNames do
        AddClassName(class, name)
    end
end

-- Squadrons of one of its own types, with those on order.
function countShips(name)
    local id = ownShip(name)
    return id and NumSquadrons(id) + NumSquadronsQ(id) or 0
end

function countModules(name)
    local id = idOf(name)
    return id and NumSubSystems(id) + NumSubSystemsQ(id) or 0
end

function wantShip(name, demand)
    local id = ownShip(name)
    if id then
        ShipDemandSet(id, demand)
    end
end

-- Until the fleet has that many.
function wantModule(name, count, demand)
    local id = idOf(name)
    if id and countModules(name) < count then
        SubSystemDemandSet(id, demand)
    end
end

function wantResearch(name, demand)
    local id = idOf(name)
    if id then
        ResearchDemandSet(id, demand)
    end
end
