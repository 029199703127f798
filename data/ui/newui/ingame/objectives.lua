-- The mission's objectives, primary above secondary, and the text of the one chosen.
ObjectivesList = {
    size = {150, 40, 500, 420};
    { type = "Frame", name = "frmObjectives", style = "GamePanel", position = {0, 0}, size = {500, 420};
        { type = "TextLabel", name = "lblTitle", position = {0, 0}, size = {482, 26},
          Text = {textStyle = "TitleText"}, text = "Objectives" },
        { type = "Frame", name = "frmRule", style = "Divider", position = {0, 30}, size = {482, 1}, resizeToParent = 0 },
        { type = "TextLabel", name = "lblPrimary", position = {2, 36}, size = {230, 16},
          Text = {textStyle = "CaptionText"}, text = "Primary" },
        { type = "Frame", name = "frmPrimary", style = "Inset", position = {0, 54}, size = {236, 150};
            { type = "TextButton", name = "tplPrimary", buttonStyle = "MenuRow", position = {2, 2}, size = {232, 20},
              text = "", visible = 0;
                { type = "TextLabel", name = "lblState", position = {150, 0}, size = {80, 20},
                  Text = {textStyle = "ColumnText"}, text = "" },
            },
        },
        { type = "TextLabel", name = "lblSecondary", position = {248, 36}, size = {230, 16},
          Text = {textStyle = "CaptionText"}, text = "Secondary" },
        { type = "Frame", name = "frmSecondary", style = "Inset", position = {246, 54}, size = {236, 150};
            { type = "TextButton", name = "tplSecondary", buttonStyle = "MenuRow", position = {2, 2}, size = {232, 20},
              text = "", visible = 0;
                { type = "TextLabel", name = "lblState", position = {150, 0}, size = {80, 20},
                  Text = {textStyle = "ColumnText"}, text = "" },
            },
        },
        { type = "Frame", name = "frmDetail", style = "Inset", position = {0, 212}, size = {482, 150};
            { type = "TextLabel", name = "lblDetail", position = {8, 6}, size = {466, 138}, wrapping = 1,
              Text = {textStyle = "BodyText", vAlign = "Top"}, text = "" },
        },
        { type = "TextButton", name = "btnClose", buttonStyle = "ActionButton", position = {340, 370},
          size = {142, 26}, text = "Close" },
    },
}
