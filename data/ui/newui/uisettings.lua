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
    {filename = "data:ui/newui/ingame/stats.lua", name = "Stats", type = "Stats"},
    {filename = "data:ui/newui/network/network.lua", name = "ConnectionTypeScreen", type = "ConnectionTypeScreen"},
    {filename = "data:ui/newui/network/network.lua", name = "DirectConnectionScreen", type = "DirectConnectionScreen"},
    {filename = "data:ui/newui/network/network.lua", name = "LobbyScreen", type = "LobbyScreen"},
    {filename = "data:ui/newui/network/network.lua", name = "LobbyTitleRoom", type = "LobbyTitleRoom"},
    {filename = "data:ui/newui/network/network.lua", name = "WaitMessage", type = "WaitMessage"},
    {filename = "data:ui/newui/network/network.lua", name = "GameSetupChat", type = "GameSetupChat"},
}
-- The game's screens. The task bar and the subtitles show from the start; the others open from the bar and the keys.
GameScreens = {
    {filename = "data:ui/newui/frontend/dialogs.lua", name = "MovieScreen", type = "MovieScreen"},
    {filename = "data:ui/newui/frontend/dialogs.lua", name = "ErrorMessage", type = "ErrorMessage"},
    {filename = "data:ui/newui/frontend/dialogs.lua", name = "YesNoDialog", type = "YesNoDialog"},
    {filename = "data:ui/newui/ingame/taskbar.lua", name = "NewTaskbar", type = "NewTaskbar", activated = 1},
    {filename = "data:ui/newui/ingame/subtitles.lua", name = "SubtitleScreen", type = "SubtitleScreen"},
    {filename = "data:ui/newui/ingame/buildmenu.lua", name = "NewBuildMenu", type = "FinalBuildMenu"},
    {filename = "data:ui/newui/ingame/researchmenu.lua", name = "NewResearchMenu", type = "NewResearchMenu"},
    {filename = "data:ui/newui/ingame/launchmenu.lua", name = "NewLaunchMenu", type = "NewLaunchMenu"},
    {filename = "data:ui/newui/ingame/objectives.lua", name = "ObjectivesList", type = "ObjectivesList"},
    {filename = "data:ui/newui/ingame/events.lua", name = "EventsScreen", type = "EventsScreen"},
    {filename = "data:ui/newui/ingame/chat.lua", name = "ChatScreen", type = "ChatScreen"},
    {filename = "data:ui/newui/ingame/speechrecall.lua", name = "SpeechRecall", type = "SpeechRecall"},
    {filename = "data:ui/newui/ingame/diplomacy.lua", name = "DiplomacyScreen", type = "DiplomacyScreen"},
    {filename = "data:ui/newui/ingame/rightclick.lua", name = "RightClickMenu", type = "RightClickMenu"},
    {filename = "data:ui/newui/ingame/smfilters.lua", name = "SMFiltersMenu", type = "SMFiltersMenu"},
    {filename = "data:ui/newui/ingame/pausescreen.lua", name = "PauseScreen", type = "PauseScreen"},
    {filename = "data:ui/newui/ingame/gameover.lua", name = "GameOverScreen", type = "GameOverScreen"},
    {filename = "data:ui/newui/ingame/ingamemenu.lua", name = "InGameMenu", type = "InGameMenu"},
    {filename = "data:ui/newui/frontend/options.lua", name = "InGameOptions", type = "OptionsScreen"},
    {filename = "data:ui/newui/network/network.lua", name = "PlayerLaggingScreen", type = "PlayerLaggingScreen"},
    {filename = "data:ui/newui/ingame/notforpublic.lua", name = "NotForPublicDisplay"},
}
-- The statistics screen alone, for looking at it outside a game: "-showScreens GameScreensGallery".
GameScreensGallery = {
    {filename = "data:ui/newui/ingame/stats.lua", name = "Stats", type = "Stats", activated = 1},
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

-- The screens of games between machines, from the choice of how to meet to the game's set-up and its chat:
-- "-showScreens NetworkScreens". The notices come with them, so that a refused join or a lost lobby is told on the
-- screen.
NetworkScreens = {
    {filename = "data:ui/newui/network/network.lua", name = "ConnectionTypeScreen", type = "ConnectionTypeScreen", activated = 1},
    {filename = "data:ui/newui/network/network.lua", name = "DirectConnectionScreen", type = "DirectConnectionScreen"},
    {filename = "data:ui/newui/network/network.lua", name = "LobbyScreen", type = "LobbyScreen"},
    {filename = "data:ui/newui/network/network.lua", name = "LobbyTitleRoom", type = "LobbyTitleRoom"},
    {filename = "data:ui/newui/network/network.lua", name = "WaitMessage", type = "WaitMessage"},
    {filename = "data:ui/newui/frontend/gamesetup.lua", name = "GameSetup", type = "GameSetup"},
    {filename = "data:ui/newui/network/network.lua", name = "GameSetupChat", type = "GameSetupChat"},
    {filename = "data:ui/newui/network/network.lua", name = "PlayerLaggingScreen", type = "PlayerLaggingScreen"},
    {filename = "data:ui/newui/frontend/dialogs.lua", name = "ErrorMessage", type = "ErrorMessage"},
    {filename = "data:ui/newui/frontend/dialogs.lua", name = "YesNoDialog", type = "YesNoDialog"},
}
