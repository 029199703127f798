-- Profiles: naming a new commander, and choosing among those of this machine.
NewProfile = {
    size = {0, 0, 800, 600},
    -- Escape leaves the screen as its Cancel button does.
    Hotkeys = {{1, "MenuSupport_PressButton(\"btnCancel\")", INKE_KeyDown, 0, "Cancel", {ESCKEY}}};
    { type = "Frame", name = "frmNewProfile", style = "MenuPanel", position = {200, 180}, size = {400, 240};
        { type = "TextLabel", name = "lblNewProfileTitle", position = {0, 0}, size = {376, 30},
          Text = {textStyle = "MenuHeadingText", hAlign = "Left"}, text = "New commander" },
        { type = "Frame", name = "frmNewProfileRule", style = "Divider", position = {0, 34}, size = {376, 1}, resizeToParent = 0 },
        { type = "TextLabel", name = "lblNameCaption", position = {0, 50}, size = {376, 20},
          Text = {textStyle = "MenuLabelText"}, text = "Your name, as your fleet will know it (Enter to confirm)" },
        { type = "TextInput", name = "txtProfileName", textInputStyle = "WellInput", position = {0, 76},
          size = {374, 30}, maxTextLength = 16, marginWidth = 6,
          backgroundColor = "HullSunk", borderColor = "Brass", borderWidth = 1 },
        { type = "TextLabel", name = "lblError", position = {0, 112}, size = {376, 20},
          Text = {textStyle = "MenuNoticeText"}, text = "" },
        { type = "TextButton", name = "btnAccept", buttonStyle = "MenuPrimaryButton", position = {194, 176},
          size = {180, 36}, text = "Confirm" },
        { type = "TextButton", name = "btnCancel", buttonStyle = "MenuButton", position = {0, 176}, size = {180, 36},
          text = "Back" },
    },
}

ProfileMenu = {
    size = {0, 0, 800, 600},
    -- Escape leaves the screen as its Back button does.
    Hotkeys = {{1, "MenuSupport_PressButton(\"btnBack\")", INKE_KeyDown, 0, "Back", {ESCKEY}}};
    { type = "Frame", name = "frmProfiles", style = "MenuPanel", position = {200, 130}, size = {400, 360};
        { type = "TextLabel", name = "lblProfilesTitle", position = {0, 0}, size = {376, 30},
          Text = {textStyle = "MenuHeadingText", hAlign = "Left"}, text = "Commanders" },
        { type = "Frame", name = "frmProfilesRule", style = "Divider", position = {0, 34}, size = {376, 1}, resizeToParent = 0 },
        { type = "TextLabel", name = "lblCurrent", position = {0, 44}, size = {376, 20},
          Text = {textStyle = "MenuNoticeText"}, text = "" },
        { type = "ListBox", name = "lstProfiles", listBoxStyle = "WellList", position = {0, 70}, size = {374, 180} },
        { type = "TextButton", name = "btnLogIn", buttonStyle = "MenuPrimaryButton", position = {282, 296},
          size = {92, 36}, text = "Sign in" },
        { type = "TextButton", name = "btnNewProfile", buttonStyle = "MenuButton", position = {188, 296},
          size = {90, 36}, text = "New" },
        { type = "TextButton", name = "btnDeleteProfile", buttonStyle = "MenuButton", position = {94, 296},
          size = {90, 36}, text = "Delete" },
        { type = "TextButton", name = "btnBack", buttonStyle = "MenuButton", position = {0, 296}, size = {90, 36},
          text = "Back" },
    },
}
