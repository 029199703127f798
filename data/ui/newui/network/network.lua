-- The screens of games between machines: how to meet, the direct connection, the lobby and its rooms, the wait
-- message and the machines that lag. The program fills the lists: each list's first row is the look of its rows.

local row = function(name, text)
    return { type = "TextListBoxItem", name = name, resizeToListBox = 1, buttonStyle = "ListRow", size = {200, 20},
             text = text or "" }
end

local caption = function(name, x, y, w, text)
    return { type = "TextLabel", name = name, position = {x, y}, size = {w, 18}, Text = {textStyle = "CaptionText"},
             text = text }
end

-- A secret (a password) shows one star for each character typed.
local input = function(name, x, y, w, length, secret)
    return { type = "TextInput", name = name, textInputStyle = "WellInput", position = {x, y}, size = {w, 24},
             backgroundColor = "HullSunk", borderColor = "Brass", borderWidth = 1, maxTextLength = length,
             marginWidth = 4, password = secret }
end

local button = function(name, x, y, w, text)
    return { type = "TextButton", name = name, buttonStyle = "ActionButton", position = {x, y}, size = {w, 28},
             text = text }
end

ConnectionTypeScreen = {
    size = {0, 0, 800, 600},
    -- Escape leaves the screen as its Back button does.
    Hotkeys = {{1, "MenuSupport_PressButton(\"btnBack\")", INKE_KeyDown, 0, "Back", {ESCKEY}}};
    { type = "Frame", name = "frmBackdrop", style = "Backdrop", position = {0, 0}, size = {800, 600} },
    { type = "Frame", name = "frmPanel", style = "Panel", position = {200, 120}, size = {400, 340};
        { type = "TextLabel", name = "lblTitle", position = {0, 0}, size = {380, 30},
          Text = {textStyle = "TitleText", hAlign = "Left"}, text = "Meet the other captains" },
        caption("lblChoose", 0, 40, 380, "How do the fleets find each other?"),
        { type = "ListBox", name = "lstConnectionType", listBoxStyle = "WellList", position = {0, 64},
          size = {380, 88}, selected = 1;
            row("rowLocalNetwork", "Local network"),
            row("rowDirect", "Direct connection"),
            row("rowOnline", "Online lobby"),
        },
        { type = "TextLabel", name = "lblStatus", position = {0, 164}, size = {380, 90}, wrapping = 1,
          Text = {textStyle = "CaptionText"}, text = "" },
        button("btnBack", 0, 270, 120, "Back"),
        button("btnContinue", 260, 270, 120, "Continue"),
    },
}

DirectConnectionScreen = {
    size = {0, 0, 800, 600},
    -- Escape leaves the screen as its Back button does.
    Hotkeys = {{1, "MenuSupport_PressButton(\"btnBack\")", INKE_KeyDown, 0, "Back", {ESCKEY}}};
    { type = "Frame", name = "frmBackdrop", style = "Backdrop", position = {0, 0}, size = {800, 600} },
    { type = "Frame", name = "frmPanel", style = "Panel", position = {180, 110}, size = {440, 360};
        { type = "TextLabel", name = "lblTitle", position = {0, 0}, size = {420, 30},
          Text = {textStyle = "TitleText", hAlign = "Left"}, text = "Direct connection" },
        caption("lblAddress", 0, 40, 420, "The host's address (and :port)"),
        input("txtAddress", 0, 62, 420, 64),
        caption("lblPassword", 0, 96, 420, "Password, if the game has one"),
        input("txtPassword", 0, 118, 420, 255, 1),
        { type = "TextLabel", name = "lblStatus", position = {0, 152}, size = {420, 110}, wrapping = 1,
          Text = {textStyle = "CaptionText"}, text = "" },
        button("btnBack", 0, 290, 120, "Back"),
        button("btnHost", 150, 290, 120, "Host a game"),
        button("btnJoin", 300, 290, 120, "Join"),
    },
}

