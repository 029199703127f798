-- How the animation states of a model bear on one another. These are rules of the game: guns wait for CodeRed, and
-- docking ships for DockPathOpen. Both tables are flat lists of pairs.

-- Setting the first state of a pair also sets the second. Every object starts in Normal.
inclusive = {
    "Normal", "CodeGreen",
    "Normal", "DockPathClosed",
}

-- Setting the first state of a pair clears the second.
exclusive = {
    "Normal", "CodeRed",
    "Normal", "DockPathOpen",
    "Open", "Closed",                                       "Closed", "Open",
    "CodeRed", "CodeGreen",                                 "CodeGreen", "CodeRed",
    "DockPathOpen", "DockPathClosed",                       "DockPathClosed", "DockPathOpen",
    "Launched", "Docked",                                   "Docked", "Launched",
    "DefenseFieldActivate", "DefenseFieldDeActivate",       "DefenseFieldDeActivate", "DefenseFieldActivate",
    "CloakFieldActivate", "CloakFieldDeactivate",           "CloakFieldDeactivate", "CloakFieldActivate",
    "HyperspaceGateActivate", "HyperspaceGateDeActivate",   "HyperspaceGateDeActivate", "HyperspaceGateActivate",
    "CaptureActive", "CaptureInActive",                     "CaptureInActive", "CaptureActive",

    "ResourceStart", "ResourceDo",  "ResourceStart", "ResourceEnd",
    "ResourceDo", "ResourceStart",  "ResourceDo", "ResourceEnd",
    "ResourceEnd", "ResourceStart", "ResourceEnd", "ResourceDo",

    "RepairStart", "RepairDo",      "RepairStart", "RepairEnd",
    "RepairDo", "RepairStart",      "RepairDo", "RepairEnd",
    "RepairEnd", "RepairStart",     "RepairEnd", "RepairDo",
}
