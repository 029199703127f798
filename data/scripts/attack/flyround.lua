-- Scouts against big ships: stay close and fast, and fire whenever a cut across the circle brings the guns to bear.

AttackStyleName = FlyRound

Data = {
    howToBreakFormation = StraightAndScatter,
    distanceFromTarget = 600,
    distanceVariation = 0.3,
    circleSegmentAngle = 40,
    axisRotation = 8,
    maxAxisRotation = 35,
    circleHeight = 0,
    percentChanceOfCutting = 60,
    minSegmentsToCut = 2,
    maxSegmentsToCut = 3,

    RandomActions = {
        {Type = NoAction, Weighting = 5},
        {Type = PickNewTarget, Weighting = 1},
    },
}
