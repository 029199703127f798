/*
 * Ties a screen to the current LobbyClient's single listener slot: showing claims the slot, while
 * hiding, leaving and destruction give it up only if this screen still holds it. Player events
 * reload the whole player list from the client; chat lines are kept here and handed to their list
 * afresh after each message. A derived screen asks for its content in shownWith, which runs once
 * it is listening.
 */
#include "Menus/LobbyChatScreen.h"

#include "Net/LobbyClient.h"
#include "UI/UIScreenManager.h"

namespace UI {

LobbyChatScreen::LobbyChatScreen(std::string_view name) : NewUIScreen(name) {}

LobbyChatScreen::~LobbyChatScreen() {
    if (LobbyClient* client = LobbyClient::current(); client && client->getListener() == this)
        client->setListener(nullptr);
}

void LobbyChatScreen::bindElements() {
    m_playerRows = RowList(*this, "lstPlayers");
    m_chatRows = RowList(*this, "lstChat");
    onClick(*this, "btnSend", [this] { sendChat(); });
}

void LobbyChatScreen::onShown(bool shown) {
    LobbyClient* client = LobbyClient::current();
    if (!client)
        return;
    if (!shown) {
        // Another screen may have claimed the slot by now, and clearing it blindly would cut that
        // screen off from its events.
        if (client->getListener() == this)
            client->setListener(nullptr);
        return;
    }
    client->setListener(this);
    shownWith(*client);
}

void LobbyChatScreen::refreshPlayers() {
    std::vector<std::u16string> players;
    if (LobbyClient* client = LobbyClient::current())
        client->playerGetList(players);
    m_playerRows.setRows(players, "player");
}

void LobbyChatScreen::sendChat() {
    LobbyClient* client = LobbyClient::current();
    const std::u16string text = elementText(*this, "txtChat");
    if (!client || text.empty())
        return;
    client->chatMessage(0, u"", text);
    setElementText(*this, "txtChat", u"");
}

void LobbyChatScreen::lobbyChatReceived(int, const std::u16string& sender, const std::u16string& text) {
    // At 100 lines the oldest goes before the new one is added, so the count stays at
    // kMostChatLines.
    if (m_chat.size() >= kMostChatLines)
        m_chat.erase(m_chat.begin());
    m_chat.push_back(sender + u": " + text);
    m_chatRows.setRows(m_chat, "chat");
}

void LobbyChatScreen::disconnected(const std::u16string& reason) {
    showNetworkText(reason);
    leaveLobby();
}

void LobbyChatScreen::leaveLobby() {
    if (LobbyClient* client = LobbyClient::current()) {
        if (client->getListener() == this)
            client->setListener(nullptr);
        client->setLobby(nullptr);
    }
    if (UIScreenManager* screens = UIScreenManager::instance())
        screens->showScreenByName("ConnectionTypeScreen", ScreenTransition::Transition);
}

}  // namespace UI
