lightTextureName = "effect/trails/navlight.tga"
lightPointSize = 1.5    -- pixels, for lights that are smaller on screen than the next value
lightNormalSnapSize = 2
lightUFOSnapSize = 1
