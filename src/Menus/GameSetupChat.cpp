#include "Menus/GameSetupChat.h"

#include "Debug/Debug.h"
#include "Menus/NetworkGameSetup.h"
#include "UI/Widgets/NewListBox.h"
#include "UI/Widgets/NewTextInput.h"
#include "Util/WideText.h"

#include <algorithm>

namespace UI {

GameSetupChat::GameSetupChat(std::string_view name) : NewUIScreen(name) {}
GameSetupChat::~GameSetupChat() = default;

void GameSetupChat::bindElements() {
    m_lines = RowList(*this, "lstChat");
    m_lines.wrapLongTexts();
    onClick(*this, "btnSend", [this] { send(); });
    if (auto* input = findElement<NewTextInput>(*this, "txtChat"))
        input->addAcceptListener([this](InterfaceElement*, std::uint8_t, std::int32_t) { send(); });
}

void GameSetupChat::send() {
    NetworkGameSetup* setup = NetworkGameSetup::current();
    const std::u16string text = elementText(*this, "txtChat");
    if (!setup || text.empty())
        return;
    setup->sendChat(text);
    setElementText(*this, "txtChat", u"");
}

void GameSetupChat::startOver() {
    setElementText(*this, "txtChat", u"");
    m_lines.setRows({}, "chat");
    m_shown = 0;
}

void GameSetupChat::update(std::int32_t elapsedMs) {
    NewUIScreen::update(elapsedMs);
    const NetworkGameSetup* setup = NetworkGameSetup::current();
    if (!setup)
        return;
    // Counted by the lines said, not those kept: once the chat keeps all it may, each new line still has to show. A
    // window of another size wraps the lines anew in the fonts of its size, and their rows are made again for them.
    const std::size_t said = setup->chatLinesSaid();
    if (said == m_shown && m_laidOutFor == Menus::FittedFor::now())
        return;
    const std::vector<std::u16string>& lines = setup->chatLines();
    // A set-up that began again (its lines counted from none) has all its lines new.
    const std::size_t fresh = std::min(said > m_shown ? said - m_shown : said < m_shown ? said : 0, lines.size());
    for (std::size_t index = lines.size() - fresh; index < lines.size(); ++index)
        dbTracef("Chat: %s", wideToMultibyte(lines[index]).c_str());
    m_shown = said;
    m_laidOutFor = Menus::FittedFor::now();
    m_lines.setRows(lines, "chat");
    if (NewListBox* list = m_lines.list(); list && list->itemCount() > 0) {
        list->select(list->itemCount() - 1);
        list->scrollToSelected();
    }
}

}  // namespace UI
