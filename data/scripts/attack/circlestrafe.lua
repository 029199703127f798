-- Corvettes, whose turrets bear all round: circle the target.

AttackStyleName = CircleStrafe

Data = {
    howToBreakFormation = BreakImmediately,
    inRangeMultiplier = 0.7,
    optimumRangeMultiplier = 25,
    rangeMultiplierForHeight = 0.3,
}
