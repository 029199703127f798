-- What has happened in the game, newest at the bottom. "Events" is the table of texts that scripts add by their keys.
EventsScreen = {
    size = {480, 196, 310, 262},
    Events = {
        {name = "ResearchComplete", text = "Research complete."},
        {name = "ShipComplete", text = "Construction complete."},
        {name = "UnderAttack", text = "Our ships are under attack."},
        {name = "CarrierUnderAttack", text = "A carrier is under attack."},
        {name = "ResourcesDepleted", text = "A resource field is exhausted."},
        {name = "ObjectiveAdded", text = "New orders have come in.", stay = 1},
        {name = "ObjectiveComplete", text = "An objective is complete.", stay = 1},
        {name = "ObjectiveFailed", text = "An objective has failed.", stay = 1},
        {name = "AllianceOffered", text = "A player offers an alliance."},
        {name = "UnitCapReached", text = "The fleet has reached its unit cap."},
    };
    { type = "Frame", name = "frmEvents", style = "GamePanel", position = {0, 0}, size = {310, 262};
        { type = "TextLabel", name = "lblTitle", position = {0, 0}, size = {292, 26},
          Text = {textStyle = "TitleText"}, text = "Events" },
        { type = "Frame", name = "frmRule", style = "Divider", position = {0, 30}, size = {292, 1}, resizeToParent = 0 },
        { type = "Frame", name = "frmLines", style = "Inset", position = {0, 38}, size = {292, 176};
            { type = "TextLabel", name = "tplEvent", position = {6, 2}, size = {280, 16}, text = "", visible = 0 },
            { type = "TextLabel", name = "lblEmpty", position = {0, 78}, size = {292, 20},
              Text = {textStyle = "CaptionText", hAlign = "Center"}, text = "" },
        },
        { type = "TextButton", name = "btnClear", buttonStyle = "ActionButton", position = {0, 220}, size = {142, 24},
          text = "Clear" },
        { type = "TextButton", name = "btnClose", buttonStyle = "ActionButton", position = {150, 220},
          size = {142, 24}, text = "Close" },
    },
}
