-- The campaign: its missions on the left, the chosen one's briefing on the right.
CampaignMenu = {
    size = {0, 0, 800, 600};
    { type = "Frame", name = "frmMissions", style = "MenuPanel", position = {40, 112}, size = {260, 380};
        { type = "TextLabel", name = "lblCampaign", position = {0, 0}, size = {236, 30},
          Text = {textStyle = "MenuHeadingText", hAlign = "Left"}, text = "" },
        { type = "Frame", name = "frmMissionsRule", style = "Divider", position = {0, 34}, size = {236, 1}, resizeToParent = 0 },
        { type = "ListBox", name = "lstMissions", listBoxStyle = "WellList", position = {0, 46}, size = {236, 310} },
    },
    { type = "Frame", name = "frmBriefing", style = "MenuPanel", position = {310, 112}, size = {450, 380};
        { type = "TextLabel", name = "lblMissionTitle", position = {0, 0}, size = {426, 30},
          Text = {textStyle = "MenuHeadingText", hAlign = "Left"}, text = "" },
        { type = "Frame", name = "frmBriefingRule", style = "Divider", position = {0, 34}, size = {426, 1}, resizeToParent = 0 },
        { type = "TextLabel", name = "lblMissionText", position = {0, 46}, size = {426, 310}, wrapping = 1,
          Text = {textStyle = "MenuBodyText"}, text = "" },
    },
    { type = "TextButton", name = "btnBack", buttonStyle = "MenuButton", position = {40, 504}, size = {160, 36},
      text = "Back" },
    { type = "TextButton", name = "btnPlay", buttonStyle = "MenuPrimaryButton", position = {600, 504},
      size = {160, 36}, text = "Launch mission" },
}
