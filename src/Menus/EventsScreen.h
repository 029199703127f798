#pragma once

#include "UI/NewUIScreen.h"

#include <string>
#include <string_view>
#include <vector>

namespace UI {

/// The screen that lists what has happened in a game: scripts add lines to it by the keys of its own table of texts,
/// "Events" in its layout section ({name = KEY, text = TEXT or "$number", stay = 1 for a line that clearing keeps}).
/// A new line makes the task bar's events button flash. The newest lines are shown, the newest at the bottom.
class EventsScreen : public NewUIScreen {
public:
    using NewUIScreen::NewUIScreen;

    void afterLoad(Scriptory& state) override;
    void bindElements() override;
    void onShown(bool shown) override;

    /// Upper-cases the key and adds the localised text that the screen's table has for it; an unknown key adds nothing.
    void addEvent(std::string_view key);
    /// Removes the lines but those marked to stay.
    void clear();

    struct Line {
        std::u16string text;
        bool stays = false;
    };
    const std::vector<Line>& lines() const { return m_lines; }

private:
    struct EventText {
        std::string key;  ///< upper case
        std::u16string text;
        bool stays = false;
    };

    void refreshList();

    std::vector<EventText> m_texts;
    std::vector<Line> m_lines;
};

}  // namespace UI
