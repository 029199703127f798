-- The interface's settings: which stylesheets give it its look, and which screens each phase of the program loads.
-- A stylesheet is listed under its name, which is also the name of the global table that holds its styles.
StyleSheets = {
    Tidewater = {filename = "data:ui/newui/styles/tidewater.lua"},
}

-- Screens, in the order they load: {filename = ..., name = ..., type = ..., activated = ...}. "type" defaults to
-- "UIScreen", and "activated" screens are shown as soon as they load. Screens join these lists as they are made.
FrontEndScreens = {
    {filename = "data:ui/newui/frontend/background.lua", name = "Background"},
    {filename = "data:ui/newui/frontend/mainmenu.lua", name = "NewMainMenu", type = "MainMenu"},
    {filename = "data:ui/newui/frontend/profiles.lua", name = "NewProfile", type = "NewProfile"},
    {filename = "data:ui/newui/frontend/profiles.lua", name = "ProfileMenu", type = "ProfileMenu"},
    {filename = "data:ui/newui/frontend/options.lua", name = "OptionsScreen", type = "OptionsScreen"},
    {filename = "data:ui/newui/frontend/campaign.lua", name = "CampaignMenu", type = "CampaignMenu"},
    {filename = "data:ui/newui/frontend/gamesetup.lua", name = "GameSetup", type = "GameSetup"},
    {filename = "data:ui/newui/frontend/dialogs.lua", name = "MovieScreen", type = "MovieScreen"},
    {filename = "data:ui/newui/frontend/dialogs.lua", name = "ErrorMessage", type = "ErrorMessage"},
    {filename = "data:ui/newui/frontend/dialogs.lua", name = "YesNoDialog", type = "YesNoDialog"},
    {filename = "data:ui/newui/network/network.lua", name = "ConnectionTypeScreen", type = "ConnectionTypeScreen"},
    {filename = "data:ui/newui/network/network.lua", name = "DirectConnectionScreen", type = "DirectConnectionScreen"},
    {filename = "data:ui/newui/network/network.lua", name = "LobbyScreen", type = "LobbyScreen"},
    {filename = "data:ui/newui/network/network.lua", name = "LobbyTitleRoom", type = "LobbyTitleRoom"},
    {filename = "data:ui/newui/network/network.lua", name = "WaitMessage", type = "WaitMessage"},
    {filename = "data:ui/newui/network/network.lua", name = "GameSetupChat", type = "GameSetupChat"},
}
GameScreens = {
    {filename = "data:ui/newui/frontend/dialogs.lua", name = "MovieScreen", type = "MovieScreen"},
    {filename = "data:ui/newui/frontend/dialogs.lua", name = "ErrorMessage", type = "ErrorMessage"},
    {filename = "data:ui/newui/frontend/dialogs.lua", name = "YesNoDialog", type = "YesNoDialog"},
    {filename = "data:ui/newui/network/network.lua", name = "PlayerLaggingScreen", type = "PlayerLaggingScreen"},
}
TransientScreens = {
    {filename = "data:ui/newui/frontend/loading.lua", name = "LoadingScreen", type = "LoadingScreen"},
}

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
