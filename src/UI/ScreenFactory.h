#pragma once

#include <memory>
#include <span>
#include <string_view>

namespace UI {

class NewUIScreen;

/// Builds a screen of one class with the given screen name.
using ScreenMaker = std::unique_ptr<NewUIScreen> (*)(std::string_view name);
struct ScreenType {
    std::string_view type;  ///< exact, case-sensitive
    ScreenMaker make = nullptr;
};

/// The menus hand their table of screen classes over once at start-up; a type given twice keeps the later maker.
/// "UIScreen", "" and "UIDialog" are always known.
void registerScreenTypes(std::span<const ScreenType> types);

/// Makes the screen class that a type names: "UIScreen" or empty a plain NewUIScreen, "UIDialog" a UIDialog, the other
/// names the menu screens, each constructed with the section name as the screen's name. With a filename the screen
/// loads the section; without one the trace "filename does not exist for screen %s" and the screen is returned
/// unloaded. An unknown type warns "Unknown UIScreen type %s in screen %s" and gives null.
std::unique_ptr<NewUIScreen> createScreenByType(std::string_view filename, std::string_view section,
                                                std::string_view type, bool bindNow);

}  // namespace UI
