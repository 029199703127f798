#pragma once

#include "Net/Lobby/LobbyOptions.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Net {
class Session;
}

/// What a lobby queues for the lobby client: a type and its payload. Numbers in payloads are little-endian; a text is
/// UTF-16 with its terminating zero, and a length before it counts its bytes, the zero included.
struct LobbyMessage {
    enum Type : std::uint32_t {
        None = 0,
        SessionAdded = 1,    ///< uint32 session id
        SessionRemoved = 2,  ///< uint32 session id
        SessionChanged = 3,  ///< uint32 session id
        PlayerJoined = 4,    ///< uint32 length, name, uint8 flag
        PlayerLeft = 5,      ///< name (the whole payload)
        PlayerChanged = 6,   ///< name (the whole payload)
        ConnectResult = 7,   ///< uint8 success, uint32 flags
        ChatMessage = 8,     ///< uint32 kind, uint32 length, sender, uint32 length, text
        RoomAdded = 9,       ///< uint32 room id
        JoinResult = 10,     ///< uint32 kind, uint32 joined id, uint8 success
        Disconnected = 12,   ///< reason (the whole payload)
    };
    /// The most messages a lobby keeps for the client; past it the oldest go.
    static constexpr std::size_t kMostQueued = 256;
    /// The longest payload a lobby queues, in bytes.
    static constexpr std::size_t kLongestPayload = 8192;

    std::uint32_t type = None;
    std::vector<std::uint8_t> payload;
};

struct LobbyRoomDesc {
    std::u16string name;
    std::uint32_t values[5]{};  // as the service reports them
};

struct LobbyPlayerDesc {
    std::u16string first;
    std::u16string second;
    std::uint32_t flags = 0;  // a nonzero low byte: the player is in a game
};

/// One lobby service: lists hosted games, rooms and players, carries chat, and announces the game this machine hosts.
/// A lobby that lacks a feature does nothing, or answers false.
class LobbyNetwork {
public:
    enum Status : int { Connected = 1, NotConnected = 2 };
    /// The room views of playerSetViewingRoom.
    enum RoomView : int { Lobby = 0, ChatRoom = 1, Game = 2 };

    virtual ~LobbyNetwork() = default;

    virtual void think() = 0;
    /// Pops the oldest message; false, with type 0 and no payload, when there is none.
    virtual bool pollMessage(LobbyMessage& out) = 0;
    virtual void sessionGetList() = 0;
    virtual void sessionGetListStop() = 0;
    virtual void sessionJoin(const std::u16string& name) = 0;
    virtual void sessionHost(const LobbyOptions& options, Net::Session* session) = 0;
    virtual void sessionCancel() = 0;
    virtual void sessionChangeSettings(const LobbyOptions& options, Net::Session* session) = 0;
    virtual bool sessionGetDesc(std::uint64_t id, LobbyOptions& out) = 0;
    virtual void sessionStart() = 0;
    /// Whether a newly hosted session answers searches from the start.
    virtual bool advertisesNewSessions() = 0;
    virtual bool sessionUpdate(std::uint64_t id) = 0;
    virtual void roomGetList() = 0;
    virtual bool roomGetDesc(std::uint32_t id, LobbyRoomDesc& out) = 0;
    virtual bool roomJoinTitle() = 0;
    virtual bool roomJoin(std::uint32_t index) = 0;
    virtual bool roomLeave() = 0;
    virtual bool roomLeaveTitle() = 0;
    virtual void playerUpdateList() = 0;
    virtual void playerGetList(std::vector<std::u16string>& out) = 0;
    virtual bool playerGetDesc(const std::u16string& name, LobbyPlayerDesc& out) = 0;
    virtual void playerGetName(std::u16string& out) = 0;
    virtual void playerSetViewingRoom(int view) = 0;
    virtual void playerSetPlaying(bool playing) = 0;
    virtual int getStatus() = 0;
    virtual void chatConnect(const std::string& nickname) = 0;
    virtual void chatDisconnect() = 0;
    virtual void chatMessage(int kind, const std::u16string& target, const std::u16string& text) = 0;
    /// 0 when the service has none.
    virtual std::uint64_t getLobbyID() = 0;
};

/// What the lobby client tells the screen that listens. Texts are valid during the call only.
class LobbyEvent {
public:
    virtual ~LobbyEvent() = default;

    virtual void playerJoined(const std::u16string& name, bool flag) {}
    virtual void playerLeft(const std::u16string& name) {}
    /// The listener asks playerGetDesc for the details.
    virtual void playerChanged(const std::u16string& name) {}
    virtual void lobbyChatReceived(int kind, const std::u16string& sender, const std::u16string& text) {}
    virtual void connectResult(bool success, std::uint32_t flags) {}
    virtual void sessionAdded(const LobbyOptions& options, std::uint32_t idLow, std::uint32_t idHigh) {}
    virtual void sessionUpdated(const LobbyOptions& options, std::uint32_t idLow, std::uint32_t idHigh) {}
    virtual void sessionRemoved(std::uint32_t idLow, std::uint32_t idHigh) {}
    /// The listener fetches the options again with sessionGetDesc.
    virtual void sessionChanged(std::uint32_t idLow, std::uint32_t idHigh) {}
    virtual void roomAdded(std::uint32_t roomId, std::uint32_t zero) {}
    virtual void joinResult(std::uint32_t kind, bool success) {}
    virtual void disconnected(const std::u16string& reason) {}
};

namespace Net {

/// Appends to a lobby's queue; past LobbyMessage::kMostQueued the oldest message goes, and a payload longer than
/// LobbyMessage::kLongestPayload is refused.
template <class Queue>
void queueLobbyMessage(Queue& queue, LobbyMessage message) {
    if (message.payload.size() > LobbyMessage::kLongestPayload)
        return;
    if (queue.size() >= LobbyMessage::kMostQueued)
        queue.pop_front();
    queue.push_back(std::move(message));
}

/// Takes the oldest message of a lobby's queue; false, and `out` a message of type None, when there is none.
template <class Queue>
bool popLobbyMessage(Queue& queue, LobbyMessage& out) {
    if (queue.empty()) {
        out.type = LobbyMessage::None;
        out.payload.clear();
        return false;
    }
    out = std::move(queue.front());
    queue.pop_front();
    return true;
}

/// The payload writers of lobby messages.
void putU8(std::vector<std::uint8_t>& payload, std::uint8_t value);
void putU32(std::vector<std::uint8_t>& payload, std::uint32_t value);
/// UTF-16 with its terminating zero; with a length first when asked.
void putText(std::vector<std::uint8_t>& payload, std::u16string_view text, bool withLength);

}  // namespace Net
