/*
 * Lists the games of the local network and announces a hosted one. A search runs from construction
 * on; think() compares its result count with the stored list and queues messages for new entries,
 * which pollMessage() hands out. A session's id is its position in that list, so ids hold only
 * until the list is cleared. Joining or hosting ends the search, and sessionGetList() starts a
 * fresh one.
 */
#include "Net/Lobby/LobbyLAN.h"

#include "Net/LobbyClient.h"
#include "Net/Session/LanGameInfo.h"
#include "Net/Session/Session.h"
#include "Net/Session/SessionConnector.h"

#include <algorithm>

namespace {

// Digits and the minus sign are ASCII, so widening character by character gives valid UTF-16.
std::u16string decimal(int value) {
    const std::string text = std::to_string(value);
    return std::u16string(text.begin(), text.end());
}

// Keeps the low eight bits only: 300 becomes 44 and -1 becomes 255.
std::uint8_t lowByte(const LobbyOptions& options, std::string_view key) {
    int value = 0;
    options.getInt(key, value);
    return std::uint8_t(value & 0xFF);
}

}  // namespace

LobbyLAN::LobbyLAN() : m_enumerator(Net::makeLocalNetworkEnumerator(Net::sessionApplicationGuid())) {}

LobbyLAN::~LobbyLAN() = default;

std::u16string LobbyLAN::versionText(std::uint8_t major, std::uint8_t minor) {
    return decimal(major) + u"." + decimal(minor);
}

// Without an enumerator think() returns at once. Messages already queued stay, and may name
// positions that are no longer in the list.
void LobbyLAN::stopSearch() {
    m_enumerator.reset();
    m_sessions.clear();
}

void LobbyLAN::think() {
    if (!m_enumerator)
        return;
    const std::size_t oldCount = m_sessions.size();
    const std::size_t count = m_enumerator->getCount();
    if (count == oldCount)
        return;
    m_enumerator->copyResults(m_sessions);
    // With two sessions known and a third found, only index 2 is announced, first as added and
    // then as changed.
    for (std::size_t index = oldCount; index < m_sessions.size(); ++index) {
        for (const auto type : {LobbyMessage::SessionAdded, LobbyMessage::SessionChanged}) {
            LobbyMessage message{type, {}};
            Net::putU32(message.payload, std::uint32_t(index));
            Net::queueLobbyMessage(m_queue, std::move(message));
        }
    }
}

bool LobbyLAN::pollMessage(LobbyMessage& out) {
    return Net::popLobbyMessage(m_queue, out);
}

void LobbyLAN::sessionGetList() {
    // An empty list sets the old count back to zero, so think() announces everything the new
    // search finds, from index 0.
    m_sessions.clear();
    m_enumerator.reset();  // the old search goes before the new one takes its port
    m_enumerator = Net::makeLocalNetworkEnumerator(Net::sessionApplicationGuid());
}

void LobbyLAN::sessionGetListStop() {
    stopSearch();
}

void LobbyLAN::sessionJoin(const std::u16string&) {
    stopSearch();
}

// The search ends even when there is no session to announce.
void LobbyLAN::sessionHost(const LobbyOptions& options, Net::Session* session) {
    stopSearch();
    sessionChangeSettings(options, session);
}

void LobbyLAN::sessionChangeSettings(const LobbyOptions& options, Net::Session* session) {
    if (session == nullptr)
        return;
    Net::LanGameInfo info;
    if (const std::u16string* map = options.getString("map"))
        info.map = *map;
    if (const std::u16string* mode = options.getString("gamemode"))
        info.mode = *mode;
    info.currentPlayers = lowByte(options, "numplayers");
    info.maxPlayers = lowByte(options, "maxplayers");
    // The data is set before answering is switched on, so that the first answer already carries
    // it.
    session->setEnumResponseData(info.write());
    session->setAnswerEnumeration(true);
}

bool LobbyLAN::sessionGetDesc(std::uint64_t id, LobbyOptions& out) {
    // Turns away ids past the end, such as those in messages left over from an earlier search.
    if (id >> 32 != 0 || id >= m_sessions.size())
        return false;
    const Net::LanSessionEntry& entry = m_sessions[std::size_t(id)];
    std::u16string host;
    std::uint16_t port = 0;
    // An entry whose address cannot be read is still described, with a placeholder host and port
    // 0.
    if (!Net::readHostAndPort(entry.hostAddress, host, port)) {
        host = u"Unknown";
        port = 0;
    }
    out.clear();
    out.setString("url", host);
    out.setInt("port", port);
    out.setString("name", entry.name);
    out.setInt("password", entry.passwordRequired ? 1 : 0);
    // The counts are unsigned; capping them at the largest int keeps huge values from turning
    // negative.
    out.setInt("numplayers", int(std::min<std::uint32_t>(entry.currentPlayers, 0x7FFFFFFF)));
    out.setInt("maxplayers", int(std::min<std::uint32_t>(entry.maxPlayers, 0x7FFFFFFF)));
    out.setInt("ping", int(std::min<std::uint32_t>(entry.ping, 0x7FFFFFFF)));
    out.setInt("id", int(id));
    // The host's own data comes second, under the same keys for the player counts. Map, mode and
    // version are set only when it can be read.
    if (const std::optional<Net::LanGameInfo> info = Net::LanGameInfo::read(entry.responseData)) {
        out.setString("map", info->map);
        out.setString("gamemode", info->mode);
        out.setInt("numplayers", info->currentPlayers);
        out.setInt("maxplayers", info->maxPlayers);
        out.setString("version", versionText(info->versionMajor, info->versionMinor));
    }
    return true;
}

void LobbyLAN::playerGetName(std::u16string& out) {
    const LobbyClient* client = LobbyClient::current();
    // Without a client or a chat name the result is empty, never the old content of `out`.
    out = client ? client->profileChatName().value_or(u"") : u"";
}
