-- The chat line of a multiplayer game: the last lines above the field. Enter sends, Escape closes. The window ends
-- above the rows of the spoken line, which reads whole while the chat is open, and so above the task bar's tips.
ChatScreen = {
    size = {10, 280, 460, 180};
    { type = "Frame", name = "frmChat", style = "GamePanel", position = {0, 0}, size = {460, 180};
        { type = "Frame", name = "frmLines", position = {0, 0}, size = {442, 126};
            { type = "TextLabel", name = "tplLine", position = {2, 0}, size = {438, 16}, wrapping = 1, autosize = 1,
              text = "", visible = 0 },
        },
        { type = "TextInput", name = "txtChat", textInputStyle = "WellInput", position = {0, 132}, size = {300, 26},
          maxTextLength = 120, marginWidth = 4 },
        { type = "TextButton", name = "btnTeam", buttonStyle = "ToggleButton", position = {306, 132}, size = {64, 26},
          text = "Team", helpTip = "Send the line only to the players of your own team" },
        { type = "TextButton", name = "btnSend", buttonStyle = "ActionButton", position = {376, 132}, size = {66, 26},
          text = "Send" },
    },
}
