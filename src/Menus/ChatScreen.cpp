#include "Menus/ChatScreen.h"

#include "Menus/ChatMsg.h"
#include "Menus/PatternRows.h"
#include "Menus/ScreenElements.h"
#include "Net/Orders/OrderBuilders.h"
#include "Rules/Players/Player.h"
#include "Sim/Setup/GameSettings.h"
#include "Sim/Universe.h"
#include "UI/Draw/UIDrawing.h"
#include "UI/InterfaceElement.h"
#include "UI/UIScreenManager.h"
#include "UI/Widgets/NewButton.h"
#include "UI/Widgets/NewTextInput.h"

#include <string>
#include <vector>

namespace UI {

namespace {

ChatScreenView* s_chat = nullptr;

std::u16string senderName(std::uint8_t index) {
    const Player* player = Universe::exists() ? Universe::instance().getPlayer(index) : nullptr;
    return player ? player->getName() : u"?";
}

}  // namespace

ChatScreenView::ChatScreenView(std::string_view name) : NewUIScreen(name) {
    s_chat = this;
    ChatMsg::i().setListener([] {
        if (s_chat)
            s_chat->refreshHistory();
    });
}

ChatScreenView::~ChatScreenView() {
    if (s_chat == this) {
        s_chat = nullptr;
        ChatMsg::i().setListener(nullptr);
    }
}

ChatScreenView* ChatScreenView::instance() {
    return s_chat;
}

void ChatScreenView::bindElements() {
    if (auto* team = Menus::findElement<NewButton>(*this, "btnTeam"))
        team->clickListeners().add([this](NewButton* button) { m_toTeam = button->isPressed(); });
    Menus::onClick(*this, "btnSend", [this] { send(); });
    if (auto* field = Menus::findElement<NewTextInput>(*this, "txtChat")) {
        field->addAcceptListener([this](auto&&...) { keyAction(); });
        // The field takes Escape before the game sees it: the line closes, and what was written goes unsent.
        field->addCancelListener([this, field](auto&&...) {
            field->clearText();
            if (UIScreenManager::instance())
                UIScreenManager::instance()->hideScreen(this);
        });
    }
}

void ChatScreenView::onShown(bool shown) {
    if (!shown)
        return;
    refreshHistory();
    if (InterfaceElement* field = getElement("txtChat"); field && UIScreenManager::instance())
        UIScreenManager::instance()->setFocus(field);
}

void ChatScreenView::draw() {
    // A window of another size wraps the lines anew in the fonts of its size: their rows are laid out again for it.
    if (m_shown && m_laidOutFor != UIDraw::displayGeneration())
        refreshHistory();
    NewUIScreen::draw();
}

bool ChatScreenView::send() {
    auto* field = Menus::findElement<NewTextInput>(*this, "txtChat");
    if (!field || field->realText().empty())
        return false;
    ChatMessage message;
    message.sender = static_cast<std::uint8_t>(GameSettings::exists() ? GameSettings::i()->getLocalPlayerIndex() : 0);
    message.mode = m_toTeam ? ChatMessage::Mode::Team : ChatMessage::Mode::Everyone;
    message.text = field->realText();
    sendChatOrder(message);
    field->clearText();
    return true;
}

void ChatScreenView::keyAction() {
    if (!send() && UIScreenManager::instance())
        UIScreenManager::instance()->hideScreen(this);
}

void ChatScreenView::refreshHistory() {
    m_laidOutFor = UIDraw::displayGeneration();
    InterfaceElement* pattern = getElement("tplLine");
    if (!pattern)
        return;
    // The newest lines that fit above the field; a line wider than the window goes on over as many rows as it takes,
    // so that every word of it can be read.
    std::vector<std::u16string> lines;
    for (const ChatMessage& message : ChatMsg::i().messages())
        lines.push_back((ChatMsg::toAllies(message) ? u"[team] " : u"") + senderName(message.sender) + u": " +
                        message.text);
    Menus::showNewestLines(*pattern, "chat", lines, u"");
}

namespace ChatScreen {

void keyAction() {
    if (ChatScreenView* chat = ChatScreenView::instance())
        chat->keyAction();
}

}  // namespace ChatScreen

}  // namespace UI
