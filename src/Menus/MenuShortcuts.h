// What hot keys do to the in-game menus.
#pragma once

#include <string_view>

namespace MenuShortcuts {

// PENDING(Menus): all of them

/// Shows a family, or "All", in the research menu if that is open, and otherwise in the build menu, which it opens.
/// Ignored while the screen "InGameMenu" is shown.
inline void selectBuildFacility(std::string_view family) {}

// These do nothing unless the build menu is open.
inline void orderListedItem(unsigned index) {}
inline void cancelShip() {}
inline void cancelSubSystem() {}
inline void pauseShips() {}
inline void pauseSubSystems() {}

/// Shows or hides `screen`, provided that `blocker` exists and is not shown.
inline void toggleScreenUnless(std::string_view blocker, std::string_view screen) {}
inline void showPauseScreen(bool show) {}

}  // namespace MenuShortcuts