LobbyScreen = {
    size = {0, 0, 800, 600};
    { type = "Frame", name = "frmBackdrop", style = "Backdrop", position = {0, 0}, size = {800, 600} },
    { type = "Frame", name = "frmPanel", style = "Panel", position = {20, 20}, size = {760, 560};
        { type = "TextLabel", name = "lblTitle", position = {0, 0}, size = {740, 30},
          Text = {textStyle = "TitleText", hAlign = "Left"}, text = "Games" },
        caption("lblGames", 0, 36, 480, "Name  |  map  |  mode  |  players  |  version  |  ping"),
        { type = "ListBox", name = "lstGames", listBoxStyle = "WellList", position = {0, 58}, size = {480, 220};
            row("rowGame"),
        },
        caption("lblInfo", 496, 36, 244, "The game"),
        { type = "TextLabel", name = "lblGameInfo", position = {496, 58}, size = {244, 220}, wrapping = 1,
          text = "" },
        caption("lblGameName", 0, 290, 236, "Name of a game to host"),
        input("txtGameName", 0, 312, 236, 64),
        caption("lblPassword", 244, 290, 236, "Password"),
        input("txtPassword", 244, 312, 236, 255, 1),
        { type = "ListBox", name = "lstChat", listBoxStyle = "WellList", position = {0, 346}, size = {480, 120};
            row("rowChat"),
        },
        { type = "ListBox", name = "lstPlayers", listBoxStyle = "WellList", position = {496, 290}, size = {244, 176};
            row("rowPlayer"),
        },
        input("txtChat", 0, 472, 390, 200),
        button("btnSend", 400, 470, 80, "Send"),
        { type = "TextLabel", name = "lblStatus", position = {496, 472}, size = {244, 40}, wrapping = 1,
          Text = {textStyle = "CaptionText"}, text = "" },
        button("btnBack", 0, 516, 120, "Back"),
        button("btnRefresh", 300, 516, 120, "Refresh"),
        button("btnHost", 460, 516, 130, "Host a game"),
        button("btnJoin", 610, 516, 130, "Join"),
    },
}

LobbyTitleRoom = {
    size = {0, 0, 800, 600};
    { type = "Frame", name = "frmBackdrop", style = "Backdrop", position = {0, 0}, size = {800, 600} },
    { type = "Frame", name = "frmPanel", style = "Panel", position = {20, 20}, size = {760, 560};
        { type = "TextLabel", name = "lblTitle", position = {0, 0}, size = {740, 30},
          Text = {textStyle = "TitleText", hAlign = "Left"}, text = "Rooms" },
        { type = "ListBox", name = "lstRooms", listBoxStyle = "WellList", position = {0, 40}, size = {230, 420};
            row("rowRoom"),
        },
        { type = "ListBox", name = "lstChat", listBoxStyle = "WellList", position = {240, 40}, size = {300, 420};
            row("rowChat"),
        },
        { type = "ListBox", name = "lstPlayers", listBoxStyle = "WellList", position = {550, 40}, size = {190, 420};
            row("rowPlayer"),
        },
        input("txtChat", 240, 470, 210, 200),
        button("btnSend", 460, 468, 80, "Send"),
        button("btnBack", 0, 516, 120, "Back"),
        button("btnJoinRoom", 110, 468, 120, "Join the room"),
    },
}

-- In the corner above the set-up's panels, clear of the brass rule under the title at 92.
GameSetupChat = {
    size = {420, 2, 340, 88};
    { type = "Frame", name = "frmChat", style = "Panel", position = {0, 0}, size = {340, 88};
        { type = "ListBox", name = "lstChat", listBoxStyle = "WellList", position = {0, 0}, size = {324, 38};
            row("rowChat"),
        },
        input("txtChat", 0, 42, 244, 200),
        button("btnSend", 250, 40, 74, "Send"),
    },
}

WaitMessage = {
    size = {250, 230, 300, 140};
    { type = "Frame", name = "frmWait", style = "Panel", position = {0, 0}, size = {300, 140};
        { type = "TextLabel", name = "lblMessage", position = {0, 0}, size = {284, 80}, wrapping = 1, text = "" },
        button("btnCancel", 82, 92, 120, "Cancel"),
    },
}

PlayerLaggingScreen = {
    size = {540, 20, 240, 200};
    { type = "Frame", name = "frmLagging", style = "Panel", position = {0, 0}, size = {240, 200};
        caption("lblLagging", 0, 0, 224, "These captains fall behind"),
        { type = "ListBox", name = "lstLagging", listBoxStyle = "WellList", position = {0, 22}, size = {224, 110};
            row("rowLagging"),
        },
        button("btnDrop", 52, 142, 120, "Drop"),
    },
}
