-- The sensors view: how it zooms out to the map and back, and what it draws over the world. Distances are in world
-- units, times in seconds, colours red, green, blue, alpha.

smTwkZoomTime = 0.4
smTwkZoomMainView = 0.25
smTwkZoomOutDistance = 60000
smTwkMinZoomOutDistance = 25000
smTwkMaxZoomOutDistance = 100000
smTwkNearClipPlane = 2000
smTwkFarClipPlane = 2000000
smTwkFocusCull = 20000
smTwkMaxMovementDistance = 300000
smTwkWidescreen = 1
smTwkBlinkOnFraction = 0.7
smTwkBlinkTransitionTime = 0.1
smTwkHighlightMaxAlpha = 0.3

friendlyPixelColour = {0, 1, 0, 1}
alliedPixelColour = {1, 1, 0, 1}
enemyPixelColour = {1, 0, 0, 1}
neutralPixelColour = {0.9, 0.9, 0.3, 1}
friendlyPixelSize = 2
alliedPixelSize = 2
enemyPixelSize = 2
missilePixelSize = 4
missilePixelColour = {1, 0.349, 0.199, 1}
miscPixelSize = 2
miscPixelColour = {0.5, 0.5, 0.5, 1}

worldPlaneColour = {0.64, 0.46, 0, 0.35}
worldLineColour = {0.64, 0.46, 0, 0.5}
worldPlaneToWorldBoundSize = 1.0
horizonToCameraZoom = 2.0
letterboxAspect = 1.85

-- Parameters: 1 the world plane's scale, 2 the horizon's, 3 the camera's point of interest, 4 the plane's colour,
-- 5 the lines' colour. Flags: SVF_Above and SVF_Below by the side of the plane the camera is on, SVF_FlashOff in the
-- dark half of a flash.
worldGraphics = {
    plane = {
        colourParam = 5, scaleParam = 1,
        mesh = {LODs = {0, "UI/SensorsManager/worldgrid.smsh"}},
        placement3D = {visibility0 = {}, invisibility0 = {"SVF_FlashOff"}},
    },
    horizon = {
        colourParam = 4, scaleParam = 2,
        mesh = {LODs = {0, "UI/SensorsManager/horizon.smsh"}},
        placement3D = {visibility0 = {}},
    },
}
