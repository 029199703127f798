-- The value watcher's edit box: the name of the watched global, its value to change, and OK or Cancel.
VornProfilerEditBox = {
    size = {250, 240, 300, 108},
    -- Escape is its Cancel, as it is a question's No: while the box is up the game's own keys rest.
    Hotkeys = {{1, "MenuSupport_PressButton(\"VornTextInputCancel\")", INKE_KeyDown, 0, "Cancel", {ESCKEY}}};
    { type = "Frame", name = "frmVornEdit", style = "GamePanel", position = {0, 0}, size = {300, 108};
        { type = "TextLabel", name = "VornTextLabel", position = {8, 6}, size = {284, 18}, text = "" },
        { type = "TextInput", name = "VornTextInput", textInputStyle = "WellInput", position = {8, 28}, size = {284, 26},
          maxTextLength = 120, marginWidth = 4 },
        { type = "TextButton", name = "VornTextInputOk", buttonStyle = "ActionButton", position = {148, 66},
          size = {66, 26}, text = "OK" },
        { type = "TextButton", name = "VornTextInputCancel", buttonStyle = "ActionButton", position = {222, 66},
          size = {70, 26}, text = "Cancel" },
    },
}
