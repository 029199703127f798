-- Corvettes against the biggest ships: keep close and never hold a course for long.

AttackStyleName = FlyRound

Data = {
    howToBreakFormation = StraightAndScatter,
    distanceFromTarget = 600,
    distanceVariation = 0.3,
    circleSegmentAngle = 40,
    axisRotation = 8,
    maxAxisRotation = 35,
    circleHeight = 0,
    percentChanceOfCutting = 20,
    minSegmentsToCut = 2,
    maxSegmentsToCut = 3,

    RandomActions = {
        {Type = NoAction, Weighting = 5},
        {Type = PickNewTarget, Weighting = 1},
    },
}
