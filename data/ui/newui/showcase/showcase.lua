-- The toolkit's showcase: every kind of element on one screen in the game's own look, a second screen that takes its
-- place, and a notice stacked over a saved state. Shown with the option "-showScreens ToolkitShowcase", and played by
-- the tests of the interface. Booleans from the UI_ functions are 1 and 0: test them with "== 1".

Showcase = {
    size = {0, 0, 800, 600},
    -- A letter key: it must not fire while the call-sign field has the keys, or the screen would vanish.
    Hotkeys = {
        {1, "UI_HideScreen(\"Showcase\")", INKE_KeyDown, 0, "$9041", {TKEY}},
        {2, "UI_ShowScreen(\"ShowcaseDetail\", eTransition)", INKE_KeyDown, 0, "$9016", {F2KEY}},
    },
    onShow = "showcaseShows = (showcaseShows or 0) + 1";

    { type = "Frame", name = "frmBackdrop", style = "Backdrop", position = {0, 0}, size = {800, 600} },
    { type = "Frame", name = "frmPanel", style = "Panel", position = {40, 30}, size = {720, 540};
        { type = "TextLabel", name = "lblTitle", position = {0, 0}, size = {700, 30},
          Text = {textStyle = "TitleText", hAlign = "Left"}, text = "Fleet Registry" },
        { type = "TextLabel", name = "lblSubtitle", position = {0, 30}, size = {700, 18},
          Text = {textStyle = "CaptionText"}, text = "Every part of the interface, in the Tidewater look" },
        { type = "Frame", name = "frmRule", style = "Divider", position = {0, 54}, size = {704, 1}, resizeToParent = 0 },

        -- Left: buttons, choices, bars and inputs.
        { type = "TextLabel", name = "lblCommands", position = {0, 64}, size = {220, 18},
          Text = {textStyle = "CaptionText"}, text = "Commands" },
        { type = "TextButton", name = "btnOpen", buttonStyle = "ActionButton", position = {0, 86}, size = {220, 28}, text = "Open the hangar",
          helpTip = "Shows the hangar in place of this screen", helpTipTextLabel = "lblStatus",
          onMouseClicked = "UI_ShowScreen(\"ShowcaseDetail\", eTransition)" },
        { type = "TextButton", name = "btnNotice", buttonStyle = "ActionButton", position = {0, 120}, size = {220, 28}, text = "Post a notice",
          onMouseClicked = "UI_PushState()  UI_ShowScreen(\"ShowcaseNotice\", ePopup)" },
        { type = "TextButton", name = "btnToggle", buttonStyle = "ToggleButton", position = {0, 154}, size = {106, 28},
          text = "Convoy", pressed = 1 },
        { type = "TextButton", name = "btnQuiet", buttonStyle = "QuietButton", position = {114, 154}, size = {106, 28},
          text = "Standby" },
        { type = "TextButton", name = "btnLocked", buttonStyle = "ActionButton", position = {0, 188}, size = {220, 28}, text = "Sealed orders",
          enabled = 0 },
        { type = "Button", name = "btnMarker", position = {0, 222}, size = {28, 28}, backgroundColor = "Seafoam",
          borderColor = "Brass", borderWidth = 1 },
        { type = "TextLabel", name = "lblMarker", position = {36, 222}, size = {184, 28}, text = "A plain button" },

        { type = "TextLabel", name = "lblFormation", position = {0, 258}, size = {220, 18},
          Text = {textStyle = "CaptionText"}, text = "Formation" },
        { type = "RadioButton", name = "rdoFormation", position = {0, 280}, size = {220, 28};
            { type = "TextButton", name = "rdoWedge", buttonStyle = "ToggleButton", position = {0, 0}, size = {70, 28},
              text = "Wedge" },
            { type = "TextButton", name = "rdoWall", buttonStyle = "ToggleButton", position = {75, 0}, size = {70, 28},
              text = "Wall", pressed = 1 },
            { type = "TextButton", name = "rdoSphere", buttonStyle = "ToggleButton", position = {150, 0},
              size = {70, 28}, text = "Sphere" },
        },

        { type = "TextLabel", name = "lblHull", position = {0, 316}, size = {220, 18},
          Text = {textStyle = "CaptionText"}, text = "Hull integrity" },
        { type = "ProgressBar", name = "barHull", position = {0, 338}, size = {220, 16}, backgroundColor = "HullSunk",
          borderColor = "BrassDim", borderWidth = 1, progressColor = "Amber", min = 0, max = 100, progress = 72 },
        { type = "ScrollBar", name = "sclThrottle", scrollBarStyle = "TrimScrollBar", orientation = "Horizontal",
          position = {0, 362}, size = {220, 14}, range = {0, 10}, scrollPosition = 4, pageSize = 2 },

        { type = "TextLabel", name = "lblCallsign", position = {0, 388}, size = {220, 18},
          Text = {textStyle = "CaptionText"}, text = "Call sign (Enter to register)" },
        { type = "TextInput", name = "txtCallsign", textInputStyle = "WellInput", position = {0, 410}, size = {220, 24},
          backgroundColor = "HullSunk", borderColor = "Brass", borderWidth = 1, maxTextLength = 24, marginWidth = 4,
          onAccept = "UI_ShowScreen(\"ShowcaseRegistered\", ePopup)" },
        { type = "TextLabel", name = "lblAddress", position = {0, 442}, size = {220, 18},
          Text = {textStyle = "CaptionText"}, text = "Hail (/ and a name)" },
        -- "/" and the first letters of a ship complete to the header naming it; Enter sends what follows to that ship.
        { type = "DestinationTextInput", name = "txtHail", textInputStyle = "WellInput", position = {0, 464},
          size = {220, 24}, maxTextLength = 60, marginWidth = 4,
          prefix = "/", headerFormat = "<c=f0ac3c>%s:</c> ", terminator = ">",
          destinations = {"Kestrel", "Harrow", "Meridian", "Solace"},
          onAccept = "UI_SetTextLabelText(\"Showcase\", \"lblStatus\", \"Hail sent\")" },
        { type = "TextLabel", name = "lblStatus", position = {0, 500}, size = {700, 20},
          Text = {textStyle = "CaptionText"}, text = "Ready" },

        -- Right: lists, a table, a view that scrolls and a movie.
        { type = "TextLabel", name = "lblRoster", position = {244, 64}, size = {220, 18},
          Text = {textStyle = "CaptionText"}, text = "Roster" },
        -- Its seven rows fill the well: their own frame is the well's inner edge.
        { type = "ListBox", name = "lstRoster", listBoxStyle = "WellList", position = {244, 86}, size = {220, 142},
          contentsBorderColor = "BrassDim", contentsBorderWidth = 1, selected = 1;
            { type = "TextListBoxItem", resizeToListBox = 1, buttonStyle = "ListRow", size = {200, 20}, text = "Kestrel" },
            { type = "TextListBoxItem", resizeToListBox = 1, buttonStyle = "ListRow", size = {200, 20}, text = "Harrow" },
            { type = "TextListBoxItem", resizeToListBox = 1, buttonStyle = "ListRow", size = {200, 20}, text = "Meridian" },
            { type = "TextListBoxItem", resizeToListBox = 1, buttonStyle = "ListRow", size = {200, 20}, text = "Solace" },
            { type = "TextListBoxItem", resizeToListBox = 1, buttonStyle = "ListRow", size = {200, 20}, text = "Vantor" },
            { type = "TextListBoxItem", resizeToListBox = 1, buttonStyle = "ListRow", size = {200, 20}, text = "Ibis" },
            { type = "TextListBoxItem", resizeToListBox = 1, buttonStyle = "ListRow", size = {200, 20}, text = "Quill" },
        },
        { type = "TextLabel", name = "lblSector", position = {244, 236}, size = {220, 18},
          Text = {textStyle = "CaptionText"}, text = "Sector" },
        { type = "DropDownListBox", name = "ddlSector", listBoxStyle = "WellDropDown", position = {244, 258},
          size = {220, 24}, selected = 0,
          ListBox = { listBoxStyle = "WellList", size = {220, 100};
              { type = "TextListBoxItem", resizeToListBox = 1, buttonStyle = "ListRow", size = {200, 20},
                text = "Ashen Reach" },
              { type = "TextListBoxItem", resizeToListBox = 1, buttonStyle = "ListRow", size = {200, 20},
                text = "Cold Verge" },
              { type = "TextListBoxItem", resizeToListBox = 1, buttonStyle = "ListRow", size = {200, 20},
                text = "Lanthorn Deep" },
          },
        },
        { type = "TextLabel", name = "lblLog", position = {244, 292}, size = {220, 18},
          Text = {textStyle = "CaptionText"}, text = "Log" },
        { type = "ScrollView", name = "scvLog", scrollViewStyle = "PlainScrollView", position = {244, 314},
          size = {220, 178}, contentsRect = {0, 0, 200, 400}, backgroundColor = "HullSunk", borderColor = "BrassDim",
          borderWidth = 1,
          -- The log is as wide as its view: it scrolls up and down only.
          HorzScrollBar = {scrollBarStyle = "TrimScrollBar", orientation = "Horizontal", visible = 0};
            { type = "TextLabel", name = "lblLogText", position = {6, 4}, size = {190, 392}, wrapping = 1,
              Text = {textStyle = "BodyText", vAlign = "Top"},
              text = "Day 1: the convoy left the yards at Harrow.\\nDay 2: drive trials, all within limits.\\nDay 3: a contact at the edge of the Verge, lost again.\\nDay 4: resupply from the tender Quill.\\nDay 5: the Kestrel reports a cracked radiator vane.\\nDay 6: repairs under way; the others hold station.\\nDay 7: orders to proceed to the Lanthorn Deep." },
        },

        { type = "TextLabel", name = "lblLedger", position = {488, 64}, size = {212, 18},
          Text = {textStyle = "CaptionText"}, text = "Ledger" },
        { type = "Table", name = "tblLedger", tableStyle = "LedgerTable", position = {488, 86}, size = {212, 200},
          titleWidth = 0,
          -- A click on a title sorts by its column, the other way round at each click.
          Columns = {
              { width = 112, TitleCell = { type = "TextTableCell", name = "ttlShip",
                                           TextButton = { buttonStyle = "LedgerTitle", text = "Ship" } } },
              { width = 66, TitleCell = { type = "TextTableCell", name = "ttlCrew",
                                          TextButton = { buttonStyle = "LedgerTitle", text = "Crew" } } },
          },
          -- Row cells are "TextTabelCell", as layouts spell a text cell.
          Rows = {
              { Cells = { { type = "TextTabelCell", TextButton = { buttonStyle = "LedgerCell", text = "Kestrel" } },
                          { type = "TextTabelCell", TextButton = { buttonStyle = "LedgerCell", text = "212" } } } },
              { Cells = { { type = "TextTabelCell", TextButton = { buttonStyle = "LedgerCell", text = "Harrow" } },
                          { type = "TextTabelCell", TextButton = { buttonStyle = "LedgerCell", text = "148" } } } },
              { Cells = { { type = "TextTabelCell", TextButton = { buttonStyle = "LedgerCell", text = "Meridian" } },
                          { type = "TextTabelCell", TextButton = { buttonStyle = "LedgerCell", text = "96" } } } },
              { Cells = { { type = "TextTabelCell", TextButton = { buttonStyle = "LedgerCell", text = "Solace" } },
                          { type = "TextTabelCell", TextButton = { buttonStyle = "LedgerCell", text = "64" } } } },
              { Cells = { { type = "TextTabelCell", TextButton = { buttonStyle = "LedgerCell", text = "Vantor" } },
                          { type = "TextTabelCell", TextButton = { buttonStyle = "LedgerCell", text = "180" } } } },
              { Cells = { { type = "TextTabelCell", TextButton = { buttonStyle = "LedgerCell", text = "Ibis" } },
                          { type = "TextTabelCell", TextButton = { buttonStyle = "LedgerCell", text = "40" } } } },
              { Cells = { { type = "TextTabelCell", TextButton = { buttonStyle = "LedgerCell", text = "Quill" } },
                          { type = "TextTabelCell", TextButton = { buttonStyle = "LedgerCell", text = "22" } } } },
              { Cells = { { type = "TextTabelCell", TextButton = { buttonStyle = "LedgerCell", text = "Lanthorn" } },
                          { type = "TextTabelCell", TextButton = { buttonStyle = "LedgerCell", text = "130" } } } },
              { Cells = { { type = "TextTabelCell", TextButton = { buttonStyle = "LedgerCell", text = "Corvel" } },
                          { type = "TextTabelCell", TextButton = { buttonStyle = "LedgerCell", text = "75" } } } },
              { Cells = { { type = "TextTabelCell", TextButton = { buttonStyle = "LedgerCell", text = "Tamsin" } },
                          { type = "TextTabelCell", TextButton = { buttonStyle = "LedgerCell", text = "58" } } } },
          },
        },
        { type = "TextLabel", name = "lblBriefing", position = {488, 294}, size = {212, 18},
          Text = {textStyle = "CaptionText"}, text = "Briefing" },
        -- The campaign's opening, played as the screen first shows, with its sound.
        { type = "Movie", name = "movBriefing", position = {488, 316}, size = {212, 120},
          filenameV = "data:movies/opening.webm", autoPlay = 1 },
    },
}

