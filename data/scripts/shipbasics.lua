-- What the ships of the fleet have in common. A ".ship" file reads this, and calls one of the class functions at the
-- end; whatever it assigns afterwards holds. See docs/modding.md.

-- Puts a type into the family of that name, in each kind that has one.
function setFamilies(ship, family)
    ship.AttackFamily = family
    ship.AvoidanceFamily = family
    ship.AutoFormationFamily = family
    ship.UnitCapsFamily = family
    if family ~= "Mothership" then
        ship.BuildFamily = family
        ship.DisplayFamily = family
        ship.DockFamily = family
    end
end

-- Loads the model, or that of the type `sharedModel`, and derives the viewing distances from the ship's length.
function setModel(ship, length, sharedModel)
    if sharedModel then
        LoadSharedModel(ship, sharedModel)
    else
        LoadModel(ship)
    end

    local detail = 500 + 10 * length
    ship.upLOD = detail
    ship.upLOD = 2.5 * detail
    ship.downLOD = 0.9 * detail
    ship.downLOD = 2.3 * detail
    ship.goblinsStartFade = 0.7 * detail
    ship.goblinsOff = detail
    ship.meshRenderLimit = 12000 + 60 * length
    ship.dotRenderLimit = 100000
    ship.SMRepresentation = "HardDot"

    -- Small ships are drawn larger than life from afar, or they would vanish.
    ship.nlips = 0.012 / (length + 20)
    ship.nlipsRange = 4000
    ship.nlipsFar = 0.007 / (length + 20)
    ship.nlipsFarRange = 12000
    ship.minimumZoomFactor = 0.7
end

BlueFlame = {0.3, 0.65, 1, 0.8}
OrangeFlame = {1, 0.5, 0.15, 0.8}

-- The trails, flames and sparks of a model's engines. Types that share the model share these too.
function setEngines(ship, length, nozzles, flameColour)
    local radius = length / 22
    for i = 0, nozzles - 1 do
        setEngineTrail(ship, i, 2.5 + length / 60, "trail.tga", 0, 0.002, 0.02 / radius, 1.6)
    end
    setEngineGlow(ship, radius / 2, 0.95, 1.05, 20, 3 * length, 2 * length, radius / 4, flameColour)
    setEngineBurn(ship, 6, 1, 2, 1.5 * radius, 1.2, 0.2, 0.1, 6 * radius)
    -- The engines' sound, looped while they run, pitched by speed and heard from the first nozzle: capital ships
    -- rumble, smaller craft hum.
    local engineSound = "engine_small"
    if length >= 300 then
        engineSound = "engine_capital"
    end
    loadShipPatchList(ship, "data:sound/sfx/ship/", 0, engineSound, "EngineNozzle1")
end

-- Speed in metres a second, turning in degrees a second, and the seconds that it takes to reach top speed.
function setFlight(ship, speed, turnRate, accelTime)
    ship.controllerType = "Ship"
    ship.mainEngineMaxSpeed = speed
    ship.thrusterMaxSpeed = 0.8 * speed
    ship.rotationMaxSpeed = turnRate
    ship.mainEngineAccelTime = accelTime
    ship.mainEngineBrakeTime = 0.4 * accelTime
    ship.thrusterAccelTime = accelTime
    ship.thrusterBrakeTime = 0.4 * accelTime
    ship.rotationAccelTime = 0.2 * accelTime
    ship.rotationBrakeTime = 0.1 * accelTime
end

-- `regenTime` is the seconds to heal from nothing, or 0. `weatherTime` is how long it lasts in a nebula.
function setHull(ship, health, regenTime, weatherTime)
    ship.maxhealth = health
    ship.regentime = regenTime
    ship.minRegenTime = regenTime
    ship.nebulaDamageTime = weatherTime
    ship.dustCloudDamageTime = 0.5 * weatherTime
end

-- Together the pieces are worth a part of the ship's cost, which tuning.lua sets.
function leaveSalvage(ship, name, pieces, spread)
    SpawnSalvageOnDeath(ship, name, pieces, 1, 0, 0, 0, spread, 0, 0, 0, 180, 0, 0, 0, 12, 0, 0, 0, 10)
end

function engineHardpoint(ship)
    StartShipHardPointConfig(ship, "Engine", "Engine", "System", "Innate", "Damageable", "Sub_Engine")
end

