-- Pings: the markers that call the player's attention to a fight, a jump, a new ship or what a mission points at.
-- Parameters of the elements: 0 the pulse's ring (its scale), 1 the label, 2 the foot's scale (its height), 3 the
-- foot's colour, 4 to 7 the description lines. The rings turn to face the camera, so that the map's low view sees them. Sizes are in metres, times in seconds.

PingManagerUpdateRate = 4

function ring()
    return {colourParam = 3, scaleParam = 0, mesh = {LODs = {0, "UI/SensorsManager/horizon.smsh"}},
            placement3D = {placementFlags = {"sprite3Axis"}, visibility0 = {"PVF_Pinging"}}}
end

function edge()
    return {colourParam = 3, mesh = {LODs = {0, "UI/SensorsManager/horizon.smsh"}},
            placement3D = {scale = {0.25, 0.25, 0.25}, placementFlags = {"sprite3Axis"},
                           visibility0 = {"PVF_MainGameView"}, visibility1 = {"PVF_SensorsManager"}}}
end

function foot()
    return {colourParam = 3, scaleParam = 2, mesh = {LODs = {0, "UI/SensorsManager/blobfoot.smsh"}},
            placement3D = {visibility0 = {"PVF_SensorsManager"}}}
end

function label(param, y, flag)
    return {stringParam = param, text = {colour = {1, 1, 1, 0.9}, dropshadow = 1,
                                         renderFlags = {"justifyHorizCentre"}, LODs = {0, "nothing"}},
            placement2D = {factorY = 1, plusY = y, visibility0 = {flag, "PVF_RadiusSize"}}}
end

function template(t)
    t.pulse = ring()
    t.edge = edge()
    t.foot = foot()
    t.name = label(1, 0.015, "PVF_Label")
    t.line0 = label(4, 0.035, "PVF_Description0")
    t.line1 = label(5, 0.055, "PVF_Description1")
    return t
end

templates = {
    battle = template({
        minGrowSize = 500, maxGrowSize = 9000, minWorldSize = 3000, growTime = 1.5, pauseTime = 1.0, lifespan = 6,
        footColour = {1, 0.3, 0.2, 0.9}, metaSelPriority = 12, metaSelPrioritySM = 12,
        battleStatusGood = 0.5, battleStatusBad = -0.5, minWidth = 0.02, minHeight = 0.02,
        pingSfxPatch = "SFX_PingBattle", battleGoodPatch = "SFX_PingBattleGood", battleBadPatch = "SFX_PingBattleBad",
    }),
    hyperspaceIn = template({
        minGrowSize = 100, maxGrowSize = 3000, minWorldSize = 800, growTime = 1.0, pauseTime = 1.5, lifespan = 10,
        footColour = {0.4, 0.7, 1, 0.9}, metaSelPriority = 11, metaSelPrioritySM = 11,
        battleStatusGood = 0, battleStatusBad = 0, minWidth = 0.02, minHeight = 0.02,
        pingSfxPatch = "SFX_PingHyperspace",
    }),
    hyperspaceOut = template({
        minGrowSize = 3000, maxGrowSize = 100, minWorldSize = 800, growTime = 1.0, pauseTime = 1.5, lifespan = 6,
        footColour = {0.3, 0.5, 0.9, 0.9}, metaSelPriority = 0, metaSelPrioritySM = 0,
        battleStatusGood = 0, battleStatusBad = 0, minWidth = 0.02, minHeight = 0.02,
        pingSfxPatch = "SFX_PingHyperspace",
    }),
    newShip = template({
        minGrowSize = 50, maxGrowSize = 1200, minWorldSize = 400, growTime = 0.8, pauseTime = 0.8, lifespan = 5,
        footColour = {0.3, 1, 0.4, 0.9}, metaSelPriority = 0, metaSelPrioritySM = 0,
        battleStatusGood = 0, battleStatusBad = 0, minWidth = 0.015, minHeight = 0.015,
        pingSfxPatch = "SFX_PingNewShip",
    }),
    objective = template({
        minGrowSize = 100, maxGrowSize = 2500, minWorldSize = 600, growTime = 1.2, pauseTime = 1.2, lifespan = 0,
        footColour = {1, 0.9, 0.3, 0.9}, metaSelPriority = 10, metaSelPrioritySM = 10,
        battleStatusGood = 0, battleStatusBad = 0, minWidth = 0.02, minHeight = 0.02,
        pingSfxPatch = "SFX_PingObjective",
    }),
}
