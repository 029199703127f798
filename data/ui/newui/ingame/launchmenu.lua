-- The squadrons docked in one carrier, each launched with a click. Rows come from the hidden pattern "tplSquadron".
-- The window ends above the rows of the spoken line, which reads whole while the hangar is open.
NewLaunchMenu = {
    size = {480, 90, 310, 368};
    { type = "Frame", name = "frmLaunch", style = "GamePanel", position = {0, 0}, size = {310, 368};
        { type = "TextLabel", name = "lblTitle", position = {0, 0}, size = {120, 26},
          Text = {textStyle = "TitleText"}, text = "Hangar" },
        { type = "TextLabel", name = "lblCarrier", position = {120, 0}, size = {172, 26},
          Text = {textStyle = "CaptionText", hAlign = "Right"}, text = "" },
        { type = "Frame", name = "frmRule", style = "Divider", position = {0, 30}, size = {292, 1}, resizeToParent = 0 },
        { type = "TextLabel", name = "lblDocked", position = {2, 36}, size = {290, 16},
          Text = {textStyle = "CaptionText"}, text = "Docked (click to launch)",
          helpTip = "Docked (click to launch)" },  -- also the line of the buttons' tips, back to this once they go
        { type = "Frame", name = "frmSquadrons", style = "Inset", position = {0, 54}, size = {292, 200};
            { type = "TextButton", name = "tplSquadron", buttonStyle = "MenuRow", position = {2, 2}, size = {288, 18},
              text = "", visible = 0 },
            { type = "TextLabel", name = "lblEmpty", position = {0, 80}, size = {292, 20},
              Text = {textStyle = "CaptionText", hAlign = "Center"}, text = "" },
        },
        { type = "TextButton", name = "btnLaunchAll", buttonStyle = "ActionButton", position = {0, 262},
          size = {142, 24}, text = "Launch all" },
        { type = "TextButton", name = "btnNextCarrier", buttonStyle = "ActionButton", position = {150, 262},
          size = {142, 24}, text = "Next carrier" },
        { type = "TextButton", name = "btnLaunchMode", buttonStyle = "ActionButton", position = {0, 292},
          size = {292, 24}, text = "", helpTip = "What squadrons do when they come in", helpTipTextLabel = "lblDocked" },
        { type = "TextButton", name = "btnClose", buttonStyle = "ActionButton", position = {150, 322},
          size = {142, 24}, text = "Close" },
    },
}
