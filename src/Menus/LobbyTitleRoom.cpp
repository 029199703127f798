/*
 * Fills a room list from the lobby's events: showing the screen empties the list, joins the title
 * room and requests the rooms, and roomAdded then appends them one by one. Players and chat come
 * from the base class, with the player list reloaded after a successful join.
 */
#include "Menus/LobbyTitleRoom.h"

#include "Net/LobbyClient.h"
#include "UI/UIScreenManager.h"

namespace UI {

LobbyTitleRoom::LobbyTitleRoom(std::string_view name) : LobbyChatScreen(name) {}

LobbyTitleRoom::~LobbyTitleRoom() = default;

void LobbyTitleRoom::bindElements() {
    LobbyChatScreen::bindElements();
    m_roomRows = RowList(*this, "lstRooms");
    onClick(*this, "btnJoinRoom", [this] {
        LobbyClient* client = LobbyClient::current();
        const int row = m_roomRows.selected();
        if (client && row >= 0 && row < int(m_rooms.size()) && client->roomJoin(std::uint32_t(row)))
            client->playerSetViewingRoom(LobbyNetwork::Lobby);
    });
    // Unlike leaveLobby, this keeps the client's lobby and gives up only the title room, since
    // LobbyScreen goes on using the same lobby.
    onClick(*this, "btnBack", [] {
        if (LobbyClient* client = LobbyClient::current())
            client->roomLeaveTitle();
        if (UIScreenManager* screens = UIScreenManager::instance())
            screens->showScreenByName("LobbyScreen", ScreenTransition::Transition);
    });
}

void LobbyTitleRoom::shownWith(LobbyClient& client) {
    m_rooms.clear();
    m_roomNames.clear();
    m_roomRows.setRows({}, "room");
    client.roomJoinTitle();
    client.roomGetList();
    client.playerUpdateList();
    refreshPlayers();
}

void LobbyTitleRoom::roomAdded(std::uint32_t roomId, std::uint32_t) {
    LobbyClient* client = LobbyClient::current();
    LobbyRoomDesc room;
    // A room past the 64th, or one without a description, is dropped before either vector grows,
    // so ids and names stay index for index.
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

}  // namespace UI
