-- A notice in the lower right corner of a mission that is not yet for public display, above the task bar and clear
-- of the countdown and the message at the top and of the sensors view's filters; clicks go through it to the game.
-- The panel's margins take 8 on every side, so the frame is the label's size and 16 more; the screen leaves room
-- for the panel's outer border below it.
NotForPublicDisplay = {
    size = {540, 524, 252, 40},
    clickThrough = 1;
    { type = "Frame", name = "frmNotForPublic", style = "Panel", position = {0, 0}, size = {252, 38};
        { type = "TextLabel", name = "lblNotForPublic", position = {0, 0}, size = {236, 22},
          Text = {textStyle = "CaptionText", hAlign = "Center"}, text = "Preview: not for public display" },
    },
}
