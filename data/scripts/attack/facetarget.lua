-- Ships whose main weapons point ahead: stand off at range, bow on.

AttackStyleName = FaceTarget

Data = {
    howToBreakFormation = BreakImmediately,
    inRangeFactor = 0.85,
    slideDistanceMultiplier = 1.5,
    facingAngle = 0,
    tryToMatchHeight = 1,
    moveAttackMaxDistanceMultiplier = 1.1,

    -- Seconds for which there must be cause before the ship stirs.
    flyToTargetBecauseItsFarOutOfRangeDelay = 0.3,
    flyToTargetBecauseItsMovingAwayDelay = 0.5,
    stopAndFaceTheTargetDelay = 0.3,

    RandomActions = {
        {Type = NoAction, Weighting = 40},
        {Type = PickNewTarget, Weighting = 1},
    },
}
