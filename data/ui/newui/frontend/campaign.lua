-- The campaign: its missions on the left, the chosen one's briefing on the right, laid out line by line.

function addLines(panel, stem, x, y, width, count)
    for n = 1, count do
        tinsert(panel, { type = "TextLabel", name = stem .. n, position = {x, y + (n - 1) * 22}, size = {width, 22},
                         Text = {textStyle = "MenuBodyText", vAlign = "Middle"}, text = "" })
    end
end
local briefing = { type = "Frame", name = "frmBriefing", style = "MenuPanel", position = {310, 112}, size = {450, 380} }
tinsert(briefing, { type = "TextLabel", name = "lblMissionTitle", position = {0, 0}, size = {426, 30},
                    Text = {textStyle = "MenuHeadingText", hAlign = "Left"}, text = "" })
tinsert(briefing, { type = "Frame", name = "frmBriefingRule", style = "Divider", position = {0, 34}, size = {426, 1},
                    resizeToParent = 0 })
addLines(briefing, "lblMissionLine", 0, 46, 426, 14)

CampaignMenu = {
    size = {0, 0, 800, 600},
    -- Escape leaves the screen as its Back button does.
    Hotkeys = {{1, "MenuSupport_PressButton(\"btnBack\")", INKE_KeyDown, 0, "Back", {ESCKEY}}};
    { type = "Frame", name = "frmMissions", style = "MenuPanel", position = {40, 112}, size = {260, 380};
        { type = "TextLabel", name = "lblCampaign", position = {0, 0}, size = {236, 30},
          Text = {textStyle = "MenuHeadingText", hAlign = "Left"}, text = "" },
        { type = "Frame", name = "frmMissionsRule", style = "Divider", position = {0, 34}, size = {236, 1}, resizeToParent = 0 },
        { type = "ListBox", name = "lstMissions", listBoxStyle = "WellList", position = {0, 46}, size = {234, 310} },
    },
    briefing,
    { type = "TextButton", name = "btnBack", buttonStyle = "MenuButton", position = {40, 504}, size = {160, 36},
      text = "Back" },
    { type = "TextButton", name = "btnPlay", buttonStyle = "MenuPrimaryButton", position = {600, 504},
      size = {160, 36}, text = "Launch mission" },
}
