#include "Menus/GameSetupChat.h"

#include "Debug/Debug.h"
#include "Menus/NetworkGameSetup.h"
#include "UI/Widgets/NewListBox.h"
#include "UI/Widgets/NewTextInput.h"
#include "Util/WideText.h"

namespace UI {

GameSetupChat::GameSetupChat(std::string_view name) : NewUIScreen(name) {}
GameSetupChat::~GameSetupChat() = default;

void GameSetupChat::bindElements() {
    m_lines = RowList(*this, "lstChat");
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
    if (!setup || setup->chatLines().size() == m_shown)
        return;
    const std::vector<std::u16string>& lines = setup->chatLines();
    for (std::size_t index = m_shown; index < lines.size(); ++index)
        dbTracef("Chat: %s", wideToMultibyte(lines[index]).c_str());
    m_shown = lines.size();
    m_lines.setRows(lines, "chat");
    if (NewListBox* list = m_lines.list(); list && list->itemCount() > 0) {
        list->select(list->itemCount() - 1);
        list->scrollToSelected();
    }
}

}  // namespace UI
