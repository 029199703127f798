-- The research menu: the families that research improves along the top, every item on the left with its cost, time
-- and state, what is being researched on the right. Rows come from the hidden patterns; each item's row is named
-- after its research name.
NewResearchMenu = {
    size = {10, 36, 780, 526};
    { type = "Frame", name = "frmResearch", style = "GamePanel", position = {0, 0}, size = {780, 526};
        { type = "TextLabel", name = "lblTitle", position = {0, 0}, size = {400, 26},
          Text = {textStyle = "TitleText"}, text = "Research" },
        { type = "TextLabel", name = "lblResources", position = {544, 0}, size = {218, 26},
          Text = {textStyle = "ReadoutText", offset = {0, 0}}, text = "" },
        { type = "Frame", name = "frmRule", style = "Divider", position = {0, 30}, size = {762, 1}, resizeToParent = 0 },

        { type = "Frame", name = "frmFamilies", position = {0, 38}, size = {762, 22};
            { type = "TextButton", name = "tplFamily", buttonStyle = "TabButton", position = {0, 0}, size = {104, 22},
              text = "", visible = 0 },
        },
        { type = "TextLabel", name = "lblItem", position = {6, 66}, size = {200, 16},
          Text = {textStyle = "CaptionText"}, text = "Item" },
        { type = "TextLabel", name = "lblCostCaption", position = {226, 66}, size = {68, 16},
          Text = {textStyle = "ColumnText"}, text = "Cost" },
        { type = "TextLabel", name = "lblTimeCaption", position = {296, 66}, size = {50, 16},
          Text = {textStyle = "ColumnText"}, text = "Time" },
        { type = "TextLabel", name = "lblStateCaption", position = {348, 66}, size = {118, 16},
          Text = {textStyle = "CaptionText", offset = {4, 0}}, text = "State" },
        { type = "Frame", name = "frmItems", style = "Inset", position = {0, 84}, size = {470, 400};
            { type = "TextButton", name = "tplItem", buttonStyle = "MenuRow", position = {2, 2}, size = {466, 17},
              text = "", visible = 0;
                { type = "TextLabel", name = "lblCost", position = {224, 0}, size = {68, 17},
                  Text = {textStyle = "ColumnText"}, text = "" },
                { type = "TextLabel", name = "lblTime", position = {294, 0}, size = {50, 17},
                  Text = {textStyle = "ColumnText"}, text = "" },
                { type = "TextLabel", name = "lblState", position = {346, 0}, size = {118, 17},
                  Text = {textStyle = "StateText"}, text = "" },
            },
        },
        { type = "TextLabel", name = "lblDetails", position = {0, 488}, size = {470, 20},
          Text = {textStyle = "CaptionText"}, text = "Click an available item to research it." },

        { type = "TextLabel", name = "lblQueue", position = {486, 66}, size = {276, 16},
          Text = {textStyle = "CaptionText"}, text = "Under way (click to cancel)" },
        { type = "Frame", name = "frmQueue", style = "Inset", position = {484, 84}, size = {278, 396};
            { type = "TextButton", name = "tplQueue", buttonStyle = "MenuRow", position = {2, 2}, size = {274, 17},
              text = "", visible = 0;
                { type = "TextLabel", name = "lblState", position = {170, 0}, size = {102, 17},
                  Text = {textStyle = "ColumnText"}, text = "" },
            },
        },
        { type = "TextButton", name = "btnPauseResearch", buttonStyle = "ActionButton", position = {484, 488},
          size = {136, 24}, text = "Pause" },
        { type = "TextButton", name = "btnClose", buttonStyle = "ActionButton", position = {626, 488},
          size = {136, 24}, text = "Close" },
    },
}
