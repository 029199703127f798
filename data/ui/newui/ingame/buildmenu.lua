-- The build menu: the families along the top, the designs of the shown family on the left with their cost, time and
-- what stops them, the builder's queue and hardpoints on the right. The rows are made by the game from the hidden
-- patterns "tplFamily", "tplItem", "tplQueue" and "tplModule"; each design's row is named after its type.
dofilepath("data:ui/newui/ingame/itempanel.lua")

NewBuildMenu = {
    size = {10, 36, 780, 506};
    WithElements(ItemPanel{name = "frmBuild", title = "Shipyard", itemCaption = "Design", stateCaption = "Unit cap",
                           rowHeight = 14, details = "Click a design to order it."}, {
        { type = "TextLabel", name = "lblBuilder", position = {200, 0}, size = {330, 26},
          Text = {textStyle = "CaptionText"}, text = "" },
        { type = "TextLabel", name = "lblQueue", position = {486, 66}, size = {276, 16},
          Text = {textStyle = "CaptionText"}, text = "Queue (click cancels, Shift+click puts first)" },
        { type = "Frame", name = "frmQueue", style = "Inset", position = {484, 84}, size = {278, 130};
            { type = "TextButton", name = "tplQueue", buttonStyle = "MenuRow", position = {2, 2}, size = {274, 17},
              text = "", visible = 0;
                { type = "TextLabel", name = "lblState", position = {180, 0}, size = {92, 17},
                  Text = {textStyle = "ColumnText"}, text = "" },
            },
        },
        { type = "TextLabel", name = "lblShipsTrack", position = {486, 220}, size = {70, 24},
          Text = {textStyle = "CaptionText"}, text = "Ships" },
        { type = "TextButton", name = "btnPauseShips", buttonStyle = "ActionButton", position = {556, 220},
          size = {100, 24}, text = "Pause" },
        { type = "TextButton", name = "btnCancelShip", buttonStyle = "ActionButton", position = {662, 220},
          size = {100, 24}, text = "Cancel first" },
        { type = "TextLabel", name = "lblModulesTrack", position = {486, 250}, size = {70, 24},
          Text = {textStyle = "CaptionText"}, text = "Modules" },
        { type = "TextButton", name = "btnPauseSubSystems", buttonStyle = "ActionButton", position = {556, 250},
          size = {100, 24}, text = "Pause" },
        { type = "TextButton", name = "btnCancelSubSystem", buttonStyle = "ActionButton", position = {662, 250},
          size = {100, 24}, text = "Cancel first" },

        { type = "TextLabel", name = "lblHardpoints", position = {486, 280}, size = {276, 16},
          Text = {textStyle = "CaptionText"}, text = "Hardpoints" },
        { type = "Frame", name = "frmModules", style = "Inset", position = {484, 298}, size = {278, 166};
            { type = "Frame", name = "tplModule", position = {4, 2}, size = {270, 14}, visible = 0;
                { type = "TextLabel", name = "lblPoint", position = {0, 0}, size = {120, 14},
                  Text = {textStyle = "CaptionText"}, text = "" },
                { type = "TextLabel", name = "lblFitted", position = {122, 0}, size = {148, 14}, text = "" },
            },
        },
        { type = "TextButton", name = "btnNextBuilder", buttonStyle = "ActionButton", position = {484, 466},
          size = {136, 24}, text = "Next builder" },
        { type = "TextButton", name = "btnClose", buttonStyle = "ActionButton", position = {626, 466},
          size = {136, 24}, text = "Close" },
    }),
}
