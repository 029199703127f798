-- The bar along the bottom of the game screen. Its buttons open the game's screens; the readouts show the fleet's
-- resources and the time played. A button's tip shows on the line just above the bar while the pointer is on it; only
-- the bar takes the pointer, so a click on that line reaches the game behind it. A tip's "%s" is the key bound to the
-- binding numbered by its hotKeyID in the key bindings, read as the tip shows, so a key changed in the
-- options shows at once.
NewTaskbar = {
    size = {0, 546, 800, 54},
    Regions = {{0, 20, 800, 34}};
    { type = "TextLabel", name = "lblHint", position = {8, 0}, size = {570, 18},
      Text = {textStyle = "BodyText", dropShadow = 1}, text = "" },
    { type = "Frame", name = "frmBar", style = "TaskBar", position = {0, 20}, size = {800, 34} },
    { type = "Frame", name = "frmButtons", position = {6, 24}, size = {572, 26};
        { type = "TextButton", name = "btnBuild", buttonStyle = "BarButton", position = {0, 0}, size = {68, 26},
          text = "Build", helpTipTextLabel = "lblHint", helpTip = "Ships and modules (%s)", hotKeyID = 22 },
        { type = "TextButton", name = "btnResearch", buttonStyle = "BarButton", position = {72, 0}, size = {68, 26},
          text = "Research", helpTipTextLabel = "lblHint", helpTip = "Research (%s)", hotKeyID = 23 },
        { type = "TextButton", name = "btnLaunch", buttonStyle = "BarButton", position = {144, 0}, size = {68, 26},
          text = "Launch", helpTipTextLabel = "lblHint", helpTip = "Docked squadrons (%s)", hotKeyID = 24 },
        { type = "TextButton", name = "btnObjectives", buttonStyle = "BarButton", position = {216, 0}, size = {68, 26},
          text = "Objectives", helpTipTextLabel = "lblHint", helpTip = "What the mission asks of you" },
        { type = "TextButton", name = "btnEvents", buttonStyle = "BarButton", position = {288, 0}, size = {68, 26},
          text = "Events", helpTipTextLabel = "lblHint", helpTip = "What happened so far" },
        { type = "TextButton", name = "btnDiplomacy", buttonStyle = "BarButton", position = {360, 0}, size = {68, 26},
          text = "Diplomacy", helpTipTextLabel = "lblHint", helpTip = "Alliances and gifts" },
        { type = "TextButton", name = "btnSpeech", buttonStyle = "BarButton", position = {432, 0}, size = {68, 26},
          text = "Speech", helpTipTextLabel = "lblHint", helpTip = "What was said so far" },
        { type = "TextButton", name = "btnMenu", buttonStyle = "BarButton", position = {504, 0}, size = {68, 26},
          text = "Menu", helpTipTextLabel = "lblHint", helpTip = "Save, load and quit (%s)", hotKeyID = 25 },
    },
    { type = "Frame", name = "frmResources", style = "Readout", position = {592, 25}, size = {118, 24};
        { type = "TextLabel", name = "lblResourcesCaption", position = {0, 0}, size = {40, 22},
          Text = {textStyle = "CaptionText", offset = {6, 0}}, text = "RU" },
        { type = "TextLabel", name = "lblResources", position = {36, 0}, size = {80, 22},
          Text = {textStyle = "ReadoutText"}, text = "0" },
    },
    { type = "Frame", name = "frmClock", style = "Readout", position = {716, 25}, size = {78, 24};
        { type = "TextLabel", name = "lblClock", position = {0, 0}, size = {76, 22},
          Text = {textStyle = "ReadoutText", hAlign = "Center", offset = {0, 0}}, text = "0:00" },
    },
    -- Over all of it, black as deep as the letterbox is open; shown only while it is.
    { type = "Frame", name = "frmLetterbox", position = {0, 20}, size = {800, 34}, visible = 0 },
}
