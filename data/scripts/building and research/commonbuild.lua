-- What every race can build. A race's build.lua sets Prefix, reads this file and adds its own.
--
-- Costs and times are those of each type's definition. Requirements are written as in commonresearch.lua:
-- RequiredShipSubSystems must be on the builder itself, RequiredFleetSubSystems anywhere in the fleet.

-- Type
Ship, SubSystem = 0, 1

build = {}

-- `text` is the number of the item's name; its description has the next.
function offer(item, text)
    item.DisplayedName = "$" .. text
    item.Description = "$" .. (text + 1)
    item.DisplayPriority = 10 * (getn(build) + 1)
    build[getn(build) + 1] = item
end

function offerShip(name, text, research, modules)
    local item = {Type = Ship, ThingToBuild = Prefix .. name}
    item.RequiredResearch = research
    item.RequiredShipSubSystems = modules
    offer(item, text)
end

function offerModule(name, text, fleetModules)
    offer({Type = SubSystem, ThingToBuild = name, RequiredFleetSubSystems = fleetModules}, text)
end

offerShip("Scout", 61000)
offerShip("Fighter", 61002)
offerShip("Bomber", 61004, "PlasmaBombs")
offerShip("Corvette", 61006, "", "CorvetteProduction")
offerShip("Minelayer", 61008, "Mines", "CorvetteProduction")
offerShip("Collector", 61010)
offerShip("Refinery", 61012)
offerShip("GateShip", 61014, "JumpGates")
offerShip("AssaultFrigate", 61016, "", "FrigateProduction")
offerShip("BeamFrigate", 61018, "IonBeams", "FrigateProduction")
offerShip("BoardingFrigate", 61020, "Boarding", "FrigateProduction")
offerShip("Destroyer", 61022, "HeavyKeels", "CapitalProduction")
offerShip("Carrier", 61024, "", "CapitalProduction")

offerModule("Sub_CorvetteBay", 62004)
offerModule("Sub_FrigateYard", 62006)
offerModule("Sub_CapitalYard", 62008, "Research")
offerModule("Sub_Production", 62010, "Research")
offerModule("Sub_Research", 62012)
offerModule("Sub_Hyperspace", 62014)
offerModule("Sub_Field", 62016, "Research")
offerModule("Sub_Cloak", 62018, "Research")
offerModule("Sub_Sensor", 62020)
offerModule("Sub_JumpSensor", 62022)
