#include "Net/Lobby/LobbySteam.h"

#include "Localizer/Localizer.h"
#include "Net/LobbyClient.h"

namespace {

constexpr int kTextUnnamedPlayer = 2564;
constexpr std::size_t kLongestUnnamedPlayer = 255;
constexpr int kChatEntryTyped = 1;

}  // namespace

std::u16string unnamedLobbyPlayer() {
    return Localizer::ConvertLocIDToLocalized(Localizer::LocID(kTextUnnamedPlayer)).substr(0, kLongestUnnamedPlayer);
}

void LobbySteam::Dispatch::SessionUpdated(std::uint32_t idLow, std::uint32_t idHigh) {
    if (LobbyClient* client = LobbyClient::current())
        client->notifySessionUpdated(idLow, idHigh);
}

void LobbySteam::Dispatch::SessionDataChanged(std::uint32_t idLow, std::uint32_t idHigh) {
    SessionUpdated(idLow, idHigh);
}

void LobbySteam::Dispatch::ChatReceived(int entryType, const char* sender, const char* text) {
    if (LobbyClient* client = LobbyClient::current())
        client->notifyChat(entryType == kChatEntryTyped ? 1 : 0, Net::lobbyWiden(sender ? sender : ""),
                           Net::lobbyWiden(text ? text : ""));
}

LobbySteam::LobbySteam() : m_dispatch(std::make_unique<Dispatch>()), m_peer(std::make_unique<SteamPeer>()) {
    m_peer->Initialize(nullptr, nullptr, m_dispatch.get());
    m_status = NotConnected;
}

LobbySteam::~LobbySteam() {
    m_peer.reset();  // before the dispatch it reports to
}

void LobbySteam::sessionGetList() {
    if (m_peer)
        m_peer->SessionGetList();
}
void LobbySteam::sessionGetListStop() {
    if (m_peer)
        m_peer->SessionGetListStop();
}
void LobbySteam::sessionJoin(const std::u16string& name) {
    if (m_peer)
        m_peer->SessionJoin(Net::lobbyNarrow(name).c_str());
}
void LobbySteam::sessionHost(const LobbyOptions& options, Net::Session*) {
    if (!m_peer)
        return;
    QuaywellSessionDesc desc;
    Net::packOptions(options, desc);
    m_peer->SessionHost(desc);
}
void LobbySteam::sessionCancel() {
    if (m_peer)
        m_peer->SessionCancel();
}
void LobbySteam::sessionChangeSettings(const LobbyOptions& options, Net::Session*) {
    if (!m_peer)
        return;
    QuaywellSessionDesc desc;
    Net::packOptions(options, desc);
    m_peer->SessionChangeSettings(desc);
}
bool LobbySteam::sessionGetDesc(std::uint64_t id, LobbyOptions& out) {
    QuaywellSessionDesc desc;
    if (!m_peer || !m_peer->SessionGetDesc(id, desc))
        return false;
    Net::unpackOptions(desc, out);
    return true;
}
void LobbySteam::sessionStart() {
    if (m_peer)
        m_peer->SessionStart();
}
bool LobbySteam::sessionUpdate(std::uint64_t id) {
    return m_peer && m_peer->SessionUpdate(id);
}
void LobbySteam::playerUpdateList() {
    if (m_peer)
        m_peer->PlayerUpdateList();
}
void LobbySteam::playerGetList(std::vector<std::u16string>& out) {
    if (!m_peer)
        return;
    out.clear();
    std::vector<std::string> names;
    m_peer->PlayerGetList(names);
    for (const std::string& name : names)
        out.push_back(Net::lobbyWiden(name));
}
bool LobbySteam::playerGetDesc(const std::u16string& name, LobbyPlayerDesc& out) {
    QuaywellPlayerDesc desc;
    if (!m_peer || !m_peer->PlayerGetDesc(Net::lobbyNarrow(name).c_str(), desc))
        return false;
    out = {Net::lobbyWiden(desc.first), Net::lobbyWiden(desc.second), desc.flags};
    return true;
}
void LobbySteam::playerGetName(std::u16string& out) {
    out = m_peer ? Net::lobbyWiden(m_peer->PlayerGetName()) : unnamedLobbyPlayer();
}
void LobbySteam::playerSetPlaying(bool playing) {
    if (m_peer)
        m_peer->PlayerSetPlaying(playing);
}
void LobbySteam::chatConnect(const std::string& nickname) {
    if (m_peer)
        m_peer->ChatConnect(nickname.c_str());
    m_status = Connected;
}
void LobbySteam::chatDisconnect() {
    if (m_peer)
        m_peer->ChatDisconnect();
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
