/*
 * Shows three buttons while the sensors view is on, each standing for one bit of the tactical
 * overlay's settings. A click flips the bit in TacticalOverlay and the buttons are then written
 * from the result, so the screen keeps no copy of the settings. Whether the view is on is held
 * apart from the screen and can be set while none exists.
 */
#include "Menus/SMFiltersMenu.h"

#include "MainUI/TacticalOverlay.h"
#include "Menus/ScreenElements.h"
#include "UI/UIScreenManager.h"

namespace UI {

namespace {

SMFiltersMenu* s_filters = nullptr;
bool s_sensorsView = false;

struct Filter {
    std::string_view button;
    std::uint32_t bit;
};
constexpr Filter kFilters[] = {
    {"btnFriendly", TOSetting::Friendly},
    {"btnEnemy", TOSetting::Enemy},
    {"btnResources", TOSetting::Resources},
};

}  // namespace

SMFiltersMenu::SMFiltersMenu(std::string_view name) : NewUIScreen(name) {
    s_filters = this;
}

SMFiltersMenu::~SMFiltersMenu() {
    if (s_filters == this) {
        s_filters = nullptr;
        s_sensorsView = false;  // the game that had the view has gone with its screens
    }
}

SMFiltersMenu* SMFiltersMenu::instance() {
    return s_filters;
}

void SMFiltersMenu::setSensorsViewActive(bool active) {
    // Kept before the tests below, so isSensorsViewActive answers correctly even with no screen to
    // show.
    s_sensorsView = active;
    UIScreenManager* screens = UIScreenManager::instance();
    if (!s_filters || !screens)
        return;
    if (active)
        screens->showScreen(s_filters, ScreenTransition::Popup);
    else
        screens->hideScreen(s_filters);
}

bool SMFiltersMenu::isSensorsViewActive() {
    return s_sensorsView;
}

void SMFiltersMenu::bindElements() {
    for (const Filter& filter : kFilters) {
        const std::uint32_t bit = filter.bit;
        Menus::onClick(*this, filter.button, [this, bit] { toggleFilter(bit); });
    }
}

// The settings may have changed elsewhere while the screen was hidden.
void SMFiltersMenu::onShown(bool shown) {
    if (shown)
        writeButtons();
}

void SMFiltersMenu::toggleFilter(std::uint32_t bit) {
    // Exclusive or turns over this bit alone: settings 101 with bit 100 give 001, and a second
    // click gives 101 again.
    TacticalOverlay::setSettings(TacticalOverlay::getSettings() ^ bit);
    writeButtons();
}

void SMFiltersMenu::writeButtons() {
    const std::uint32_t settings = TacticalOverlay::getSettings();
    for (const Filter& filter : kFilters)
        Menus::setPressed(getElement(filter.button), (settings & filter.bit) != 0);
}

}  // namespace UI
