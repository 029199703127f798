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

-- The number by which the program knows a ship type, a kind of module or a research; nil if the game has none such.
function idOf(name)
    return getglobal(strupper(name))
end

-- The same for a ship of the player's own race.
function ownShip(name)
    return idOf((RacePrefixes[getRace()] or "") .. name)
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
    if ownShip(name) then
        ShipDemandSet(ownShip(name), demand)
    end
end

-- Until the fleet has that many.
function wantModule(name, count, demand)
    if idOf(name) and countModules(name) < count then
        SubSystemDemandSet(idOf(name), demand)
    end
end

function wantResearch(name, demand)
    if idOf(name) then
        ResearchDemandSet(idOf(name), demand)
    end
end
