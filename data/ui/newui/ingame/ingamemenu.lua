-- The menu that Escape and F10 open over the game. The game stands still behind it, unless others play on.
InGameMenu = {
    size = {270, 124, 260, 344};
    { type = "Frame", name = "frmMenu", style = "Panel", position = {0, 0}, size = {260, 344};
        { type = "TextLabel", name = "lblTitle", position = {0, 0}, size = {242, 28},
          Text = {textStyle = "BannerText"}, text = "Fleet Command" },
        { type = "Frame", name = "frmRule", style = "Divider", position = {0, 32}, size = {242, 1}, resizeToParent = 0 },
        { type = "TextButton", name = "btnResume", buttonStyle = "ActionButton", position = {16, 44}, size = {210, 28},
          text = "Resume" },
        { type = "TextButton", name = "btnSave", buttonStyle = "ActionButton", position = {16, 80}, size = {210, 28},
          text = "Save game" },
        { type = "TextButton", name = "btnLoad", buttonStyle = "ActionButton", position = {16, 114}, size = {210, 28},
          text = "Load game" },
        { type = "TextButton", name = "btnOptions", buttonStyle = "ActionButton", position = {16, 148},
          size = {210, 28}, text = "Options" },
        { type = "TextButton", name = "btnSurrender", buttonStyle = "ActionButton", position = {16, 190},
          size = {210, 28}, text = "Surrender" },
        { type = "TextButton", name = "btnQuitToMenu", buttonStyle = "ActionButton", position = {16, 232},
          size = {210, 28}, text = "Quit to main menu" },
        { type = "TextButton", name = "btnQuitGame", buttonStyle = "ActionButton", position = {16, 266},
          size = {210, 28}, text = "Quit Velkaris" },
        { type = "TextLabel", name = "lblStatus", position = {0, 306}, size = {242, 30}, wrapping = 1,
          Text = {textStyle = "CaptionText", hAlign = "Center"}, text = "" },
    },
}
