#pragma once

#include "Util/ServiceDesc.h"

#include <cstdint>
#include <string>
#include <vector>

// The room-based lobby service layer. No such service exists here: a peer answers every question as a service that
// nobody runs would (no games, rooms or players), and a chat connection fails at the next Think with a connect event
// whose success is 0. Events are raised on the main thread, inside the peer's calls.

/// A hosted game as this service carries it.
class TavernetSessionDesc : public ServiceSessionDesc {};
/// A player as this service describes one.
struct TavernetPlayerDesc : ServicePlayerDesc {};

struct TavernetRoomDesc {
    std::string name;
    std::uint32_t values[5]{};
};

/// What the service tells the game. Texts are UTF-8.
class GSEvent {
public:
    virtual ~GSEvent() = default;
    virtual void SessionFound(std::uint32_t id) = 0;
    virtual void SessionChanged(std::uint32_t id) = 0;
    virtual void SessionRemoved(std::uint32_t id) = 0;
    virtual void RoomFound(std::uint32_t index, std::uint32_t roomId) = 0;
    virtual void PlayerJoined(const char* name, std::uint8_t flag) = 0;
    virtual void PlayerLeft(const char* name) = 0;
    virtual void PlayerChanged(const char* name) = 0;
    virtual void Connected(std::uint8_t success, std::uint8_t flags) = 0;
    virtual void ChatMessage(int chatType, const char* sender, const char* text) = 0;
    virtual void JoinResult(int kind, std::uint32_t id, std::uint8_t success) = 0;
    virtual void Disconnected(const char* reason) = 0;
};

class GSPeer {
public:
    /// False: no service answers. The sink is kept, for the failures it is told of.
    bool Initialize(const char* first, const char* second, GSEvent* sink);
    /// Raises what the last calls have led to.
    void Think();

    void SessionGetList() {}
    void SessionGetListStop() {}
    void SessionJoin(const char* name) {}
    void SessionHost(const TavernetSessionDesc& desc) {}
    void SessionCancel() {}
    void SessionChangeSettings(const TavernetSessionDesc& desc) {}
    bool SessionGetDesc(std::uint64_t id, TavernetSessionDesc& desc) { return false; }
    void SessionStart() {}
    bool SessionUpdate(std::uint64_t id) { return false; }
    void RoomGetList() {}
    bool RoomGetDesc(std::uint32_t id, TavernetRoomDesc& desc) { return false; }
    bool RoomJoinTitle() { return false; }
    bool RoomJoin(std::uint32_t index) { return false; }
    bool RoomLeave() { return false; }
    bool RoomLeaveTitle() { return false; }
    void PlayerUpdateList() {}
    void PlayerGetList(std::vector<std::string>& names) { names.clear(); }
    bool PlayerGetDesc(const char* name, TavernetPlayerDesc& desc) { return false; }
    std::string PlayerGetName() const { return {}; }
    void PlayerSetPlaying(bool playing) {}
    /// 0 the lobby, 1 a chat room, 2 a game.
    void PlayerSetViewingRoom(int roomType) {}
    /// Fails at the next Think.
    void ChatConnect(const char* nickname) { m_connectPending = true; }
    void ChatDisconnect() { m_connectPending = false; }
    void ChatMessage(int chatType, const char* target, const char* text) {}

private:
    GSEvent* m_sink = nullptr;
    bool m_connectPending = false;
};
