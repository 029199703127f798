-- Strike craft against big ships: dive, release, break away over the hull and come round again.

AttackStyleName = AttackRun

Data = {
    howToBreakFormation = ClimbAndPeelOff,
    coordSysToUse = Attacker,

    distanceFromTargetToBreak = 350,
    maxBreakDistance = 1500,
    safeDistanceFromTargetToDoActions = 1100,
    horizontalMin = 0.5,
    horizontalMax = 1.2,
    horizontalFlip = 1,
    verticalMin = 0.4,
    verticalMax = 0.9,
    verticalFlip = 1,

    RandomActions = {
        {Type = NoAction, Weighting = 30},
        {Type = PickNewTarget, Weighting = 1},
    },
    BeingAttackedActions = {
        {Type = NoAction, Weighting = 4},
        {Type = FlightManeuver, Weighting = 1, FlightManeuverName = "RollLeft"},
        {Type = FlightManeuver, Weighting = 1, FlightManeuverName = "RollRight"},
    },
}
