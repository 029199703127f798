-- The other players and the alliances with them. Rows come from the hidden pattern "tplPlayer", one for each player
-- still in the game. It hears of offers while it is closed.
DiplomacyScreen = {
    size = {110, 110, 580, 380},
    callUpdateWhenInactive = 1;
    { type = "Frame", name = "frmDiplomacy", style = "GamePanel", position = {0, 0}, size = {580, 380};
        { type = "TextLabel", name = "lblTitle", position = {0, 0}, size = {562, 26},
          Text = {textStyle = "TitleText"}, text = "Diplomacy" },
        { type = "Frame", name = "frmRule", style = "Divider", position = {0, 30}, size = {562, 1}, resizeToParent = 0 },
        { type = "Frame", name = "frmPlayers", style = "Inset", position = {0, 38}, size = {562, 284};
            { type = "Frame", name = "tplPlayer", style = "NoteRow", position = {4, 4}, size = {554, 62},
              backgroundColor = "HullRaised", visible = 0;
                { type = "TextLabel", name = "lblName", position = {8, 4}, size = {260, 22},
                  Text = {textStyle = "TitleText"}, text = "" },
                { type = "TextLabel", name = "lblState", position = {270, 4}, size = {276, 22},
                  Text = {textStyle = "StateText", hAlign = "Right", offset = {-4, 0}}, text = "" },
                { type = "TextButton", name = "btnAlly", buttonStyle = "ActionButton", position = {8, 32},
                  size = {118, 24}, text = "Offer alliance" },
                { type = "TextButton", name = "btnBreak", buttonStyle = "ActionButton", position = {132, 32},
                  size = {90, 24}, text = "Break" },
                { type = "TextButton", name = "btnBlock", buttonStyle = "ToggleButton", position = {228, 32},
                  size = {90, 24}, text = "Block",
                  helpTip = "Turn this player's offers down unseen", helpTipTextLabel = "lblHint" },
                { type = "TextButton", name = "btnGive", buttonStyle = "ActionButton", position = {324, 32},
                  size = {104, 24}, text = "Give 200 RU" },
                { type = "TextButton", name = "btnGiveShips", buttonStyle = "ActionButton", position = {434, 32},
                  size = {112, 24}, text = "Give selected" },
            },
        },
        { type = "TextLabel", name = "lblHint", position = {0, 330}, size = {410, 26},
          Text = {textStyle = "CaptionText"}, text = "" },
        { type = "TextButton", name = "btnClose", buttonStyle = "ActionButton", position = {420, 330},
          size = {142, 26}, text = "Close" },
    },
}
