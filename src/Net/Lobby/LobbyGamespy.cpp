/*
 * Carries lobby calls to the service's peer and brings its events back as messages. An event packs
 * its arguments into a byte payload and queues it, and pollMessage() later hands the messages out
 * one at a time. The fields of a payload carry no names, so whoever reads a message must take them
 * in the order in which they are put here. Once the peer is gone, calls to it do nothing or return
 * false.
 */
#include "Net/Lobby/LobbyGamespy.h"

#include "Localizer/Localizer.h"

#include <algorithm>
#include <iterator>

namespace {

// A null text from the service becomes an empty one, so the events can pass on their pointers
// unchecked.
std::u16string widened(const char* text) {
    return Net::lobbyWiden(text ? text : "");
}

}  // namespace

void LobbyGamespy::Dispatch::queue(std::uint32_t type, std::vector<std::uint8_t> payload) {
    Net::queueLobbyMessage(m_queue, LobbyMessage{type, std::move(payload)});
}

bool LobbyGamespy::Dispatch::pop(LobbyMessage& out) {
    return Net::popLobbyMessage(m_queue, out);
}

void LobbyGamespy::Dispatch::SessionFound(std::uint32_t id) {
    std::vector<std::uint8_t> payload;
    Net::putU32(payload, id);
    queue(LobbyMessage::SessionAdded, std::move(payload));
}

void LobbyGamespy::Dispatch::SessionChanged(std::uint32_t id) {
    std::vector<std::uint8_t> payload;
    Net::putU32(payload, id);
    queue(LobbyMessage::SessionChanged, std::move(payload));
}

void LobbyGamespy::Dispatch::SessionRemoved(std::uint32_t id) {
    std::vector<std::uint8_t> payload;
    Net::putU32(payload, id);
    queue(LobbyMessage::SessionRemoved, std::move(payload));
}

// The index is dropped: the message names the room by its id alone, which is also what
// roomGetDesc() takes.
void LobbyGamespy::Dispatch::RoomFound(std::uint32_t, std::uint32_t roomId) {
    std::vector<std::uint8_t> payload;
    Net::putU32(payload, roomId);
    queue(LobbyMessage::RoomAdded, std::move(payload));
}

void LobbyGamespy::Dispatch::PlayerJoined(const char* name, std::uint8_t flag) {
    std::vector<std::uint8_t> payload;
    Net::putText(payload, widened(name), true);
    Net::putU8(payload, flag);
    queue(LobbyMessage::PlayerJoined, std::move(payload));
}

void LobbyGamespy::Dispatch::PlayerLeft(const char* name) {
    std::vector<std::uint8_t> payload;
    Net::putText(payload, widened(name), false);
    queue(LobbyMessage::PlayerLeft, std::move(payload));
}

void LobbyGamespy::Dispatch::PlayerChanged(const char* name) {
    std::vector<std::uint8_t> payload;
    Net::putText(payload, widened(name), false);
    queue(LobbyMessage::PlayerChanged, std::move(payload));
}

// The status changes at once, inside the event, while the message waits in the queue; code that
// reads the status can therefore know the result before it has polled the message.
void LobbyGamespy::Dispatch::Connected(std::uint8_t success, std::uint8_t flags) {
    m_lobby.m_status = success ? LobbyNetwork::Connected : LobbyNetwork::NotConnected;
    std::vector<std::uint8_t> payload;
    Net::putU8(payload, success);
    // Only the two lowest flags go on: 0x07 arrives as 3.
    Net::putU32(payload, flags & 0x3u);
    queue(LobbyMessage::ConnectResult, std::move(payload));
}

void LobbyGamespy::Dispatch::ChatMessage(int chatType, const char* sender, const char* text) {
    std::vector<std::uint8_t> payload;
    // Type 1 stays 1 and all others become 0, so the reader has just two cases to handle.
    Net::putU32(payload, chatType == 1 ? 1 : 0);
    Net::putText(payload, widened(sender), true);
    Net::putText(payload, widened(text), true);
    queue(LobbyMessage::ChatMessage, std::move(payload));
}

