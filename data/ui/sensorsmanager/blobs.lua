-- The blobs of the sensors view: how ships and resources near each other are drawn as one sphere, and picked as one.
-- Parameters of the elements: 0 the body's colour, 1 the foot's colour, 2 the foot's scale (its height), 7 the
-- resource count, 8 the blob's name, 9 the name's colour.

sbNearestBlob = 0.0
sbFarthestBlob = 1.0
sbBattlePingSweepTime = 2.0

function body()
    return {colourParam = 0, mesh = {LODs = {0, "UI/SensorsManager/blobsphere.smsh"}},
            placement3D = {visibility0 = {}}}
end

function foot()
    return {colourParam = 1, scaleParam = 2, mesh = {LODs = {0, "UI/SensorsManager/blobfoot.smsh"}},
            placement3D = {visibility0 = {"BVF_Foreground"}}}
end

-- A label in the foreground; given a filter flag, only while that filter of the sensors view is on.
function label(param, y, filter)
    return {stringParam = param, text = {colour = {1, 1, 1, 0.9}, dropshadow = 1,
                                         renderFlags = {"justifyHorizCentre"}, LODs = {0, "nothing"}},
            placement2D = {factorY = 1, plusY = y, visibility0 = {"BVF_Foreground", filter}}}
end

friendlies = {
    protrude = 0.5, borderPadding = 200, clickable = 1, bandboxable = 1, metaSelPriority = 10,
    colourNear = {0.2, 0.9, 0.3, 0.35}, colourFar = {0.2, 0.9, 0.3, 0.2},
    colourMouseOverNear = {0.5, 1, 0.5, 0.6}, colourMouseOverFar = {0.5, 1, 0.5, 0.4},
    colourFootNear = {0.2, 0.9, 0.3, 0.6}, colourFootFar = {0.2, 0.9, 0.3, 0.4},
    colourMouseOverFootNear = {0.6, 1, 0.6, 0.9}, colourMouseOverFootFar = {0.6, 1, 0.6, 0.7},
    colourEquatorNear = {0.2, 0.9, 0.3, 0.5}, colourEquatorFar = {0.2, 0.9, 0.3, 0.3},
    equatorScale = 1, blobColourCurve = 1, blobInsideRadius = 1,
    body = body(), foot = foot(), name = label(8, 0.01, "BVF_FriendlyTO"),
}
allies = {
    protrude = 0.5, borderPadding = 200, clickable = 1, bandboxable = 1, metaSelPriority = 10,
    colourNear = {0.95, 0.9, 0.25, 0.35}, colourFar = {0.95, 0.9, 0.25, 0.2},
    colourMouseOverNear = {1, 1, 0.5, 0.6}, colourMouseOverFar = {1, 1, 0.5, 0.4},
    colourFootNear = {0.95, 0.9, 0.25, 0.6}, colourFootFar = {0.95, 0.9, 0.25, 0.4},
    colourMouseOverFootNear = {1, 1, 0.6, 0.9}, colourMouseOverFootFar = {1, 1, 0.6, 0.7},
    colourEquatorNear = {0.95, 0.9, 0.25, 0.5}, colourEquatorFar = {0.95, 0.9, 0.25, 0.3},
    body = body(), foot = foot(), name = label(8, 0.01),
}
resources = {
    protrude = 0.5, borderPadding = 100, clickable = 1, bandboxable = 0, metaSelPriority = 5,
    colourNear = {0.55, 0.5, 0.45, 0.3}, colourFar = {0.55, 0.5, 0.45, 0.15},
    colourMouseOverNear = {0.8, 0.75, 0.7, 0.5}, colourMouseOverFar = {0.8, 0.75, 0.7, 0.3},
    colourFootNear = {0.55, 0.5, 0.45, 0.5}, colourFootFar = {0.55, 0.5, 0.45, 0.3},
    colourMouseOverFootNear = {0.8, 0.75, 0.7, 0.8}, colourMouseOverFootFar = {0.8, 0.75, 0.7, 0.6},
    colourEquatorNear = {0.55, 0.5, 0.45, 0.4}, colourEquatorFar = {0.55, 0.5, 0.45, 0.2},
    body = body(), foot = foot(), count = label(7, 0.01, "BVF_ResourceTO"),
}
unknownEnemy = {
    colourNear = {1, 0.25, 0.2, 0.35}, colourFar = {1, 0.25, 0.2, 0.2},
}
battle = {
    protrude = 0.5, borderPadding = 1500, metaSelPriority = 12,
    colourNear = {1, 0.3, 0.2, 0.4}, colourFar = {1, 0.3, 0.2, 0.25},
    colourFootNear = {1, 0.3, 0.2, 0.6}, colourFootFar = {1, 0.3, 0.2, 0.4},
    body = body(), foot = foot(),
}
