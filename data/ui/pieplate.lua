-- The movement disc: its sizes, timing and colours. Colours are red, green, blue, alpha from 0 to 1.
pieTwkPiePieces = 32
pieTwkMaxMovementDist = 40000
pieTwkShipCloseToPlaneDistance = 100
pieTwkPieCircleSizeMax = 0.33
pieTwkPieCircleSizeMin = 0.01
pieTwkHeightFactor = 1.5
pieTwkBoxAngleFactor = 90
pieTwkScaleUpTime = 0.2
pieTwkScaleDownTime = 0.2
pieTwkInvalidDestinationColour = {1, 0, 0, 1}
pieTwkMoveToDiscColour = {1, 0.9, 0.2, 1}
pieTwkMoveToPlanarDiscColour = {0.55, 0.5, 0.1, 1}
pieTwkShipOnPlaneColour = {0.7, 0.5, 0.1, 0.8}
pieTwkSeperateDiscs = 0
pieTwkBlobThreshold = 1000

Default = {
    innerPieColour = {0.35, 0.75, 1, 0.9},
    rangePieColour = {0.1, 0.35, 0.6, 0.35},
}
Move = {
    innerPieColour = {0.35, 0.75, 1, 0.9},
    rangePieColour = {0.1, 0.35, 0.6, 0.35},
}
WaypointMove = {
    innerPieColour = {0.4, 1, 0.5, 0.9},
    rangePieColour = {0.1, 0.5, 0.2, 0.35},
}
AttackMove = {
    innerPieColour = {1, 0.45, 0.3, 0.9},
    rangePieColour = {0.6, 0.15, 0.1, 0.35},
}
Hyperspace = {
    innerPieColour = {0.8, 0.55, 1, 0.9},
    rangePieColour = {0.4, 0.2, 0.6, 0.35},
}
SetRallyPoint = {
    innerPieColour = {1, 1, 0.5, 0.9},
    rangePieColour = {0.5, 0.5, 0.2, 0.35},
}
LayMines = {
    innerPieColour = {1, 0.6, 0.2, 0.9},
    rangePieColour = {0.6, 0.3, 0.1, 0.3},
}
