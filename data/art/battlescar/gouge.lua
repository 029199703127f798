-- What a beam cuts while it sweeps over a hull: a groove from where it struck to where it is now.
type = "TRAIL"
radius = 3
shallowAngleDeg = 80
minScarDist = 2
minExtendDist = 1.5
maxExtendDist = 45
batchRender = 1
dashOverDot = 0
dotTextures = {"gougeDot.tga"}
dashTextures = {"gougeDash.tga"}
fxProbability = 0.05
fxs = {"hit_small_sparks"}
transitionFXs = {}
