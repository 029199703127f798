-- The marks of the tactical overlay on objects. Each record lists elements: a graphic ("mesh", "text" or "texture"),
-- where it goes round the object's rectangle on the screen ("placement2D", in shares of the screen), the flags under
-- which it shows, and the object's parameters that feed it: 1 health colour, 2 health share, 11 health bar,
-- 9 its squadron's stance, 12 its frame, 16 tactical icon colour, 17 tactical icon, 18 health background colour; and
-- the texts 0 the number of its group and 21 a gate's cost.

-- The icon that stands for a ship too far away to make out, a fixed size on the screen whatever its distance. In the
-- main view it always shows; in the sensors view only where its side's filter is on (AVF_NearTOs), or for what is
-- selected or under the mouse, which have that flag whatever the filters.
function iconElement()
    return {
        colourParam = 16, graphicParam = 17,
        placement2D = {
            factorWidth = 1, factorHeight = 1, minWidth = 0.016, maxWidth = 0.016, orthogonal = 1,
            placementFlags = {"orthogonal"},
            visibility0 = {"AVF_TacticalOverlay", "AVF_MainGameView"},
            visibility1 = {"AVF_TacticalOverlay", "AVF_NearTOs"},
        },
    }
end

-- The bar of a selected ship's health above it, over a dark background.
function healthElements(record)
    record.healthBack = {
        colourParam = 18, graphicParam = 11,
        placement2D = {
            factorY = 1, plusY = 0.012, factorWidth = 1, minWidth = 0.03, maxWidth = 0.07,
            minHeight = 0.006, maxHeight = 0.006,
            visibility0 = {"AVF_Selected"}, visibility1 = {"AVF_MouseOver"},
        },
    }
    record.healthBar = {
        floatParam = 2, colourParam = 1,
        mesh = {renderFlags = {"scaleX", "scaleY", "clipRight"}, LODs = {0, "UI/TacticalIcons/bar.smsh"}},
        placement2D = {
            factorY = 1, plusY = 0.012, factorWidth = 1, minWidth = 0.03, maxWidth = 0.07,
            minHeight = 0.006, maxHeight = 0.006,
            visibility0 = {"AVF_Selected"}, visibility1 = {"AVF_MouseOver"},
        },
    }
    record.healthFrame = {
        graphicParam = 12,
        placement2D = {
            factorY = 1, plusY = 0.012, factorWidth = 1, minWidth = 0.03, maxWidth = 0.07,
            minHeight = 0.006, maxHeight = 0.006,
            visibility0 = {"AVF_Selected"}, visibility1 = {"AVF_MouseOver"},
        },
    }
    return record
end

-- Under a gate, while the player picks one to travel through: what a passage costs.
function gateCostElement()
    return {
        stringParam = 21,
        text = {colour = {1, 0.9, 0.4, 1}, dropshadow = 1, renderFlags = {"justifyHorizCentre"}, LODs = {0, "nothing"}},
        placement2D = {factorY = -1, plusY = -0.02, visibility0 = {"AVF_GateCost"}},
    }
end

-- Over a selected ship's health bar, the number of the group that its keys select, in the colour of its side.
function groupNumberElement(colour)
    return {
        stringParam = 0,
        text = {colour = colour, dropshadow = 1, renderFlags = {"justifyHorizCentre"}, LODs = {0, "nothing"}},
        placement2D = {factorY = 1, plusY = 0.032, visibility0 = {"AVF_GroupNumber"}},
    }
end

-- Left of the group number, over the health bar of a selected ship of the player's: the picture of the stance that
-- its squadron holds (data:UI/TacticsIcons/tacticsicons.lua), so that the tactics keys show what they chose.
function tacticsIconElement()
    return {
        graphicParam = 9,
        placement2D = {
            factorY = 1, plusY = 0.032, plusX = -0.022, factorWidth = 1, factorHeight = 1, minWidth = 0.014,
            maxWidth = 0.014, orthogonal = 1, placementFlags = {"orthogonal"}, visibility0 = {"AVF_TacticsIcon"},
        },
    }
end

