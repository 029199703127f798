-- A notice in the corner of a mission that is not yet for public display; clicks go through it to the game.
NotForPublicDisplay = {
    size = {540, 8, 252, 24},
    clickThrough = 1;
    { type = "Frame", name = "frmNotForPublic", style = "Panel", position = {0, 0}, size = {252, 24};
        { type = "TextLabel", name = "lblNotForPublic", position = {0, 0}, size = {234, 22},
          Text = {textStyle = "CaptionText"}, text = "Preview: not for public display" },
    },
}
