#pragma once

#include "Sim/GameEventSys.h"
#include "UI/NewUIScreen.h"

#include <string>
#include <string_view>
#include <vector>

namespace UI {

/// The screen that lists what has happened in a game. The game itself adds the events that have a line of their own
/// and concern the local player (a unit or a subsystem built, research done, a ship lost or heavily damaged, a field
/// exhausted, an alliance formed or broken, an objective given, met or failed) and any fleet destroyed; scripts add
/// lines by the keys of the screen's own table of texts, "Events" in its layout section ({name = KEY, text = TEXT or
/// "$number", stay = 1 for a line that clearing keeps}). A new line makes the task bar's events button flash; the same
/// line again counts up on the newest line instead of repeating it. The newest lines are shown, the newest at the
/// bottom; the oldest go beyond kKeptLines, those that clearing keeps last.
class EventsScreen : public NewUIScreen, private GameEventSys::Listener {
public:
    static constexpr std::size_t kKeptLines = 100;

    explicit EventsScreen(std::string_view name);
    ~EventsScreen() override;

    void afterLoad(Scriptory& state) override;
    void bindElements() override;
    void onShown(bool shown) override;

    /// Upper-cases the key and adds the localised text that the screen's table has for it; an unknown key adds nothing.
    void addEvent(std::string_view key);
    /// Removes the lines but those marked to stay.
    void clear();

    struct Line {
        std::u16string text;  ///< as shown, with the count of repeats
        bool stays = false;
        std::u16string said;  ///< the line's own text
        int times = 1;
    };
    const std::vector<Line>& lines() const { return m_lines; }

private:
    void onEvent(const GameEventSys::Event& event) override;
    void addLine(const std::u16string& text, bool stays);

    struct EventText {
        std::string key;  ///< upper case
        std::u16string text;
        bool stays = false;
    };

    void refreshList();

    std::vector<EventText> m_texts;
    std::vector<Line> m_lines;
    GameEventSys* m_events = nullptr;  ///< the bus it listens to, which outlives the game's screens
};

}  // namespace UI
