-- The night behind every menu of the front end: deep space, a band of light low across it, a brass rule and the
-- game's name. It takes no input, so the menus over it get every click.
Background = {
    size = {0, 0, 800, 600},
    clickThrough = true;
    { type = "Frame", name = "frmNight", style = "MenuBackdrop", position = {0, 0}, size = {800, 600} },
    -- The band of light: thin lines that thicken into a glow low on the screen.
    { type = "Frame", name = "frmGlow1", style = "MenuHorizon", position = {0, 452}, size = {800, 1} },
    { type = "Frame", name = "frmGlow2", style = "MenuHorizon", position = {0, 462}, size = {800, 2} },
    { type = "Frame", name = "frmGlow3", style = "MenuHorizon", position = {0, 474}, size = {800, 4} },
    { type = "Frame", name = "frmGlow4", style = "MenuHorizon", position = {0, 488}, size = {800, 8} },
    { type = "Frame", name = "frmGlow5", style = "MenuHorizon", position = {0, 504}, size = {800, 96} },
    { type = "Frame", name = "frmHorizonTrim", style = "MenuTrim", position = {0, 503}, size = {800, 1} },
    { type = "Frame", name = "frmTopRule", style = "MenuTrim", position = {40, 92}, size = {720, 1} },
    { type = "TextLabel", name = "lblGameName", position = {40, 34}, size = {500, 50},
      Text = {textStyle = "MenuTitleText", hAlign = "Left"}, text = "VELKARIS II" },
    { type = "TextLabel", name = "lblTagline", position = {420, 50}, size = {340, 30},
      Text = {textStyle = "MenuLabelText", hAlign = "Right"}, text = "Fleets of the Outer Verge" },
    { type = "TextLabel", name = "lblFooter", position = {40, 566}, size = {720, 20},
      Text = {textStyle = "MenuLabelText", hAlign = "Right"}, text = "Velkaris II  -  an original game" },
}
