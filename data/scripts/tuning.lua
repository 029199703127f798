-- Global tuning values, read once when the program starts. All players of a game must have the same values.
-- Distances are in metres and times in seconds. A value that is left out takes a built-in default and leaves a line in
-- the log. "Steps" are simulation steps, ten to the second.

-- Harvesting.
Resource = {
    similarDistance = 2000, -- resources whose distances fall into the same band of this width count as equally near
    -- A collector unloads early when it is at least this full, its next resource is beyond the minimum distance, and
    -- the drop-off is nearer than the factor times that distance.
    earlyDockingMinCapacity = 0.5,
    earlyDockingMinDistance = 3000,
    earlyDockingFactor = 0.2,
    MaxDistancetoNewRU = 6000, -- how far a collector looks for its next resource
    flyingToResourceGoalTolerance = 100,
    flyingUpFromResourceGoalTolerance = 50,
    pointAboveResourceDistance = 200,
    startGettingInPositionDistanceFromResource = 500,
    StartFadeResources = 100, -- a resource fades out over its last units
    initialExtraResourcesDistance = 800,
    speechWaitTime = 20,
    speechIdleWaitTime = 45,
}

-- Dust clouds take up a charge from weapon fire and pass it on as lightning. Colours are red, green, blue and alpha.
DustCloud = {
    damageToChargeFactor = 1,
    jumpRadiusMultiplier = 1.5,
    maxCharge = 2000, -- 1 to 100000
    dissipationTime = 200, -- steps, not seconds, from fully charged to empty
    chargedPercentage = 0.6, -- 0.1 to 1: the share of maxCharge from which a cloud counts as charged
    progressLightningChargeDifference = 100,
    timeBetweenLightningMin = 4,
    timeBetweenLightningMax = 9,
    timeBetweenChargedLightningMin = 0.5,
    timeBetweenChargedLightningMax = 1.5,
    chargedColour = {0.6, 0.75, 1, 1},
    chargedEmissiveColour = {0.3, 0.45, 0.9, 1},
    chargedEmissiveFalloffTime = 1,
    sensorsOutlineColour = {0.75, 0.6, 0.4, 1},
    maxSpinSpeed = 0.1,
    wobbleFrequency = 3,
    wobbleAmplitude = 20,
    radiusScale = 0.8,
}

Nebula = {radiusScale = 0.8}

Formation = {
    -- Formations fly and turn at these shares of what their ships can do, so that stragglers can catch up.
    VelocityMultiplier = 0.6,
    TurnVelocityMultiplier = 0.7,
    RecalcPathTime = 2,
    PathFollowRadius = 50, -- a point of the path counts as reached from this near
}

Ship = {
    battleTimeOutTime = 10, -- how long a ship counts as under fire after a hit
    sensorsHiddenTimeOutTime = 1,
    radiationTimeOutTime = 1,
    chargedDustCloudTimeOutTime = 1,
    salvageSpawnPercentage = 0.2,
    subSystemMouseEnterSound = "SFX_ButtonEnter",
    subSystemMouseClickSound = "SFX_ButtonClick",
}

ShipController = {
    GoalInfluence = 0.3,
    zRotationAccelerationMultiplier = 2,
    flightManeuverRotationBoost = 2,
    accelerationPow = 1,
    glancingBounceFactor = 0.6,
}

Docking = {
    FlyBehindQueueDistance = 300, -- 0 to 10000
    QueueSpacingDirection = {0, 0.707, -0.707},
    QueueHeightDirection = {-1, 0, 0},
    -- 1 to 10000: how much a waiting squadron, and a squadron on the path, count against choosing a dock path.
    dockQueueSelectionQueueMultiplier = 4,
    dockQueueSelectionOccupiedMultiplier = 2,
    approachDistanceMultiplier = 2, -- 0 to 100
    minDockingTime = 2, -- 0.2 to 100
    dockingDistanceBandSize = 500,
    timeForReChoosingDockShip = 1,
    timeForLatchInterpolation = 1,
}

-- Launching ships do not steer around this avoidance family.
Launching = {familyDontAvoidOnLaunch = "SmallRock"}

Parade = {ParadeDefaultGrowthSpacing = 1000, rallyPointMinDistance = 1500}

-- 0 to 10: how much further research ships add to the speed of research.
ResearchData = {ResearchShipExponent = 0.5}

BuildData = {
    retireRefundRatio = 0.5, -- the share of its cost that a retired ship gives back
    buildCancelRefundRatio = 1, -- the share of what was spent that cancelling gives back
    buildMaxCircleSize = 1,
}

Avoidance = {
    extraAvoidanceDistance = 10,
    extraShipAvoidanceDistance = 20,
    formationPathfindRadiusMultiplier = 2,
    formationPathfindRadiusAddition = 20,
    capsuleLookAheadTime = 2,
    shipPathfindLookAheadTime = 1.5,
    avoidingForALongTimeTurns = 10, -- steps
    familyAvoidanceBoxPriority = "SmallRock",
}