-- A builder has that many places for yards and for other modules, and one for a sensor. `largestYard` may be nil.
function builderHardpoints(ship, yards, modules, largestYard)
    engineHardpoint(ship)
    StartShipHardPointConfig(ship, "Resource", "Resource", "System", "Innate", "Damageable", "Sub_Hangar")
    for i = 1, yards do
        StartShipHardPointConfig(ship, "Production" .. i, "Production" .. i, "System", "Production", "Destroyable", "",
            "Sub_CorvetteBay", "Sub_FrigateYard", "Sub_Production", largestYard or "")
    end
    for i = 1, modules do
        StartShipHardPointConfig(ship, "Module" .. i, "Module" .. i, "System", "Generic", "Destroyable", "",
            "Sub_Research", "Sub_Hyperspace", "Sub_Field", "Sub_Cloak")
    end
    StartShipHardPointConfig(ship, "Sensor1", "Sensor1", "System", "Sensors", "Destroyable", "",
        "Sub_Sensor", "Sub_JumpSensor")
end

function anyShip(ship, family)
    setFamilies(ship, family)
    ship.aggressiveFormation = "line"
    ship.defensiveFormation = "line"
    ship.passiveFormation = "line"
    ship.launchFormation = "delta"
    ship.sideArmourDamage = 1.1
    ship.rearArmourDamage = 1.25

    ship.visualRange = 2500
    ship.prmSensorRange = 5500
    ship.secSensorRange = 7000
    ship.detectionStrength = 1
    ship.retaliationRange = 4800
    ship.retaliationDistanceFromGoal = 3500

    addAbility(ship, "MoveCommand", 1, 0)
    addAbility(ship, "WaypointMove")
    addAbility(ship, "ParadeCommand", 1)
    addAbility(ship, "GuardCommand", 1, 4000, 300)
    addAbility(ship, "HyperSpaceViaGateCommand", 1, 3, 1, 0.2)
    if family ~= "Mothership" then
        addAbility(ship, "CanDock", 1, 1)
        addAbility(ship, "CanLaunch")
        addAbility(ship, "RetireAbility", 1, 1)
    end
end

function smallShip(ship, family)
    anyShip(ship, family)
    ship.CollisionFamily = "Small"
    ship.MinimalFamilyToFindPathAround = "BigRock"
    ship.thrusterUsage = 0.5
    ship.accelerationAngle = 70
    ship.maxBankingAmount = 70
    ship.descendPitch = 30
    ship.goalReachEpsilon = 20
    ship.slideMoveRange = 100
    ship.selectionPriority = 75

    ship.swayUpdateTime = 3
    ship.swayOffsetRandomX = 8
    ship.swayOffsetRandomY = 8
    ship.swayOffsetRandomZ = 8
    ship.swayBobbingFactor = 0.05
    ship.swayRotateFactor = 0.1

    ship.sobDieTime = 0.5
    ship.sobSpecialDieTime = 1.5
    ship.tumbleStaticX = 15
    ship.tumbleStaticY = 15
    ship.tumbleStaticZ = 30
    ship.tumbleDynamicZ = 120
    ship.tumbleSpecialDynamicZ = 300
end

function squadronShip(ship, family, squadronSize, spacing)
    smallShip(ship, family)
    ship.militaryUnit = 1
    ship.SquadronSize = squadronSize
    ship.cohesiveSquad = 1
    ship.formationSpacing = spacing
    ship.aggressiveFormation = "claw"
    ship.defensiveFormation = "delta"
    ship.passiveFormation = "broad"
end

function largeShip(ship, family, spacing)
    anyShip(ship, family)
    ship.CollisionFamily = "Big"
    ship.MinimalFamilyToFindPathAround = "SmallRock"
    ship.formationSpacing = spacing
    ship.thrusterUsage = 0.7
    ship.accelerationAngle = 35
    ship.maxBankingAmount = 15
    ship.descendPitch = 15
    ship.goalReachEpsilon = 30
    ship.slideMoveRange = 2 * spacing

    ship.useTargetRandom = 1
    ship.targetRandomPointXMin = -0.3
    ship.targetRandomPointXMax = 0.3
    ship.targetRandomPointYMin = -0.3
    ship.targetRandomPointYMax = 0.3
    ship.targetRandomPointZMin = -0.6
    ship.targetRandomPointZMax = 0.6
    ship.battleScarMaxTriBase = 60
    ship.battleScarMaxTriInc = 100

    ship.sobDieTime = 2
    ship.chanceOfSpecialDeath = 0
    ship.tumbleStaticX = 3
    ship.tumbleStaticY = 3
    ship.tumbleStaticZ = 6
    addAbility(ship, "CanBeRepaired")
end

