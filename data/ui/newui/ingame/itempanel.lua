-- What the shipyard and the research menu share: a panel with its title and the player's resources at the top, the
-- tabs of the families below them, the list of items on the left with their cost, time and state in columns, and a
-- line of details under the list. The game makes the rows from the hidden patterns "tplFamily" and "tplItem". The
-- panel ends at 542, clear of the line above the task bar where its buttons' tips show.
--
-- ItemPanel{name = ..., title = ..., itemCaption = ..., stateCaption = ..., rowHeight = ..., details = ...} gives
-- the panel's frame; each menu adds its own elements after these, in the same frame.

function ItemPanel(look)
    local h = look.rowHeight
    return { type = "Frame", name = look.name, style = "GamePanel", position = {0, 0}, size = {780, 506};
        { type = "TextLabel", name = "lblTitle", position = {0, 0}, size = {200, 26},
          Text = {textStyle = "TitleText"}, text = look.title },
        { type = "TextLabel", name = "lblResources", position = {544, 0}, size = {218, 26},
          Text = {textStyle = "ReadoutText", offset = {0, 0}}, text = "" },
        { type = "Frame", name = "frmRule", style = "Divider", position = {0, 30}, size = {762, 1}, resizeToParent = 0 },

        { type = "Frame", name = "frmFamilies", position = {0, 38}, size = {762, 22};
            { type = "TextButton", name = "tplFamily", buttonStyle = "TabButton", position = {0, 0}, size = {104, 22},
              text = "", visible = 0 },
        },

        { type = "TextLabel", name = "lblItemCaption", position = {6, 66}, size = {180, 16},
          Text = {textStyle = "CaptionText"}, text = look.itemCaption },
        { type = "TextLabel", name = "lblCostCaption", position = {196, 66}, size = {68, 16},
          Text = {textStyle = "ColumnText"}, text = "Cost" },
        { type = "TextLabel", name = "lblTimeCaption", position = {266, 66}, size = {50, 16},
          Text = {textStyle = "ColumnText"}, text = "Time" },
        { type = "TextLabel", name = "lblStateCaption", position = {318, 66}, size = {148, 16},
          Text = {textStyle = "CaptionText", offset = {4, 0}}, text = look.stateCaption },
        { type = "Frame", name = "frmItems", style = "Inset", position = {0, 84}, size = {470, 380};
            { type = "TextButton", name = "tplItem", buttonStyle = "MenuRow", position = {2, 2}, size = {466, h},
              text = "", visible = 0;
                { type = "TextLabel", name = "lblCost", position = {194, 0}, size = {68, h},
                  Text = {textStyle = "ColumnText"}, text = "" },
                { type = "TextLabel", name = "lblTime", position = {264, 0}, size = {50, h},
                  Text = {textStyle = "ColumnText"}, text = "" },
                { type = "TextLabel", name = "lblState", position = {316, 0}, size = {148, h},
                  Text = {textStyle = "StateText"}, text = "" },
            },
        },
        { type = "TextLabel", name = "lblDetails", position = {0, 468}, size = {470, 20},
          Text = {textStyle = "CaptionText"}, text = look.details },
    }
end

-- Adds the elements of `more` after those of the frame, in their order.
function WithElements(frame, more)
    local count = 0
    while frame[count + 1] do
        count = count + 1
    end
    local n = 1
    while more[n] do
        frame[count + n] = more[n]
        n = n + 1
    end
    return frame
end
