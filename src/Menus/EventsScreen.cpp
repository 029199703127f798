/*
 * Collects lines of news from two sources and keeps them in m_lines, oldest first. onEvent takes
 * the game's events and lets through those that concern the local player; addEvent takes a
 * script's key and looks it up in m_texts, which afterLoad fills. Both end in addLine, which
 * merges repeats, trims the list, flashes the task bar and redraws through refreshList. The
 * constructor subscribes to the event bus and the destructor leaves it.
 */
#include "Menus/EventsScreen.h"

#include "Localizer/Localizer.h"
#include "Menus/PatternRows.h"
#include "Menus/ScreenElements.h"
#include "Menus/Taskbar.h"
#include "Rules/Players/Player.h"
#include "Scriptory/Scriptory.h"
#include "Sim/GameEvents.h"
#include "Sim/Universe.h"
#include "UI/InterfaceElement.h"
#include "UI/UIScreenManager.h"

#include <algorithm>

namespace UI {

namespace {

std::string upper(std::string_view text) {
    std::string result(text);
    // toupper is undefined for negative values, which a plain char may hold, hence the cast to
    // unsigned char. Stored and wanted keys both pass through here, so their case doesn't matter.
    for (char& c : result)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

/// The events that may have a line of their own: the others are not listened to.
const GameEventSys::Interest kListened = GameEventSys::Interest::of(
    {GameEventKind::BuildUnitComplete, GameEventKind::BuildSubSystemComplete, GameEventKind::Research,
     GameEventKind::PlayerKilled, GameEventKind::ShipRemoved, GameEventKind::Combat, GameEventKind::ResourceCollection,
     GameEventKind::PlayerAlliance, GameEventKind::Objectives});

/// Whether the local player hears of the event: it concerns that player, or, as a fleet destroyed, every player.
bool concernsLocalPlayer(const GameEventSys::Event& event) {
    if (event.as<GameEvent_PlayerKilled>())
        return true;
    // Without a universe or a local player, nothing but a killed player gets through.
    const Player* local = Universe::exists() ? Universe::instance().getLocalPlayer() : nullptr;
    return local && event.player == local;
}

// A text said once stays bare; "Ship lost" with times 3 becomes "Ship lost (3)".
std::u16string counted(const std::u16string& text, int times) {
    if (times <= 1)
        return text;
    std::u16string count;
    for (const char digit : std::to_string(times))
        count.push_back(static_cast<char16_t>(digit));
    return text + u" (" + count + u")";
}

}  // namespace

EventsScreen::EventsScreen(std::string_view name) : NewUIScreen(name), m_events(GameEventSys::instance()) {
    if (m_events)
        m_events->addListener(this, kListened);
}

EventsScreen::~EventsScreen() {
    // The bus is called only if it is still the current one, so a pointer to a bus that has been
    // replaced is never followed.
    if (m_events && GameEventSys::instance() == m_events)
        m_events->removeListener(this);
}

void EventsScreen::onEvent(const GameEventSys::Event& event) {
    if (!concernsLocalPlayer(event))
        return;
    if (const std::optional<std::u16string> text = event.getText(); text && !text->empty())
        addLine(*text, event.as<NDGameEvent_Objectives>() != nullptr);  // as the objectives' own lines stay
}

void EventsScreen::afterLoad(Scriptory& state) {
    m_texts.clear();
    const auto table = state.Enter("Events");
    if (!table)
        return;
    // Entries are numbered from 1 and reading ends at the first gap: with 1, 2 and 4 present, 4 is
    // not read. An entry without a name or a text is skipped, and the rest still load.
    for (int n = 1; state.DoesExist(n); ++n) {
        const auto entry = state.Enter(n);
        if (!entry)
            continue;
        std::string key;
        std::string text;
        if (!state.Get("name", key) || !state.Get("text", text))
            continue;
        bool stays = false;
        state.Get("stay", stays);
        m_texts.push_back({upper(key), Localizer::ConvertLocIDToLocalized(text), stays});
    }
}

void EventsScreen::bindElements() {
    Menus::onClick(*this, "btnClose", [this] { UIScreenManager::instance()->hideScreen(this); });
    Menus::onClick(*this, "btnClear", [this] { clear(); });
}

void EventsScreen::onShown(bool shown) {
    if (shown)
        refreshList();
}

void EventsScreen::addEvent(std::string_view key) {
    const std::string wanted = upper(key);
    // If two entries share a key, the first in the table wins.
    const auto found = std::ranges::find(m_texts, wanted, &EventText::key);
    if (found == m_texts.end())
        return;
    addLine(found->text, found->stays);
}

void EventsScreen::addLine(const std::u16string& text, bool stays) {
    // Compares `said`, because `text` changes once it carries a count. Only the newest line is
    // looked at: A, A, B, A gives "A (2)", "B", "A". A line that stays never merges with one that
    // doesn't.
    if (!m_lines.empty() && m_lines.back().said == text && m_lines.back().stays == stays) {
        Line& newest = m_lines.back();
        newest.text = counted(text, ++newest.times);
    } else {
        m_lines.push_back({text, stays, text, 1});
    }
    // A long battle loses its oldest news first, and what clearing keeps only when nothing else is left to lose.
    while (m_lines.size() > kKeptLines) {
        const auto passing = std::ranges::find_if(m_lines, [](const Line& line) { return !line.stays; });
        m_lines.erase(passing == m_lines.end() ? m_lines.begin() : passing);
    }
    if (NewTaskbar* taskbar = NewTaskbar::instance())
        taskbar->flashEvents();
    refreshList();
}

void EventsScreen::clear() {
    std::erase_if(m_lines, [](const Line& line) { return !line.stays; });
    refreshList();
}

void EventsScreen::refreshList() {
    // Without the pattern nothing is drawn, but m_lines is kept all the same.
    InterfaceElement* pattern = Menus::find(*this, "tplEvent");
    if (!pattern)
        return;
    std::vector<std::u16string> texts;
    for (const Line& line : m_lines)
        texts.push_back(line.text);
    Menus::showNewestLines(*pattern, "event", texts, Menus::text("EventsEmpty", u"Nothing has happened yet."));
}

}  // namespace UI
