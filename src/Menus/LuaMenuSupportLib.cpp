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
    lib.bind("MenuSupport_HideGameScreens", &MenuSupport::hideGameScreens);
    lib.bind("MenuSupport_ShowGameScreens", &MenuSupport::showGameScreens);
    lib.bind("MenuSupport_ShowPauseScreen", [](bool show) { showPauseScreen(show); });
    lib.bind("MenuSupport_OpenBuildMenu", [](std::string_view family) { MenuShortcuts::selectBuildFacility(family); });
    lib.bind("MenuSupport_SelectObjective", &selectObjective);
    return lib;
}

}  // namespace UI