OrderData = {maxDistanceFromGoal = 500}

-- The share of its damage that a shot does to a friend.
WeaponFire = {FriendlyFireRatio = 0}

HyperSpace = {costPerMetre = 0.1, minSpeedForHyperspace = 5}

SensorPing = {cost = 0.1}

Capture = {
    zeroHealthMultiplier = 0.25,
    lowShipsPerShipMultiplier = 0.1,
    highShipsPerShipMultiplier = 0.05,
    highShips = 4,
    minModifier = 0.1,
    maxModifier = 2,
    immobilisedCaptureProgress = 0.5,
    disableTime = 2,
    startLatchCommandDistance = 600,
}

RepairInfo = {timeToWaitAfterLastDamageBeforeUnlatching = 1, slowDownFactor = 0.7}

UnitCapsInfo = {minUnitCaps = 4}

-- The gaps between squadrons that were ordered to one place.
AutoFormationInfo = {paddingX = 200, paddingY = 200, paddingZ = 200}

-- Engine trails take their colour from the team's, in four stages from the nozzle to the tail.
EngineTrailInfo = {
    BaseToTrailTime0 = 0,
    BaseToTrailTime1 = 0.33,
    BaseToTrailTime2 = 0.66,
    BaseToTrailTime3 = 1,
    BaseToTrailFactors0 = {0, 1.2, 1},
    BaseToTrailFactors1 = {0, 0.65, 1},
    BaseToTrailFactors2 = {0.02, 0.25, 1},
    BaseToTrailFactors3 = {0.04, 0, 1},
    TrailTextureWidth = 128,
    NearFadeDistance = 750,
    FarFadeDistance = 2250,
    FarFadeValue = 0.3,
    TotalFadeStartDistance = 20000,
    TotalFadeEndDistance = 30000,
    OrphanFadeTime = 1, -- how long a trail outlives its ship
    TrailSaturationLimit = 1,
    BurnSaturationLimit = 1,
    TrailColourLuminanceMin = 0.1,
    -- A team colour darker than the limit gets this trail instead.
    BlackLimit = 0.1,
    BlackTrailHue = 0,
    BlackTrailSat = 1,
    BlackTrailLum = 0.5,
    UseRefTexture = 0,
    UseHueShift = 0,
    RefTextureColour = {1, 1, 1, 1},
}

CombatInfo = {
    numberOfSecondsForDamageAssesment = 3,
    heavyDamageFraction = 0.3,
    damagedFraction = 0.2,
    damagedFractionSubsystem = 0.4,
    criticallyDamagedFraction = 0.05,
    battleTrackerReductionFraction = 0.99,
    priorityDistanceBandSize = 2000,
    distanceBandSize = 400,
    attackerBandSize = 400,
    maxWeaponOffsetTime = 0.6,
    numberOfBlockedShotsBeforeMove = 15,
    shieldDamageTimeout = 1,
}

-- Clamping on to another ship, to repair, capture or harvest it.
LatchInfo = {
    flyingToLatchPointTolerance = 10,
    flyingAboveLatchPointDistance = 30,
    initialOffsetFromLatchPoint = 70,
    tooFarFromPointSqr = 1000, -- a plain distance, despite its name
}

-- A strike group slows down while its members are far from their places.
StrikeGroupInfo = {
    minSpeedFraction = 0.4,
    maxSpeedFraction = 0.9,
    maxSpeedWhenCloserThan = 200,
    minSpeedWhenFurtherThan = 700,
    strikeGroupSpacing = 150,
    mirrorAngle = 20, -- degrees
}

-- How many steps pass between two looks for an enemy to fire back at, and between two updates of modifiers.
TimingInfo = {
    modifierTiming = 10,
    combatScanForRetaliationTargetsTiming = 20,
    idleScanningForRetaliationTargetsTiming = 30,
    guardScanningForRetaliationTargetsTiming = 20,
    moveScanningForRetaliationTargetsTiming = 30,
    inactiveIdleTime = 10, -- seconds
}

MineLayingInfo = {maxFieldRadius = 5000, distanceMultiplierForSphere = 0.001, mineSpacing = 100}

CollisionInfo = {kamikazeDamageMultiplier = 1.5, normalCollisionDamageMultiplier = 0.01}

FXInfo = {windStrength = {0, 0, 0}, fadePointDistance = 4000, maxPointDistance = 8000, beamFadePercentage = 0.75}

-- The most that modifiers may multiply a stat by. Give a stat a cap of its own by name: MaxSpeed = 2.
MultiplierCap = {default = 1.5}

-- Geometry is thinned out while the frame rate is below DesiredFPS.
AutoLODInfo = {
    DesiredFPS = 15,
    MinScaleFactor = 1,
    MaxScaleFactor = 50,
    ScaleDelta = 0.08,
    IncreaseDelta = 0.01,
    DecreaseDelta = 0.005,
    RenderTimeDelta = 0.33,
}
