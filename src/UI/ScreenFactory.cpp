/*
 * Maps type names from the settings to functions that construct the matching screen class.
 * registerScreenTypes extends or overrides the built-in table, and createScreenByType looks a name
 * up, constructs the screen and loads its layout. A type must be registered before a screen of it
 * is created.
 */
#include "UI/ScreenFactory.h"

#include "Debug/Debug.h"
#include "UI/NewUIScreen.h"
#include "UI/UIDialog.h"

#include <deque>
#include <string>
#include <vector>

namespace UI {

namespace {

template <class Screen>
std::unique_ptr<NewUIScreen> make(std::string_view name) {
    return std::make_unique<Screen>(name);
}

/// The toolkit's own classes first; the menus' table follows them.
std::vector<ScreenType>& screenTypes() {
    // An empty type name also gives a plain screen.
    static std::vector<ScreenType> s_types{
        {"UIScreen", make<NewUIScreen>}, {"", make<NewUIScreen>}, {"UIDialog", make<UIDialog>}};
    return s_types;
}

/// Names outlive the table that the menus hand over.
std::deque<std::string>& typeNames() {
    static std::deque<std::string> s_names;
    return s_names;
}

}  // namespace

void registerScreenTypes(std::span<const ScreenType> types) {
    for (const ScreenType& type : types) {
        // An entry without a maker is passed over and cannot blank out a known type.
        if (!type.make)
            continue;
        auto& known = screenTypes();
        const auto found = std::ranges::find(known, type.type, &ScreenType::type);
        if (found != known.end()) {
            // A known name gets the new maker, so the last registration wins.
            found->make = type.make;
        } else {
            // A deque does not move its strings when it grows at the end, so names already in the
            // table stay valid.
            const std::string& name = typeNames().emplace_back(type.type);
            known.push_back({name, type.make});
        }
    }
}

std::unique_ptr<NewUIScreen> createScreenByType(std::string_view filename, std::string_view section,
                                                std::string_view type, bool bindNow) {
    const auto& known = screenTypes();
    const auto found = std::ranges::find(known, type, &ScreenType::type);
    if (found == known.end()) {
        dbWarningf("Unknown UIScreen type %s in screen %s", std::string(type).c_str(), std::string(section).c_str());
        return nullptr;
    }
    // The section doubles as the screen's name.
    std::unique_ptr<NewUIScreen> screen = found->make(section);
    // The screen is returned even when its layout does not load.
    if (!filename.empty())
        screen->load(filename, section, bindNow);
    else
        dbTracef("filename does not exist for screen %s", std::string(section).c_str());
    return screen;
}

}  // namespace UI
