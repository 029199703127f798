#pragma once

#include "Net/Lobby/LobbyOverPeer.h"
#include "Quaywell/SteamPeer.h"

#include <memory>

/// The lobby over the matchmaking lobbies of the Quaywell service. It queues nothing: the service's events reach the
/// lobby client at once, through the dispatch. It has no rooms; chat goes to every member of the joined lobby.
class LobbySteam final : public LobbyOverPeer<SteamPeer, QuaywellSessionDesc, QuaywellPlayerDesc> {
public:
    /// The service's events, handed on to the started lobby client (which it finds for itself, as the lobby's own
    /// state plays no part).
    class Dispatch final : public SteamEvent {
    public:
        Dispatch() = default;
        void SessionUpdated(std::uint32_t idLow, std::uint32_t idHigh) override;
        void SessionDataChanged(std::uint32_t idLow, std::uint32_t idHigh) override;
        void ChatReceived(int entryType, const char* sender, const char* text) override;
    };

    LobbySteam();
    ~LobbySteam() override;

    void think() override {}
    bool pollMessage(LobbyMessage& out) override { return false; }
    void roomGetList() override {}
    bool roomGetDesc(std::uint32_t id, LobbyRoomDesc& out) override { return false; }
    bool roomJoinTitle() override { return false; }
    bool roomJoin(std::uint32_t index) override { return false; }
    bool roomLeave() override { return true; }
    bool roomLeaveTitle() override { return false; }
    void playerSetViewingRoom(int view) override {}
    /// The status is Connected from here on, peer or not.
    void chatConnect(const std::string& nickname) override;
    /// To the whole lobby, with its terminating zero; kind and target play no part.
    void chatMessage(int kind, const std::u16string& target, const std::u16string& text) override;
    std::uint64_t getLobbyID() override;

private:
    std::unique_ptr<Dispatch> m_dispatch;
};
