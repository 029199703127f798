-- The interface's settings: which stylesheets give it its look, and which screens each phase of the program loads.
-- A stylesheet is listed under its name, which is also the name of the global table that holds its styles.
StyleSheets = {
    Tidewater = {filename = "data:ui/newui/styles/tidewater.lua"},
}

-- Screens, in the order they load: {filename = ..., name = ..., type = ..., activated = ...}. "type" defaults to
-- "UIScreen", and "activated" screens are shown as soon as they load. Screens join these lists as they are made.
FrontEndScreens = {}
GameScreens = {}
TransientScreens = {}

-- The toolkit's showcase, for trying the look out and for the interface's played tests: "-showScreens ToolkitShowcase".
ToolkitShowcase = {
    {filename = "data:ui/newui/showcase/showcase.lua", name = "Showcase", activated = 1},
    {filename = "data:ui/newui/showcase/showcase.lua", name = "ShowcaseDetail"},
    {filename = "data:ui/newui/showcase/showcase.lua", name = "ShowcaseNotice"},
    {filename = "data:ui/newui/showcase/showcase.lua", name = "ShowcaseRegistered"},
}

-- The screens of games between machines, from the choice of how to meet: "-showScreens NetworkScreens".
NetworkScreens = {
    {filename = "data:ui/newui/network/network.lua", name = "ConnectionTypeScreen", type = "ConnectionTypeScreen", activated = 1},
    {filename = "data:ui/newui/network/network.lua", name = "DirectConnectionScreen", type = "DirectConnectionScreen"},
    {filename = "data:ui/newui/network/network.lua", name = "LobbyScreen", type = "LobbyScreen"},
    {filename = "data:ui/newui/network/network.lua", name = "LobbyTitleRoom", type = "LobbyTitleRoom"},
    {filename = "data:ui/newui/network/network.lua", name = "WaitMessage", type = "WaitMessage"},
    {filename = "data:ui/newui/network/network.lua", name = "PlayerLaggingScreen", type = "PlayerLaggingScreen"},
}
