-- The set-up of a game: the levels on the left; on the right the six slots, each a row of buttons that step through
-- their choices, and under them the options that the game rules declare. The rows are made by functions, one per kind
-- of row, so that every row has the same places and names ending in its number.

dofilepath("data:ui/newui/frontend/panelrows.lua")

function slotRow(n, y)
    return {
        { type = "TextLabel", name = "lblSlotName" .. n, position = {0, y}, size = {96, 26},
          Text = {textStyle = "BodyText"}, text = "" },
        { type = "TextButton", name = "btnSlotKind" .. n, buttonStyle = "CycleButton", position = {100, y},
          size = {82, 26}, text = "" },
        { type = "TextButton", name = "btnSlotRace" .. n, buttonStyle = "CycleButton", position = {186, y},
          size = {82, 26}, text = "" },
        { type = "TextButton", name = "btnSlotTeam" .. n, buttonStyle = "CycleButton", position = {272, y},
          size = {62, 26}, text = "" },
        { type = "Frame", name = "frmSlotSwatch" .. n, position = {338, y + 5}, size = {16, 16},
          borderColor = "Brass", borderWidth = 1 },
        { type = "TextButton", name = "btnSlotColour" .. n, buttonStyle = "CycleButton", position = {358, y},
          size = {92, 26}, text = "" },
        { type = "TextButton", name = "btnSlotBadge" .. n, buttonStyle = "CycleButton", position = {454, y},
          size = {60, 26}, text = "" },
    }
end

function optionRow(n, x, y)
    return {
        { type = "TextLabel", name = "lblOption" .. n, position = {x, y}, size = {118, 26},
          Text = {textStyle = "MenuLabelText"}, text = "" },
        { type = "TextButton", name = "btnOption" .. n, buttonStyle = "CycleButton", position = {x + 120, y},
          size = {132, 26}, text = "" },
    }
end

function caption(name, text, x, width)
    return { type = "TextLabel", name = name, position = {x, 40}, size = {width, 18},
             Text = {textStyle = "MenuLabelText"}, text = text }
end

local slots = { type = "Frame", name = "frmSlots", style = "MenuPanel", position = {220, 112}, size = {540, 380} }
tinsert(slots, { type = "TextLabel", name = "lblLevelTitle", position = {0, 0}, size = {310, 30},
                 Text = {textStyle = "MenuHeadingText", hAlign = "Left"}, text = "" })
tinsert(slots, { type = "TextLabel", name = "lblLevelPlayers", position = {310, 0}, size = {206, 30},
                 Text = {textStyle = "MenuLabelText", hAlign = "Right", offset = {-4, 0}}, text = "" })
tinsert(slots, { type = "Frame", name = "frmSlotsRule", style = "Divider", position = {0, 34}, size = {516, 1}, resizeToParent = 0 })
tinsert(slots, caption("lblFleetCaption", "Fleet", 0, 96))
tinsert(slots, caption("lblKindCaption", "Seat", 100, 82))
tinsert(slots, caption("lblRaceCaption", "People", 186, 82))
tinsert(slots, caption("lblTeamCaption", "Team", 272, 62))
tinsert(slots, caption("lblColourCaption", "Colours", 338, 112))
tinsert(slots, caption("lblBadgeCaption", "Badge", 454, 62))
for n = 1, 6 do
    addAll(slots, slotRow(n, 30 + n * 32))
end
tinsert(slots, { type = "Frame", name = "frmOptionsRule", style = "Divider", position = {0, 262}, size = {516, 1}, resizeToParent = 0 })
for n = 1, 6 do
    local column = mod(n - 1, 2)
    local line = floor((n - 1) / 2)
    addAll(slots, optionRow(n, column * 262, 272 + line * 30))
end

GameSetup = {
    size = {0, 0, 800, 600},
    -- Escape leaves the screen as its Back button does.
    Hotkeys = {{1, "MenuSupport_PressButton(\"btnBack\")", INKE_KeyDown, 0, "Back", {ESCKEY}}};
    { type = "Frame", name = "frmLevels", style = "MenuPanel", position = {40, 112}, size = {170, 380};
        { type = "TextLabel", name = "lblLevelsTitle", position = {0, 0}, size = {146, 30},
          Text = {textStyle = "MenuHeadingText", hAlign = "Left"}, text = "Levels" },
        { type = "Frame", name = "frmLevelsRule", style = "Divider", position = {0, 34}, size = {146, 1}, resizeToParent = 0 },
        { type = "ListBox", name = "lstLevels", listBoxStyle = "WellList", position = {0, 46}, size = {144, 310} },
    },
    slots,
    { type = "TextLabel", name = "lblStatus", position = {210, 504}, size = {380, 36},
      Text = {textStyle = "MenuNoticeText", hAlign = "Center"}, text = "" },
    { type = "TextButton", name = "btnBack", buttonStyle = "MenuButton", position = {40, 504}, size = {160, 36},
      text = "Back" },
    { type = "TextButton", name = "btnStart", buttonStyle = "MenuPrimaryButton", position = {600, 504},
      size = {160, 36}, text = "Start" },
}
