// What hot keys do to the in-game menus.
#pragma once

#include <string_view>

namespace MenuShortcuts {

/// Shows a family, or "All", in the research menu if that is open, and otherwise in the build menu, which it opens.
/// Ignored while the screen "InGameMenu" is shown.
void selectBuildFacility(std::string_view family);

// These do nothing unless the build menu is open.
/// The item at that place (from 0) in the shown family.
void orderListedItem(unsigned index);
void cancelShip();
void cancelSubSystem();
void pauseShips();
void pauseSubSystems();

/// Shows or hides `screen`, provided that `blocker` exists and is not shown.
void toggleScreenUnless(std::string_view blocker, std::string_view screen);
void showPauseScreen(bool show);

}  // namespace MenuShortcuts
