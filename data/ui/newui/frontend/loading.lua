-- While a game loads: the level's name and picture, the mission's two texts in a campaign, and a bar with the share done.
function addLines(screen, stem, x, y, width, count)
    for n = 1, count do
        tinsert(screen, { type = "TextLabel", name = stem .. n, position = {x, y + (n - 1) * 22}, size = {width, 22},
                          Text = {textStyle = "MenuBodyText", vAlign = "Middle"}, text = "" })
    end
end

LoadingScreen = {
    size = {0, 0, 800, 600};
    { type = "Frame", name = "frmLoadingNight", style = "MenuBackdrop", position = {0, 0}, size = {800, 600} },
    -- The level's picture, when it has one, over the night and under the texts; the game shows or hides it.
    { type = "Frame", name = "imgLevel", position = {0, 0}, size = {800, 600}, visible = 0 },
    -- The same band of light low across the night as behind the menus, so that the menus give way to it smoothly.
    { type = "Frame", name = "frmLoadingGlow1", style = "MenuHorizon", position = {0, 452}, size = {800, 1} },
    { type = "Frame", name = "frmLoadingGlow2", style = "MenuHorizon", position = {0, 462}, size = {800, 2} },
    { type = "Frame", name = "frmLoadingGlow3", style = "MenuHorizon", position = {0, 474}, size = {800, 4} },
    { type = "Frame", name = "frmLoadingGlow4", style = "MenuHorizon", position = {0, 488}, size = {800, 8} },
    { type = "Frame", name = "frmLoadingGlow5", style = "MenuHorizon", position = {0, 504}, size = {800, 96} },
    { type = "Frame", name = "frmLoadingHorizonTrim", style = "MenuTrim", position = {0, 503}, size = {800, 1} },
    { type = "TextLabel", name = "lblLevel", position = {60, 150}, size = {680, 50},
      Text = {textStyle = "MenuTitleText", hAlign = "Left"}, text = "" },
    { type = "Frame", name = "frmLoadingRule", style = "MenuTrim", position = {60, 206}, size = {680, 1} },
    { type = "TextLabel", name = "lblMissionTitle", position = {60, 220}, size = {680, 30},
      Text = {textStyle = "MenuHeadingText", hAlign = "Left"}, text = "" },
    { type = "TextLabel", name = "lblStep", position = {60, 404}, size = {560, 20},
      Text = {textStyle = "MenuLabelText"}, text = "" },
    { type = "TextLabel", name = "lblProgress", position = {620, 404}, size = {120, 20},
      Text = {textStyle = "MenuLabelText", hAlign = "Right"}, text = "" },
    { type = "ProgressBar", name = "barProgress", position = {60, 428}, size = {680, 14}, backgroundColor = "HullSunk",
      borderColor = "BrassDim", borderWidth = 1, progressColor = "Amber", min = 0, max = 100, progress = 0 },
}
addLines(LoadingScreen, "lblMissionLine", 60, 256, 680, 6)
