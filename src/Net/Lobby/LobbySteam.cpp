/*
 * Passes the service's events straight to the current lobby client, with no queue between, and
 * sends chat to the joined lobby. The peer reports to the dispatch through a plain pointer, so the
 * dispatch must outlive it.
 */
#include "Net/Lobby/LobbySteam.h"

#include "Net/LobbyClient.h"

namespace {

constexpr int kChatEntryTyped = 1;

}  // namespace

void LobbySteam::Dispatch::SessionUpdated(std::uint32_t idLow, std::uint32_t idHigh) {
    if (LobbyClient* client = LobbyClient::current())
        client->notifySessionUpdated(idLow, idHigh);
}

void LobbySteam::Dispatch::SessionDataChanged(std::uint32_t idLow, std::uint32_t idHigh) {
    SessionUpdated(idLow, idHigh);
}

void LobbySteam::Dispatch::ChatReceived(int entryType, const char* sender, const char* text) {
    // Typed entries become kind 1 and all others kind 0; a null text reads as empty.
    if (LobbyClient* client = LobbyClient::current())
        client->notifyChat(entryType == kChatEntryTyped ? 1 : 0, Net::lobbyWiden(sender ? sender : ""),
                           Net::lobbyWiden(text ? text : ""));
}

LobbySteam::LobbySteam() : m_dispatch(std::make_unique<Dispatch>()) {
    m_peer->Initialize(nullptr, nullptr, m_dispatch.get());
}

LobbySteam::~LobbySteam() {
    // This class's members are destroyed before the base's, so without the reset the peer would
    // outlast its dispatch.
    m_peer.reset();  // before the dispatch it reports to
}

void LobbySteam::chatConnect(const std::string& nickname) {
    if (m_peer)
        m_peer->ChatConnect(nickname.c_str());
    m_status = Connected;
}
void LobbySteam::chatMessage(int, const std::u16string&, const std::u16string& text) {
    if (!m_peer)
        return;
    const std::string narrow = Net::lobbyNarrow(text);
    sendLobbyChatMsg(m_peer->GetLobbyID(), narrow.c_str(), int(narrow.size() + 1));
}
std::uint64_t LobbySteam::getLobbyID() {
    return m_peer ? m_peer->GetLobbyID() : 0;
}
