-- The mark that most shots leave: a scorch, now and then with sparks or smoke on it. Heavy hits that bring smoke
-- tear the hull open instead.
type = "POINT"
version = 3
radius = 4
scarProbability = 0.4
shallowAngleDeg = 80
minScarDist = 5
textureOrient = 0
textures = {{"scorch1.tga", 5}, {"scorch2.tga", 4}, {"scorch3.tga", 7}}
heavyDamageTextures = {{"breach.tga", 9}}
fxProbability = 0.2
fxs = {{"hit_small_sparks", 2, 0}, {"flak_smoke", 4, 1}}
