-- Tidewater: the look of Velkaris's interface. Deep hull-blue panels with a thin brass trim, text in pale signal
-- white, and a warm amber for whatever the pointer is over or the player has chosen. Colours are named in
-- StringAttributes ("r,g,b,a") and the styles use the names, so the palette is changed in one place.
Tidewater = {
    pixelUVCoords = true,

    StringAttributes = {
        {name = "Abyss", string = "6,10,18,235"},         -- screen backdrops
        {name = "Hull", string = "16,28,44,240"},         -- panels and frames
        {name = "HullGlass", string = "12,22,36,218"},    -- panels over the battle, which shows through faintly
        {name = "HullRaised", string = "28,46,70,250"},   -- buttons at rest, list rows
        {name = "HullSunk", string = "10,18,30,250"},     -- inputs and list wells
        {name = "Brass", string = "176,142,74,255"},      -- trim
        {name = "BrassDim", string = "104,86,50,255"},    -- trim of disabled parts
        {name = "Amber", string = "240,172,60,255"},      -- hover and selection
        {name = "AmberDeep", string = "150,96,24,255"},   -- pressed
        {name = "AmberDusk", string = "76,48,14,255"},    -- a row under the pointer, under its dim columns too
        {name = "Signal", string = "226,234,240,255"},    -- text
        {name = "SignalDim", string = "120,134,150,255"}, -- disabled text
        {name = "Ink", string = "12,14,20,255"},          -- text on amber
        {name = "Seafoam", string = "86,196,180,255"},    -- cursors and highlights
        {name = "Flare", string = "255,214,120,255"},     -- flashing buttons
        {name = "HullSolid", string = "18,31,49,255"},    -- notices, which nothing may show through
        {name = "Deep", string = "4,7,14,255"},           -- the front end's night behind every menu
        {name = "HorizonGlow", string = "16,30,50,255"},  -- the band of light low across the front end
    },

    defaultTextStyle = "BodyText",
    defaultElementStyle = "Plain",
    defaultButtonStyle = "ActionButton",
    defaultScrollBarStyle = "TrimScrollBar",
    defaultScrollViewStyle = "PlainScrollView",
    defaultListBoxStyle = "WellList",
    defaultDropDownListBoxStyle = "WellDropDown",
    defaultTextInputStyle = "WellInput",
    defaultTableStyle = "LedgerTable",

    -- Text.
    BodyText = {type = "Text", font = "default", color = "Signal", hAlign = "Left", vAlign = "Middle"},
    TitleText = {type = "Text", textStyle = "BodyText", font = "heading", color = "Amber", dropShadow = 1},
    CaptionText = {type = "Text", textStyle = "BodyText", color = "SignalDim"},
    ButtonText = {type = "Text", textStyle = "BodyText", hAlign = "Center", vAlign = "Middle", dropShadow = 1},

    -- Elements and frames.
    Plain = {type = "InterfaceElement"},
    Backdrop = {type = "InterfaceElement", backgroundColor = "Abyss"},
    Panel = {type = "InterfaceElement", backgroundColor = "Hull", borderColor = "Brass", borderWidth = 1,
             outerBorderWidth = 1, marginWidth = 8, marginHeight = 8},
    Inset = {type = "InterfaceElement", backgroundColor = "HullSunk", borderColor = "BrassDim", borderWidth = 1,
             disabledColor = "Hull", disabledBorderColor = "BrassDim"},
    Divider = {type = "InterfaceElement", backgroundColor = "BrassDim", height = 1, resizeToParent = 1},

    -- Buttons in their states: rest, over, pressed, clicked, flashing and disabled.
    ActionButton = {type = "Button", backgroundColor = "HullRaised", borderColor = "Brass", borderWidth = 1,
                    -- Deep amber under the pointer, so that the pale text stays clear on it.
                    overColor = "AmberDeep", overBorderColor = "Flare",
                    pressedColor = "AmberDeep", pressedBorderColor = "Amber",
                    clickedColor = "Amber", clickedBorderColor = "Flare",
                    flashColor = "Flare", flashBorderColor = "Amber", flashSpeed = 2,
                    disabledColor = "Hull", disabledBorderColor = "BrassDim",
                    -- Dark text only on the bright amber of a click and the flare of a flash.
                    textColor = "Signal", overTextColor = "Signal", pressedTextColor = "Signal",
                    clickedTextColor = "Ink", flashTextColor = "Ink", disabledTextColor = "SignalDim",
                    soundOnClicked = "ui_click", soundOnEnter = "ui_hover",
                    Text = {textStyle = "ButtonText"}},
    ToggleButton = {type = "Button", buttonStyle = "ActionButton", toggleButton = 1,
                    pressedColor = "AmberDeep", pressedBorderColor = "Flare", pressedTextColor = "Signal",
                    soundOnButtonPressed = "ui_toggle",
                    soundOnButtonUnpressed = "ui_toggle"},
    QuietButton = {type = "Button", buttonStyle = "ActionButton", backgroundColor = "Hull", borderWidth = 0,
                   overColor = "HullRaised", overTextColor = "Amber"},
    ListRow = {type = "Button", buttonStyle = "ActionButton", borderWidth = 0, backgroundColor = "HullSunk",
               overColor = "HullRaised", overTextColor = "Amber", pressedColor = "AmberDeep", pressedTextColor = "Signal",
               toggleButton = 1, Text = {textStyle = "BodyText", offset = {6, 0}}},
    ScrollArrow = {type = "Button", buttonStyle = "ActionButton", width = 14, height = 14, overColor = "Amber",
                   pressedColor = "AmberDeep", soundOnClicked = "", soundOnEnter = ""},
    ScrollThumb = {type = "Button", buttonStyle = "ActionButton", backgroundColor = "BrassDim", borderColor = "Brass",
                   overColor = "Brass", pressedColor = "Amber", soundOnClicked = "", soundOnEnter = ""},
    -- A ledger's cells: flat text on the row, amber under the pointer.
    LedgerCell = {type = "Button", buttonStyle = "ActionButton", backgroundColor = {0, 0, 0, 0}, borderWidth = 0,
                  overColor = {0, 0, 0, 0}, pressedColor = {0, 0, 0, 0}, clickedColor = {0, 0, 0, 0},
                  overTextColor = "Flare", clickedTextColor = "Flare", soundOnClicked = "", soundOnEnter = "",
                  Text = {textStyle = "BodyText", offset = {4, 0}}},
    LedgerTitle = {type = "Button", buttonStyle = "ActionButton", backgroundColor = "HullRaised", borderWidth = 0,
                   Text = {textStyle = "ButtonText", color = "Amber"}},

    -- Scroll bars: a sunk track, brass arrows, a brass thumb.
    TrimScrollBar = {type = "ScrollBar", backgroundColor = "HullSunk", borderColor = "BrassDim", borderWidth = 1,
                     width = 14, stepSize = 1, pageSize = 5, soundOnPage = "ui_scroll_page",
                     UpButton = {buttonStyle = "ScrollArrow"}, DownButton = {buttonStyle = "ScrollArrow"},
                     LeftButton = {buttonStyle = "ScrollArrow"}, RightButton = {buttonStyle = "ScrollArrow"},
                     TrackVertButton = {buttonStyle = "ScrollThumb", width = 14, height = 24},
                     TrackHorzButton = {buttonStyle = "ScrollThumb", width = 24, height = 14}},
    -- A view's arrows step by a line of body text.
    PlainScrollView = {type = "ScrollView", scrollVert = 1,
                       VertScrollBar = {scrollBarStyle = "TrimScrollBar", stepSize = 14, pageSize = 120},
                       HorzScrollBar = {scrollBarStyle = "TrimScrollBar", orientation = "Horizontal", stepSize = 14,
                                        pageSize = 120}},

    -- Lists: a sunk well with a brass edge and rows that light amber.
    -- The rows take no frame of their own: a short list would show it ending halfway down the well.
    WellList = {type = "ListBox", backgroundColor = "HullSunk", borderColor = "BrassDim", borderWidth = 1,
                scrollBarSpace = 2,
                -- A step is a row of text, a page five.
                ScrollBar = {scrollBarStyle = "TrimScrollBar", stepSize = 20, pageSize = 100}},
    WellDropDown = {type = "DropDownListBox", minItemsToShow = 1, maxItemsToShow = 8,
                    soundOnShowDrop = "ui_list_drop", soundOnHideDrop = "ui_list_fold",
                    Button = {buttonStyle = "ActionButton"}, ListBox = {listBoxStyle = "WellList"}},

    -- Inputs: a sunk field with a seafoam cursor.
    WellInput = {type = "TextInput", backgroundColor = "HullSunk", borderColor = "Brass", borderWidth = 1,
                 textColor = "Signal", cursorColor = "Seafoam", cursorWidth = 2, cursorDelay = 0.5,
                 maxTextLength = 64, soundOnAccept = "ui_accept", soundOnCancel = "ui_cancel",
                 Text = {textStyle = "BodyText", offset = {4, 0}}},

    -- The game's screens: panels that let the battle show through, a bar along the bottom, family tabs and rows
    -- that act when clicked.
    GamePanel = {type = "InterfaceElement", backgroundColor = "HullGlass", borderColor = "Brass", borderWidth = 1,
                 outerBorderWidth = 1, marginWidth = 8, marginHeight = 8},
    TaskBar = {type = "InterfaceElement", backgroundColor = "Hull", borderColor = "BrassDim", borderWidth = 1},
    Readout = {type = "InterfaceElement", backgroundColor = "HullSunk", borderColor = "BrassDim", borderWidth = 1},
    ReadoutText = {type = "Text", textStyle = "BodyText", color = "Amber", hAlign = "Right", offset = {-6, 0}},
    ColumnText = {type = "Text", textStyle = "BodyText", color = "SignalDim", hAlign = "Right", offset = {-4, 0}},
    StateText = {type = "Text", textStyle = "BodyText", color = "Seafoam", hAlign = "Left", offset = {4, 0}},
    BannerText = {type = "Text", textStyle = "BodyText", font = "heading", color = "Amber", dropShadow = 1, hAlign = "Center"},
    BarButton = {type = "Button", buttonStyle = "ActionButton", backgroundColor = "HullRaised",
                 Text = {textStyle = "BodyText", hAlign = "Center", vAlign = "Middle", dropShadow = 1}},
    TabButton = {type = "Button", buttonStyle = "ToggleButton", backgroundColor = "HullSunk", borderColor = "BrassDim",
                 Text = {textStyle = "BodyText", hAlign = "Center", vAlign = "Middle"}},
    -- A row's cost, time and state columns keep their own colours when it is under the pointer, so its amber is dark
    -- enough for the dim ones to read on it as they read on the rows at rest.
    MenuRow = {type = "Button", buttonStyle = "ActionButton", borderWidth = 0, backgroundColor = "HullRaised",
               overColor = "AmberDusk", overTextColor = "Signal", clickedColor = "Amber", clickedTextColor = "Ink",
               disabledColor = "HullSunk", disabledTextColor = "SignalDim",
               Text = {textStyle = "BodyText", hAlign = "Left", vAlign = "Middle", offset = {6, 0}}},
    NoteRow = {type = "InterfaceElement"},
    -- The menus of the front end: a title over the deep, panels with a brass header rule, large plain buttons in one
    -- column and small cycling buttons in the set-up's rows.
    MenuTitleText = {type = "Text", textStyle = "BodyText", font = "title", color = "Amber", dropShadow = 1},
    MenuHeadingText = {type = "Text", textStyle = "BodyText", font = "heading", color = "Signal", dropShadow = 1},
    MenuLabelText = {type = "Text", textStyle = "BodyText", color = "SignalDim"},
    MenuValueText = {type = "Text", textStyle = "BodyText", color = "Signal", hAlign = "Center"},
    MenuBodyText = {type = "Text", textStyle = "BodyText", color = "Signal", hAlign = "Left", vAlign = "Top"},
    MenuNoticeText = {type = "Text", textStyle = "BodyText", color = "Seafoam", hAlign = "Left"},
    MenuBackdrop = {type = "InterfaceElement", backgroundColor = "Deep"},
    MenuHorizon = {type = "InterfaceElement", backgroundColor = "HorizonGlow"},
    MenuTrim = {type = "InterfaceElement", backgroundColor = "Brass"},
    MenuPanel = {type = "InterfaceElement", backgroundColor = "Hull", borderColor = "BrassDim", borderWidth = 1,
                 marginWidth = 12, marginHeight = 10},
    MenuDialog = {type = "InterfaceElement", backgroundColor = "HullSolid", borderColor = "Amber", borderWidth = 1,
                  outerBorderWidth = 1, marginWidth = 12, marginHeight = 10},
    MenuButton = {type = "Button", buttonStyle = "ActionButton", backgroundColor = "HullRaised", borderColor = "BrassDim",
                  overBorderColor = "Amber",
                  Text = {textStyle = "BodyText", font = "heading", hAlign = "Center", vAlign = "Middle", dropShadow = 1}},
    MenuPrimaryButton = {type = "Button", buttonStyle = "MenuButton", backgroundColor = "AmberDeep", borderColor = "Amber",
                         overColor = "Amber", textColor = "Signal", overTextColor = "Ink",
                         disabledColor = "Hull", disabledBorderColor = "BrassDim", disabledTextColor = "SignalDim"},
    CycleButton = {type = "Button", buttonStyle = "ActionButton", backgroundColor = "HullSunk", borderColor = "BrassDim",
                   overColor = "HullRaised", overBorderColor = "Amber", overTextColor = "Amber",
                   disabledColor = "Hull", disabledBorderColor = "Hull", disabledTextColor = "SignalDim"},

    -- Tables: ledger rows with a brass header.
    LedgerTable = {type = "Table", backgroundColor = "HullSunk", borderColor = "BrassDim", borderWidth = 1,
                   showColumnTitles = 1, cellPadding = {3, 3}, cellSpacing = {1, 1}, defaultRowHeight = 18,
                   titleHeight = 20, headerSpacing = 2, selectedRowColor = "AmberDeep",
                   defaultRowColor = {0, 0, 0, 0},
                   DefaultColTitleCell = {type = "TableCell", backgroundColor = "HullRaised", borderColor = "Brass",
                                          borderWidth = 1}},
}