function shipRecord(iconColour, iconColourFar)
    local record = {
        healthColourOK = {0.2, 0.9, 0.3, 1}, healthColourHurt = {0.95, 0.8, 0.15, 1},
        healthColourDying = {0.95, 0.15, 0.1, 1},
        healthColourBGOK = {0.05, 0.2, 0.05, 0.7}, healthColourBGHurt = {0.2, 0.18, 0.03, 0.7},
        healthColourBGDying = {0.2, 0.04, 0.03, 0.7},
        tacticalIconColour = iconColour, tacticalIconColourFar = iconColourFar,
        clampATIWidth = 0.2, clampATIHeight = 0.2,
        commandColourScalar = {1, 1, 1, 1}, cloakColour = {0.5, 0.5, 1, 1}, defenseFieldColour = {0.3, 0.8, 1, 1},
        EMPColour = {0.3, 0.5, 1, 1}, EMPLevelIgnore = 0,
        RUFormatString = "", totalRUFormatString = "", unknownRUFormatString = "",
        unknownTotalRUFormatString = "", gateCostFormatString = "$3710",
        tacticalIcon = iconElement(),
        groupNumber = groupNumberElement(iconColour),
        gateCost = gateCostElement(),
    }
    return healthElements(record)
end

friendly = shipRecord({0.25, 1, 0.35, 1}, {0.25, 1, 0.35, 0.6})
friendly.tacticsIcon = tacticsIconElement()
allied = shipRecord({1, 0.95, 0.3, 1}, {1, 0.95, 0.3, 0.6})
enemy = shipRecord({1, 0.3, 0.25, 1}, {1, 0.3, 0.25, 0.6})

missilefriendly = shipRecord({0.25, 1, 0.35, 0.8}, {0.25, 1, 0.35, 0.4})
missileallied = shipRecord({1, 0.95, 0.3, 0.8}, {1, 0.95, 0.3, 0.4})
missileenemy = shipRecord({1, 0.4, 0.2, 0.8}, {1, 0.4, 0.2, 0.4})

-- Asteroids and salvage: no icon.
resource = shipRecord({0, 0, 0, 0}, {0, 0, 0, 0})

-- How far the cloak, the defense field or the hyperspace inhibitor of a selected ship of the player's reaches: a wire
-- sphere of that radius about the ship, in the caller's colour (15) times commandColourScalar (20). It is drawn
-- brighter while the field is at work, or while a jump is being placed beside an inhibitor.
sphereRangeModifierAllied = {
    healthColourOK = {0, 0, 0, 0}, healthColourHurt = {0, 0, 0, 0}, healthColourDying = {0, 0, 0, 0},
    healthColourBGOK = {0, 0, 0, 0}, healthColourBGHurt = {0, 0, 0, 0}, healthColourBGDying = {0, 0, 0, 0},
    tacticalIconColour = {0, 0, 0, 0}, tacticalIconColourFar = {0, 0, 0, 0},
    commandColourScalar = {1, 1, 1, 0.35}, cloakColour = {0, 0, 0, 0}, defenseFieldColour = {0, 0, 0, 0},
    EMPColour = {0, 0, 0, 0},
    range = {colourParam = 20, mesh = {LODs = {0, "UI/SensorsManager/blobsphere.smsh"}},
             placement3D = {visibility0 = {"AVF_Selected"}, invisibility0 = {"AVF_TO_SphereModifier"}}},
    rangeAtWork = {colourParam = 15, mesh = {LODs = {0, "UI/SensorsManager/blobsphere.smsh"}},
                   placement3D = {visibility0 = {"AVF_Selected", "AVF_TO_SphereModifier"}}},
}

subsystemFriendly = healthElements({healthColourOK = {0.2, 0.9, 0.3, 1}, healthColourHurt = {0.95, 0.8, 0.15, 1},
    healthColourDying = {0.95, 0.15, 0.1, 1}, healthColourBGOK = {0.05, 0.2, 0.05, 0.7},
    healthColourBGHurt = {0.2, 0.18, 0.03, 0.7}, healthColourBGDying = {0.2, 0.04, 0.03, 0.7}})
subsystemAllied = subsystemFriendly
subsystemEnemy = subsystemFriendly

healthBars = {
    {colour = {1, 1, 1, 1}, renderFlags = {"scaleX", "scaleY"}, LODs = {0, "UI/TacticalIcons/bar.smsh"}},
}
healthBarOutlines = {
    {colour = {0.8, 0.8, 0.8, 0.8}, renderFlags = {"scaleX", "scaleY"}, LODs = {0, "UI/TacticalIcons/barframe.smsh"}},
}