-- The mark that stands for a ship seen from afar: the icon of data:UI/TacticalIcons, and the camera distances
-- between which it fades in as the ship itself grows too small to make out. Past the far pair it fades out again.
function tacticalIcon(ship, icon, fadeIn, gone)
    ship.TOIcon = icon
    ship.TODistanceFade0 = fadeIn
    ship.TODistanceDisappear0 = gone
    ship.TODistanceFade1 = fadeIn * 0.5
    ship.TODistanceDisappear1 = gone * 0.5
    ship.TODistanceFade2 = 160000
    ship.TODistanceDisappear2 = 130000
end

-- The classes

function strikeCraftClass(ship, squadronSize)
    squadronShip(ship, "Fighter", squadronSize, 45)
    tacticalIcon(ship, "StrikeCraft", 2400, 1800)
    ship.ArmourFamily = "Unarmoured"
    ship.mass = 10
    ship.mirrorAngle = 30
    ship.secondaryTurnAngle = 80
    ship.mirrorAboveManeuver = "HalfLoopUp, WingOverLeft, WingOverRight"
    ship.mirrorBelowManeuver = "HalfLoopDown"
    ship.specialTurnLeftManeuver = "BreakLeft, None"
    ship.specialTurnRightManeuver = "BreakRight, None"
    ship.specialTurnUpManeuver = "Climb, None"
    ship.specialTurnDownManeuver = "Dive, None"
    addShield(ship, "EMP", 5, 20)
end

function corvetteClass(ship, squadronSize)
    squadronShip(ship, "Corvette", squadronSize, 85)
    tacticalIcon(ship, "Corvette", 3200, 2400)
    ship.ArmourFamily = "Light"
    ship.mass = 30
    ship.maxBankingAmount = 45
    ship.defensiveFormation = "wall"
    addShield(ship, "EMP", 20, 20)
    addAbility(ship, "CanBeRepaired")
end

function collectorClass(ship)
    smallShip(ship, "Utility")
    tacticalIcon(ship, "Utility", 3200, 2400)
    ship.DockFamily = "Resource"
    ship.ArmourFamily = "Light"
    ship.mass = 40
    ship.formationSpacing = 90
    ship.maxBankingAmount = 30
    ship.selectionPriority = 40
    addShield(ship, "EMP", 20, 20)
    addAbility(ship, "CanBeRepaired")
end

function mediumShip(ship, family)
    largeShip(ship, family, 260)
    ship.ArmourFamily = "Medium"
    ship.mass = 150
    addShield(ship, "EMP", 150, 30)
    addAbility(ship, "CanBeCaptured", 40, 0.3)
    addAbility(ship, "HyperSpaceCommand", 1, 0.3, 100, 400, 5, 4)
    leaveSalvage(ship, "Salvage_Small", 1, 30)
end

function supportClass(ship)
    mediumShip(ship, "Utility")
    tacticalIcon(ship, "Utility", 5000, 4000)
    ship.AvoidanceFamily = "Frigate"
    ship.selectionPriority = 40
end

function frigateClass(ship)
    mediumShip(ship, "Frigate")
    tacticalIcon(ship, "Frigate", 5000, 4000)
    ship.militaryUnit = 1
    ship.selectionPriority = 75
end

function hugeShip(ship, family, spacing)
    largeShip(ship, family, spacing)
    ship.ArmourFamily = "Heavy"
    ship.maxBankingAmount = 6
    ship.descendPitch = 6
    ship.sobDieTime = 5.5
    ship.SMRepresentation = "Mesh"
    ship.prmSensorRange = 7000
    ship.secSensorRange = 9000
    addShield(ship, "EMP", 1000, 30)
end

function capitalClass(ship, spacing)
    hugeShip(ship, "Capital", spacing)
    tacticalIcon(ship, "Capital", 9000, 7000)
    ship.mass = 600
    ship.MinimalFamilyToFindPathAround = "Capital"
    addAbility(ship, "CanBeCaptured", 120, 0.5)
    addAbility(ship, "HyperSpaceCommand", 1, 0.6, 300, 900, 8, 5)
    leaveSalvage(ship, "Salvage_Large", 2, 120)
end

function mothershipClass(ship)
    hugeShip(ship, "Mothership", 1400)
    tacticalIcon(ship, "Mothership", 14000, 11000)
    ship.mass = 4000
    ship.CollisionFamily = "Unmoveable"
    ship.MinimalFamilyToFindPathAround = "BigRock"
    ship.isTransferable = 0
    ship.selectionPriority = 25
    ship.maxBankingAmount = 0
    ship.descendPitch = 0
    addAbility(ship, "HyperSpaceCommand", 1, 1, 600, 1500, 12, 6)
    leaveSalvage(ship, "Salvage_Large", 5, 350)
end