void LobbyGamespy::Dispatch::JoinResult(int kind, std::uint32_t id, std::uint8_t success) {
    std::vector<std::uint8_t> payload;
    // Kinds 0 to 2 pass unchanged; anything outside, such as 3 or -1, is reported as 0.
    Net::putU32(payload, kind >= 0 && kind <= 2 ? std::uint32_t(kind) : 0);
    Net::putU32(payload, id);
    Net::putU8(payload, success);
    queue(LobbyMessage::JoinResult, std::move(payload));
}

void LobbyGamespy::Dispatch::Disconnected(const char* reason) {
    std::vector<std::uint8_t> payload;
    // The reason is looked up as a text id here, so the message already holds the text to show. A
    // null must be replaced first, because a string_view cannot be built from a null pointer.
    Net::putText(payload, Localizer::ConvertLocIDToLocalized(std::string_view(reason ? reason : "")), false);
    queue(LobbyMessage::Disconnected, std::move(payload));
}

// The dispatch is made in the initializer list because the peer is given its address in the body
// and may raise events from then on.
LobbyGamespy::LobbyGamespy(const std::string& firstIdentity, const std::string& secondIdentity)
    : m_dispatch(std::make_unique<Dispatch>(*this)) {
    m_peer->Initialize(firstIdentity.c_str(), secondIdentity.c_str(), m_dispatch.get());
}

// The peer is inherited, and base members are destroyed after those of this class; without the
// explicit reset it would outlive the dispatch whose address it holds.
LobbyGamespy::~LobbyGamespy() {
    m_peer.reset();  // before the dispatch it reports to
}

void LobbyGamespy::think() {
    if (m_peer)
        m_peer->Think();
}
// Only empties the queue and never calls the peer, so think() has to keep running for new events
// to come in.
bool LobbyGamespy::pollMessage(LobbyMessage& out) {
    return m_dispatch->pop(out);
}
void LobbyGamespy::roomGetList() {
    if (m_peer)
        m_peer->RoomGetList();
}
// On failure `out` is left as it was.
bool LobbyGamespy::roomGetDesc(std::uint32_t id, LobbyRoomDesc& out) {
    TavernetRoomDesc desc;
    if (!m_peer || !m_peer->RoomGetDesc(id, desc))
        return false;
    out.name = Net::lobbyWiden(desc.name);
    // The copy goes by the length of the source array, so the values of LobbyRoomDesc must have
    // room for at least as many.
    std::copy(std::begin(desc.values), std::end(desc.values), std::begin(out.values));
    return true;
}
bool LobbyGamespy::roomJoinTitle() {
    return m_peer && m_peer->RoomJoinTitle();
}
bool LobbyGamespy::roomJoin(std::uint32_t index) {
    return m_peer && m_peer->RoomJoin(index);
}
bool LobbyGamespy::roomLeave() {
    return m_peer && m_peer->RoomLeave();
}
bool LobbyGamespy::roomLeaveTitle() {
    return m_peer && m_peer->RoomLeaveTitle();
}
void LobbyGamespy::playerSetViewingRoom(int view) {
    if (m_peer)
        m_peer->PlayerSetViewingRoom(view == ChatRoom ? 1 : view == Game ? 2 : 0);
}
void LobbyGamespy::chatConnect(const std::string& nickname) {
    if (m_peer)
        m_peer->ChatConnect(nickname.c_str());
}
void LobbyGamespy::chatMessage(int kind, const std::u16string& target, const std::u16string& text) {
    // The narrowed strings are temporaries that live until the call returns; the peer's pointers
    // are good for no longer than that.
    if (m_peer)
        m_peer->ChatMessage(kind == 1 || kind == 2 ? 1 : 0, Net::lobbyNarrow(target).c_str(),
                            Net::lobbyNarrow(text).c_str());
}
