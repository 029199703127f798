-- The main menu: one column of the ways into the game, over the background. Each button is named after what it does.
NewMainMenu = {
    size = {0, 0, 800, 600};
    { type = "Frame", name = "frmMenu", style = "MenuPanel", position = {40, 130}, size = {280, 350};
        { type = "TextLabel", name = "lblMenuTitle", position = {0, 0}, size = {256, 30},
          Text = {textStyle = "MenuHeadingText", hAlign = "Left"}, text = "Command" },
        { type = "Frame", name = "frmMenuRule", style = "Divider", position = {0, 34}, size = {256, 1}, resizeToParent = 0 },
        { type = "TextButton", name = "btnCampaign", buttonStyle = "MenuButton", position = {0, 48}, size = {256, 40},
          text = "Campaign", helpTip = "The Long Watch, mission by mission", helpTipTextLabel = "lblHint" },
        { type = "TextButton", name = "btnSkirmish", buttonStyle = "MenuButton", position = {0, 96}, size = {256, 40},
          text = "Skirmish", helpTip = "A battle against computer fleets", helpTipTextLabel = "lblHint" },
        { type = "TextButton", name = "btnMultiplayer", buttonStyle = "MenuButton", position = {0, 144}, size = {256, 40},
          text = "Multiplayer", helpTip = "A battle between machines", helpTipTextLabel = "lblHint" },
        { type = "TextButton", name = "btnOptions", buttonStyle = "MenuButton", position = {0, 192}, size = {256, 40},
          text = "Options", helpTip = "Display, sound, subtitles and keys", helpTipTextLabel = "lblHint" },
        { type = "TextButton", name = "btnProfile", buttonStyle = "MenuButton", position = {0, 240}, size = {256, 40},
          text = "Profile", helpTip = "Sign in as another commander", helpTipTextLabel = "lblHint" },
        { type = "TextButton", name = "btnQuit", buttonStyle = "MenuButton", position = {0, 288}, size = {256, 40},
          text = "Quit", helpTip = "Back to the desktop", helpTipTextLabel = "lblHint" },
    },
    { type = "TextLabel", name = "lblProfile", position = {40, 500}, size = {400, 22},
      Text = {textStyle = "MenuNoticeText"}, text = "" },
    { type = "TextLabel", name = "lblHint", position = {40, 524}, size = {500, 22},
      Text = {textStyle = "MenuLabelText"}, text = "" },
}
