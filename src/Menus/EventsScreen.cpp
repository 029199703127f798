#include "Menus/EventsScreen.h"

#include "Localizer/Localizer.h"
#include "Menus/PatternRows.h"
#include "Menus/ScreenElements.h"
#include "Menus/Taskbar.h"
#include "Scriptory/Scriptory.h"
#include "UI/InterfaceElement.h"
#include "UI/UIScreenManager.h"

#include <algorithm>

namespace UI {

namespace {

std::string upper(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

}  // namespace

void EventsScreen::afterLoad(Scriptory& state) {
    m_texts.clear();
    const auto table = state.Enter("Events");
    if (!table)
        return;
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
    const auto found = std::ranges::find(m_texts, wanted, &EventText::key);
    if (found == m_texts.end())
        return;
    m_lines.push_back({found->text, found->stays});
    if (NewTaskbar* taskbar = NewTaskbar::instance())
        taskbar->flashEvents();
    refreshList();
}

void EventsScreen::clear() {
    std::erase_if(m_lines, [](const Line& line) { return !line.stays; });
    refreshList();
}

void EventsScreen::refreshList() {
    InterfaceElement* pattern = Menus::find(*this, "tplEvent");
    if (!pattern)
        return;
    std::vector<std::u16string> texts;
    for (const Line& line : m_lines)
        texts.push_back(line.text);
    Menus::showNewestLines(*pattern, "event", texts, Menus::text("EventsEmpty", u"Nothing has happened yet."));
}

}  // namespace UI
