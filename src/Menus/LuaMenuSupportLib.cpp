#include "Menus/LuaMenuSupportLib.h"

#include "Menus/MenuShortcuts.h"
#include "Menus/MenuSupport.h"
#include "Menus/ObjectivesList.h"
#include "Menus/PauseScreen.h"
#include "Scriptory/LuaLibrary.h"

namespace UI {

namespace {

void selectObjective(int id) {
    if (ObjectivesList* objectives = ObjectivesList::instance())
        objectives->select(id);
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
    return lib;
}

}  // namespace UI
