#pragma once

#include "UI/NewUIScreen.h"

#include <string_view>

namespace UI {

/// The screen that lists what has happened in a game: scripts add lines to it by the keys of its own table of texts.
class EventsScreen : public NewUIScreen {
public:
    using NewUIScreen::NewUIScreen;

    // PENDING(Menus): the table of event texts, the lines, their list and the flashing task-bar button
    /// Upper-cases the key and adds the localised text that the screen's table has for it; an unknown key adds nothing.
    void addEvent(std::string_view key) {}
    /// Removes the lines but those marked to stay.
    void clear() {}
};

}  // namespace UI
