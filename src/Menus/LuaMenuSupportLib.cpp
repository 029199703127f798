/*
 * Builds the table that lets Lua scripts call into the menus, pairing each script name with a C++
 * function and a line of help. The calls go through to objects looked up when the script runs, not
 * when the library is made, so it can be built before any screen exists.
 */
#include "Menus/LuaMenuSupportLib.h"

#include "Menus/MenuShortcuts.h"
#include "Menus/MenuSupport.h"
#include "Menus/MovieScreen.h"
#include "Menus/ObjectivesList.h"
#include "Menus/PauseScreen.h"
#include "Menus/ScreenElements.h"
#include "Scriptory/LuaLibrary.h"
#include "UI/NewUIScreen.h"
#include "UI/UIScreenManager.h"

namespace UI {

namespace {

// With no objectives list the call does nothing, and the script gets no sign of it.
void selectObjective(int id) {
    if (ObjectivesList* objectives = ObjectivesList::instance())
        objectives->select(id);
}

/// For a screen's hot keys: Escape does what the screen's Back button does.
bool pressButton(std::string_view button) {
    // The button is sought on whichever screen is current at the time of the call. Without a
    // screen manager or a current screen the answer is false, so a hot key's script can tell that
    // nothing was clicked.
    UIScreenManager* screens = UIScreenManager::instance();
    NewUIScreen* screen = screens ? screens->currentScreen() : nullptr;
    return screen && Menus::pressButton(*screen, button);
}

}  // namespace

LuaLibrary makeLuaMenuSupportLib() {
    LuaLibrary lib("LuaMenuSupport");
    lib.bind("MenuSupport_HideGameScreens", &MenuSupport::hideGameScreens)
        .does("Hides the game's own screens, for a menu over the game.");
    lib.bind("MenuSupport_ShowGameScreens", &MenuSupport::showGameScreens).does("Shows the game's own screens again.");
    lib.bind("MenuSupport_ShowPauseScreen", [](bool show) { showPauseScreen(show); })
        .does("Shows or hides the pause screen.");
    lib.bind("MenuSupport_OpenBuildMenu", [](std::string_view family) { MenuShortcuts::selectBuildFacility(family); })
        .does("Opens the build menu on the family, or \"All\"; the research menu if that is open.");
    lib.bind("MenuSupport_SelectObjective", &selectObjective)
        .does("Selects the objective of that id in the objectives list.");
    lib.bind("MenuSupport_PressButton", &pressButton)
        .does("Clicks the named button of the screen that runs the line, when it is shown and enabled; false if not.");
    lib.bind("MenuSupport_SkipMovie", [] { return MovieScreen::skip(); })
        .does("Cuts the playing movie short, as Escape or Space on it does; false when none plays.");
    return lib;
}

}  // namespace UI
