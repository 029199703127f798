#pragma once

#include <string>

/// A screen as the interface settings file lists it, and as the screen manager's state stack saves it: names only, so
/// a screen deleted in between is simply not found again.
struct ScreenEntry {
    std::string filename;           ///< the layout file
    bool activated = false;         ///< show once loaded; in a saved state, whether it was shown
    std::string type = "UIScreen";  ///< the screen class for UI::createScreenByType
    std::string name;               ///< also the section of the layout file
};
