#pragma once

#include "Util/ServiceDesc.h"

#include <cstdint>
#include <string>
#include <vector>

// The matchmaking lobby service layer. No such service exists here: every peer is made, answers each question as a
// service that nobody runs would (no games, no players, no lobby, no name), and raises no events. The game's code
// above it behaves as it would with a service that does not answer.

/// A hosted game as this service carries it.
class QuaywellSessionDesc : public ServiceSessionDesc {};
/// A player as this service describes one.
struct QuaywellPlayerDesc : ServicePlayerDesc {};

/// What the service tells the game, on the main thread.
class SteamEvent {
public:
    virtual ~SteamEvent() = default;
    virtual void SessionUpdated(std::uint32_t idLow, std::uint32_t idHigh) = 0;
    virtual void SessionDataChanged(std::uint32_t idLow, std::uint32_t idHigh) = 0;
    /// Entry type 1 is a line typed by a player.
    virtual void ChatReceived(int entryType, const char* sender, const char* text) = 0;
};

class SteamPeer {
public:
    /// False: no service answers. The sink is kept all the same.
    bool Initialize(const char* first, const char* second, SteamEvent* sink);

    void SessionGetList() {}
    void SessionGetListStop() {}
    void SessionJoin(const char* name) {}
    void SessionHost(const QuaywellSessionDesc& desc) {}
    void SessionCancel() {}
    void SessionChangeSettings(const QuaywellSessionDesc& desc) {}
    bool SessionGetDesc(std::uint64_t id, QuaywellSessionDesc& desc) { return false; }
    void SessionStart() {}
    bool SessionUpdate(std::uint64_t id) { return false; }
    void PlayerUpdateList() {}
    void PlayerGetList(std::vector<std::string>& names) { names.clear(); }
    bool PlayerGetDesc(const char* name, QuaywellPlayerDesc& desc) { return false; }
    std::string PlayerGetName() const { return {}; }
    void PlayerSetPlaying(bool playing) {}
    void ChatConnect(const char* nickname) {}
    void ChatDisconnect() {}
    /// 0: in no lobby.
    std::uint64_t GetLobbyID() const { return 0; }

private:
    SteamEvent* m_sink = nullptr;
};

/// The name under which the service knows the local player; empty when no service answers.
std::string steamPersonaName();
/// Sends `length` bytes of chat to every member of a lobby; false when the lobby is not reachable.
bool sendLobbyChatMsg(std::uint64_t lobbyId, const void* data, int length);
