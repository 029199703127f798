-- Ships with turrets that are too slow to chase their target: get into range and hold there.

AttackStyleName = MoveToTargetAndShoot

Data = {
    howToBreakFormation = BreakImmediately,
    inRangeMultiplier = 0.8,
    happilySameHeight = 600,
    tooLongOutOfRange = 2,
    flyToTargetBecauseItsFarOutOfRangeDelay = 0.5,
    flyToSameHeightAsTargetDelay = 2,
    maxTimeToSpendTryingToMatchHeight = 8,

    RandomActions = {
        {Type = NoAction, Weighting = 15},
        {Type = PickNewTarget, Weighting = 1},
    },
}