-- Takes the showcase's place with a transition; its button brings the showcase back the same way.
ShowcaseDetail = {
    size = {0, 0, 800, 600},
    previousScreen = "Showcase";
    { type = "Frame", name = "frmDetailBackdrop", style = "Backdrop", position = {0, 0}, size = {800, 600} },
    { type = "Frame", name = "frmHangar", style = "Panel", position = {160, 120}, size = {480, 360};
        { type = "TextLabel", name = "lblHangar", position = {0, 0}, size = {460, 30},
          Text = {textStyle = "TitleText", hAlign = "Center"}, text = "Hangar" },
        { type = "TextLabel", name = "lblHangarText", position = {20, 50}, size = {420, 200}, wrapping = 1,
          text = "Three berths stand empty and one is sealed for repairs. The Kestrel waits on the cradle while the yard crews change her radiator vanes.\\nWhen the work is done she rejoins the convoy." },
        { type = "TextButton", name = "btnBack", buttonStyle = "ActionButton", position = {150, 300}, size = {160, 30}, text = "Back to the registry",
          onMouseClicked = "UI_PreviousScreen(eTransition)" },
    },
}

-- Stacked over a saved state: dismissing it restores the screens that were shown, in their order.
ShowcaseNotice = {
    size = {250, 220, 300, 160};
    { type = "Frame", name = "frmNotice", style = "Panel", position = {0, 0}, size = {300, 160};
        { type = "TextLabel", name = "lblNotice", position = {0, 0}, size = {284, 28},
          Text = {textStyle = "TitleText", hAlign = "Center"}, text = "Notice" },
        { type = "TextLabel", name = "lblNoticeText", position = {0, 36}, size = {284, 60}, wrapping = 1,
          text = "All berths report ready. The registry is closed until the convoy docks." },
        { type = "TextButton", name = "btnDismiss", buttonStyle = "ActionButton", position = {82, 104}, size = {120, 28}, text = "Dismiss",
          onMouseClicked = "UI_HideScreen(\"ShowcaseNotice\")  UI_PopState()" },
    },
}

-- The answer to Enter in the call-sign field.
ShowcaseRegistered = {
    size = {250, 240, 300, 120};
    { type = "Frame", name = "frmRegistered", style = "Panel", position = {0, 0}, size = {300, 120};
        { type = "TextLabel", name = "lblRegistered", position = {0, 0}, size = {284, 28},
          Text = {textStyle = "TitleText", hAlign = "Center"}, text = "Registered" },
        { type = "TextButton", name = "btnRegisteredOk", buttonStyle = "ActionButton", position = {82, 64}, size = {120, 28}, text = "Done",
          onMouseClicked = "UI_HideScreen(\"ShowcaseRegistered\")" },
    },
}
