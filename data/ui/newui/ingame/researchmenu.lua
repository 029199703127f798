-- The research menu: the families that research improves along the top, every item on the left with its cost, time
-- and state, what is being researched on the right. Rows come from the hidden patterns; each item's row is named
-- after its research name.
dofilepath("data:ui/newui/ingame/itempanel.lua")

NewResearchMenu = {
    size = {10, 36, 780, 506};
    WithElements(ItemPanel{name = "frmResearch", title = "Research", itemCaption = "Item", stateCaption = "State",
                           rowHeight = 17, details = "Click an available item to research it."}, {
        { type = "TextLabel", name = "lblQueue", position = {486, 66}, size = {276, 16},
          Text = {textStyle = "CaptionText"}, text = "Under way (click cancels, Shift+click: first)" },
        { type = "Frame", name = "frmQueue", style = "Inset", position = {484, 84}, size = {278, 376};
            { type = "TextButton", name = "tplQueue", buttonStyle = "MenuRow", position = {2, 2}, size = {274, 17},
              text = "", visible = 0;
                { type = "TextLabel", name = "lblState", position = {170, 0}, size = {102, 17},
                  Text = {textStyle = "ColumnText"}, text = "" },
            },
        },
        { type = "TextButton", name = "btnPauseResearch", buttonStyle = "ActionButton", position = {484, 466},
          size = {136, 24}, text = "Pause" },
        { type = "TextButton", name = "btnClose", buttonStyle = "ActionButton", position = {626, 466},
          size = {136, 24}, text = "Close" },
    }),
}
