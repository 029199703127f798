-- Ships that have better things to do than to give chase: fire from where they are.

AttackStyleName = JustShoot

Data = {
    howToBreakFormation = BreakImmediately,
    faceTargetHorizontal = 0,
    faceTargetVertical = 0,

    RandomActions = {
        {Type = NoAction, Weighting = 15},
        {Type = PickNewTarget, Weighting = 1},
    },
}
