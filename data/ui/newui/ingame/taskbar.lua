-- The bar along the bottom of the game screen. Its buttons open the game's screens; the readouts show the fleet's
-- resources and the time played.
NewTaskbar = {
    size = {0, 566, 800, 34};
    { type = "Frame", name = "frmBar", style = "TaskBar", position = {0, 0}, size = {800, 34} },
    { type = "Frame", name = "frmButtons", position = {6, 4}, size = {572, 26};
        { type = "TextButton", name = "btnBuild", buttonStyle = "BarButton", position = {0, 0}, size = {68, 26},
          text = "Build", helpTip = "Ships and modules (B)" },
        { type = "TextButton", name = "btnResearch", buttonStyle = "BarButton", position = {72, 0}, size = {68, 26},
          text = "Research", helpTip = "Research (R)" },
        { type = "TextButton", name = "btnLaunch", buttonStyle = "BarButton", position = {144, 0}, size = {68, 26},
          text = "Launch", helpTip = "Docked squadrons (L)" },
        { type = "TextButton", name = "btnObjectives", buttonStyle = "BarButton", position = {216, 0}, size = {68, 26},
          text = "Objectives" },
        { type = "TextButton", name = "btnEvents", buttonStyle = "BarButton", position = {288, 0}, size = {68, 26},
          text = "Events" },
        { type = "TextButton", name = "btnDiplomacy", buttonStyle = "BarButton", position = {360, 0}, size = {68, 26},
          text = "Diplomacy" },
        { type = "TextButton", name = "btnSpeech", buttonStyle = "BarButton", position = {432, 0}, size = {68, 26},
          text = "Speech", helpTip = "What was said so far" },
        { type = "TextButton", name = "btnMenu", buttonStyle = "BarButton", position = {504, 0}, size = {68, 26},
          text = "Menu", helpTip = "Save, load and quit (F10)" },
    },
    { type = "Frame", name = "frmResources", style = "Readout", position = {592, 5}, size = {118, 24};
        { type = "TextLabel", name = "lblResourcesCaption", position = {0, 0}, size = {40, 22},
          Text = {textStyle = "CaptionText", offset = {6, 0}}, text = "RU" },
        { type = "TextLabel", name = "lblResources", position = {36, 0}, size = {80, 22},
          Text = {textStyle = "ReadoutText"}, text = "0" },
    },
    { type = "Frame", name = "frmClock", style = "Readout", position = {716, 5}, size = {78, 24};
        { type = "TextLabel", name = "lblClock", position = {0, 0}, size = {76, 22},
          Text = {textStyle = "ReadoutText", hAlign = "Center", offset = {0, 0}}, text = "0:00" },
    },
    -- Over all of it, black as deep as the letterbox is open; shown only while it is.
    { type = "Frame", name = "frmLetterbox", position = {0, 0}, size = {800, 34}, visible = 0 },
}
