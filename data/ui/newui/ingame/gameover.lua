-- How the game ended, over its last picture, as the game ends; it stays until the player goes on.
GameOverScreen = {
    size = {200, 200, 400, 184};
    { type = "Frame", name = "frmGameOver", style = "Panel", position = {0, 0}, size = {400, 184};
        { type = "TextLabel", name = "lblResult", position = {0, 6}, size = {382, 36},
          Text = {textStyle = "BannerText"}, text = "" },
        { type = "Frame", name = "frmRule", style = "Divider", position = {40, 48}, size = {302, 1}, resizeToParent = 0 },
        { type = "TextLabel", name = "lblDetail", position = {20, 58}, size = {342, 56}, wrapping = 1,
          Text = {textStyle = "BodyText", hAlign = "Center"}, text = "" },
        { type = "TextButton", name = "btnContinue", buttonStyle = "ActionButton", position = {106, 132},
          size = {170, 28}, text = "Continue" },
    },
}
