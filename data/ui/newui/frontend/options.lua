-- The options: three columns (display and sound, speech and play, the keys), each row a caption and a button that
-- steps through the choices; below a rule, the first two columns end with the effects. Apply keeps them in the
-- profile.

dofilepath("data:ui/newui/frontend/panelrows.lua")

-- One row of a column: a caption and the button that changes it. Lua 4.0 has no closures over locals, so rows are
-- made by a plain function.
function optionRow(caption, button, y)
    return {
        { type = "TextLabel", name = "lbl" .. button, position = {0, y}, size = {110, 26},
          Text = {textStyle = "MenuLabelText"}, text = caption },
        { type = "TextButton", name = "btn" .. button, buttonStyle = "CycleButton", position = {114, y},
          size = {110, 26}, text = "" },
    }
end

-- A volume: a caption, a less and a more button and the percentage between them.
function volumeRow(caption, stem, y)
    return {
        { type = "TextLabel", name = "lbl" .. stem .. "Caption", position = {0, y}, size = {110, 26},
          Text = {textStyle = "MenuLabelText"}, text = caption },
        { type = "TextButton", name = "btn" .. stem .. "Less", buttonStyle = "CycleButton", position = {114, y},
          size = {26, 26}, text = "-" },
        { type = "TextLabel", name = "lbl" .. stem .. "Volume", position = {141, y}, size = {56, 26},
          Text = {textStyle = "MenuValueText"}, text = "" },
        { type = "TextButton", name = "btn" .. stem .. "More", buttonStyle = "CycleButton", position = {198, y},
          size = {26, 26}, text = "+" },
    }
end

function columnTitle(name, text)
    return { type = "TextLabel", name = name, position = {0, 0}, size = {226, 26},
             Text = {textStyle = "MenuHeadingText", hAlign = "Left"}, text = text }
end

local display = { type = "Frame", name = "frmDisplay", style = "MenuPanel", position = {40, 112}, size = {250, 380} }
tinsert(display, columnTitle("lblDisplayTitle", "Display and sound"))
tinsert(display, { type = "Frame", name = "frmDisplayRule", style = "Divider", position = {0, 30}, size = {226, 1}, resizeToParent = 0 })
addAll(display, optionRow("Size", "Resolution", 44))
addAll(display, optionRow("Mode", "WindowMode", 76))
addAll(display, optionRow("Smooth edges", "AntiAliasing", 108))
addAll(display, volumeRow("Effects", "Effects", 156))
addAll(display, volumeRow("Music", "Music", 188))
addAll(display, volumeRow("Speech", "Speech", 220))
tinsert(display, { type = "Frame", name = "frmDisplayEffectsRule", style = "Divider", position = {0, 256}, size = {226, 1}, resizeToParent = 0 })
addAll(display, optionRow("Shadows", "Shadows", 264))
addAll(display, optionRow("Lights", "Lights", 296))
addAll(display, optionRow("Hyperspace", "Hyperspace", 328))

local play = { type = "Frame", name = "frmPlay", style = "MenuPanel", position = {300, 112}, size = {250, 380} }
tinsert(play, columnTitle("lblPlayTitle", "Speech and play"))
tinsert(play, { type = "Frame", name = "frmPlayRule", style = "Divider", position = {0, 30}, size = {226, 1}, resizeToParent = 0 })
addAll(play, optionRow("Spoken reports", "Speech", 44))
addAll(play, optionRow("Subtitles", "Subtitles", 76))
addAll(play, optionRow("Subtitle size", "SubtitleSize", 108))
addAll(play, optionRow("Ships stand out", "Nlips", 156))
addAll(play, optionRow("Edge panning", "EdgePan", 188))
addAll(play, optionRow("Order menu", "RightClickMenu", 220))
tinsert(play, { type = "Frame", name = "frmPlayEffectsRule", style = "Divider", position = {0, 256}, size = {226, 1}, resizeToParent = 0 })
addAll(play, optionRow("Battle damage", "BattleScars", 264))
addAll(play, optionRow("Hull details", "HullDetails", 296))
addAll(play, optionRow("Auto detail", "AutoDetail", 328))

local keys = { type = "Frame", name = "frmKeys", style = "MenuPanel", position = {560, 112}, size = {200, 380} }
tinsert(keys, columnTitle("lblKeysTitle", "Keys"))
tinsert(keys, { type = "Frame", name = "frmKeysRule", style = "Divider", position = {0, 30}, size = {176, 1}, resizeToParent = 0 })
tinsert(keys, { type = "ListBox", name = "lstKeys", listBoxStyle = "WellList", position = {0, 40}, size = {174, 250} })
tinsert(keys, { type = "TextButton", name = "btnRekey", buttonStyle = "CycleButton", position = {0, 296},
                size = {174, 26}, text = "Change key" })
tinsert(keys, { type = "TextLabel", name = "lblKeyNote", position = {0, 326}, size = {174, 26},
                Text = {textStyle = "MenuNoticeText"}, text = "" })

-- Between the buttons: the notice that the display changes only at the next start.
restartLine1 = { type = "TextLabel", name = "lblRestartLine1", position = {210, 500}, size = {380, 22},
                 Text = {textStyle = "MenuNoticeText", hAlign = "Center"}, text = "" }
restartLine2 = { type = "TextLabel", name = "lblRestartLine2", position = {210, 522}, size = {380, 22},
                 Text = {textStyle = "MenuNoticeText", hAlign = "Center"}, text = "" }

OptionsScreen = {
    size = {0, 0, 800, 600},
    -- Escape leaves the screen as its Back button does.
    Hotkeys = {{1, "MenuSupport_PressButton(\"btnBack\")", INKE_KeyDown, 0, "Back", {ESCKEY}}};
    display, play, keys,
    restartLine1, restartLine2,
    { type = "TextButton", name = "btnBack", buttonStyle = "MenuButton", position = {40, 504}, size = {160, 36},
      text = "Back" },
    { type = "TextButton", name = "btnApply", buttonStyle = "MenuPrimaryButton", position = {600, 504},
      size = {160, 36}, text = "Apply" },
}

-- The same options over a running game, opened from its menu: the battle shows faintly behind them, and the task bar
-- below waits until they close.
InGameOptions = {
    size = {0, 0, 800, 600};
    { type = "Frame", name = "frmVeil", style = "Backdrop", position = {0, 0}, size = {800, 600} },
    { type = "TextLabel", name = "lblTitle", position = {40, 60}, size = {400, 40},
      Text = {textStyle = "MenuTitleText", hAlign = "Left"}, text = "Options" },
    display, play, keys,
    restartLine1, restartLine2,
    { type = "TextButton", name = "btnBack", buttonStyle = "MenuButton", position = {40, 504}, size = {160, 36},
      text = "Back" },
    { type = "TextButton", name = "btnApply", buttonStyle = "MenuPrimaryButton", position = {600, 504},
      size = {160, 36}, text = "Apply" },
}
