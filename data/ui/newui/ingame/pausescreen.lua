-- Across the top of the game view while the game stands still.
PauseScreen = {
    size = {300, 60, 200, 44},
    clickThrough = 1;
    { type = "Frame", name = "frmPause", style = "Panel", position = {0, 0}, size = {200, 44};
        { type = "TextLabel", name = "lblPaused", position = {0, 0}, size = {182, 26},
          Text = {textStyle = "BannerText"}, text = "Paused" },
    },
}
