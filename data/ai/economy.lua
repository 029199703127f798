-- Collectors, refineries, carriers, modules and research.

function initEconomy()
    SetResourceDockFamily("Resource")
    cpNumCollectorsPerLatchPoint = 1
    cpResourcersPerPath = 3
    cpMaxThreatAddedDistance = 5000
    cpMinThreatAddedDistance = 9000
    cp_subSystemDemandRange = 0.5
    cp_researchDemandRange = 1
end

-- Whether some field has clearly more collectors than its drop-offs can serve.
function needsRefinery()
    for i = 0, GetActiveBlobCount() - 1 do
        local blob = GetActiveBlobAt(i)
        if IsSalvage(blob) == 0 and CollectorsAtBlob(blob) >= CollectorCapacityOfRefineriesAtBlob(blob) + 3 then
            return 1
        end
    end
end

function demandEconomy()
    local funds = GetRU()
    local collectors = countShips("Collector")
    local places = GetActiveCollectorSlots()

    -- The first few come before anything else; the rest take turns with the warships.
    if collectors < min(Level.collectors, places) and funds < 4000 then
        if collectors < 5 then
            wantShip("Collector", 20)
        elseif UnderAttackThreat() <= 0 then
            wantShip("Collector", collectors < 5 + countWarships() and 10 or 1)
        end
    end

    local refinery = ownShip("Refinery")
    if refinery and NumSquadronsQ(refinery) == 0 and NumSquadrons(refinery) < 2 and GetNumberOfIdleRefineries() == 0
        and collectors >= 8 and places > collectors and needsRefinery() then
        wantShip("Refinery", 9)
    end

    -- Money that piles up needs another yard.
    if funds > 1500 and countShips("Carrier") < Level.carriers then
        wantShip("Carrier", 12)
    end
end

function demandModules()
    local builders = BuildShipCount()
    local funds = GetRU()
    if countShips("Collector") < 4 and funds < 1500 then
        return
    end

    wantModule("CorvetteProduction", builders, 4)
    wantModule("FrigateProduction", builders, 4)
    wantModule("Research", 1, 4)
    if funds > 1200 then
        wantModule("CapitalProduction", 1, 3)
    end
    if funds > 2500 then
        wantModule("AssemblyLine", builders, 2)
        wantModule("Sensors", 1, 1)
    end
end

function demandResearch()
    local self = Player_Self()
    wantResearch("PlasmaBombs", 5)
    wantResearch("IonBeams", 5)
    wantResearch("HeavyKeels", 4)
    wantResearch("DeepHolds", countShips("Collector") / 2 - 1)

    -- Upgrades are worth what they improve.
    wantResearch("FighterDrives", PlayersMilitary_Fighter(self, player_total) / 20 - 1)
    wantResearch("CorvetteArmour", PlayersMilitary_Corvette(self, player_total) / 12 - 1)
    wantResearch("FrigateArmour", PlayersMilitary_Frigate(self, player_total) / 14 - 1)
    wantResearch("CapitalArmour", 2 * countShips("Destroyer") - 1)
    wantResearch("FireControl", countWarships() / 4 - 2)

    if GetRU() > 3000 then
        for i, name in {"Boarding", "DefenseFields", "Cloaking"} do
            wantResearch(name, 1)
        end
    end
end
