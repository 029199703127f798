#include "Menus/LobbyTitleRoom.h"

#include "Net/LobbyClient.h"
#include "UI/UIScreenManager.h"

namespace UI {

LobbyTitleRoom::LobbyTitleRoom(std::string_view name) : NewUIScreen(name) {}

namespace {

constexpr std::size_t kMostChatLines = 100;

}  // namespace

LobbyTitleRoom::~LobbyTitleRoom() {
    if (LobbyClient* client = LobbyClient::current(); client && client->getListener() == this)
        client->setListener(nullptr);
}

void LobbyTitleRoom::bindElements() {
    m_roomRows = RowList(*this, "lstRooms");
    m_playerRows = RowList(*this, "lstPlayers");
    m_chatRows = RowList(*this, "lstChat");
    onClick(*this, "btnJoinRoom", [this] {
        LobbyClient* client = LobbyClient::current();
        const int row = m_roomRows.selected();
        if (client && row >= 0 && row < int(m_rooms.size()) && client->roomJoin(std::uint32_t(row)))
            client->playerSetViewingRoom(LobbyNetwork::Lobby);
    });
    onClick(*this, "btnSend", [this] {
        LobbyClient* client = LobbyClient::current();
        const std::u16string text = elementText(*this, "txtChat");
        if (client && !text.empty()) {
            client->chatMessage(0, u"", text);
            setElementText(*this, "txtChat", u"");
        }
    });
    onClick(*this, "btnBack", [] {
        if (LobbyClient* client = LobbyClient::current())
            client->roomLeaveTitle();
        if (UIScreenManager* screens = UIScreenManager::instance())
            screens->showScreenByName("LobbyScreen", ScreenTransition::Transition);
    });
}

void LobbyTitleRoom::onShown(bool shown) {
    LobbyClient* client = LobbyClient::current();
    if (!client)
        return;
    if (!shown) {
        if (client->getListener() == this)
            client->setListener(nullptr);
        return;
    }
    client->setListener(this);
    m_rooms.clear();
    m_roomNames.clear();
    m_roomRows.setRows({}, "room");
    client->roomJoinTitle();
    client->roomGetList();
    client->playerUpdateList();
    refreshPlayers();
}

void LobbyTitleRoom::roomAdded(std::uint32_t roomId, std::uint32_t) {
    LobbyClient* client = LobbyClient::current();
    LobbyRoomDesc room;
    if (!client || m_rooms.size() >= kMostRooms || !client->roomGetDesc(roomId, room))
        return;
    m_rooms.push_back(roomId);
    m_roomNames.push_back(room.name);
    m_roomRows.setRows(m_roomNames, "room");
}

void LobbyTitleRoom::joinResult(std::uint32_t, bool success) {
    if (success)
        refreshPlayers();
}

void LobbyTitleRoom::refreshPlayers() {
    LobbyClient* client = LobbyClient::current();
    std::vector<std::u16string> players;
    if (client)
        client->playerGetList(players);
    m_playerRows.setRows(players, "player");
}

void LobbyTitleRoom::lobbyChatReceived(int, const std::u16string& sender, const std::u16string& text) {
    if (m_chat.size() >= kMostChatLines)
        m_chat.erase(m_chat.begin());
    m_chat.push_back(sender + u": " + text);
    m_chatRows.setRows(m_chat, "chat");
}

void LobbyTitleRoom::disconnected(const std::u16string& reason) {
    showNetworkText(reason);
    if (LobbyClient* client = LobbyClient::current())
        client->setLobby(nullptr);
    if (UIScreenManager* screens = UIScreenManager::instance())
        screens->showScreenByName("ConnectionTypeScreen", ScreenTransition::Transition);
}

}  // namespace UI
