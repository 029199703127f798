#pragma once

#include "Net/Lobby/LobbyNetwork.h"
#include "Quaywell/SteamPeer.h"

#include <memory>

/// The lobby over the matchmaking lobbies of the Quaywell service. It queues nothing: the service's events reach the
/// lobby client at once, through the dispatch. It has no rooms; chat goes to every member of the joined lobby.
class LobbySteam final : public LobbyNetwork {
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
    void sessionGetList() override;
    void sessionGetListStop() override;
    void sessionJoin(const std::u16string& name) override;
    void sessionHost(const LobbyOptions& options, Net::Session* session) override;
    void sessionCancel() override;
    void sessionChangeSettings(const LobbyOptions& options, Net::Session* session) override;
    bool sessionGetDesc(std::uint64_t id, LobbyOptions& out) override;
    void sessionStart() override;
    bool advertisesNewSessions() override { return false; }
    bool sessionUpdate(std::uint64_t id) override;
    void roomGetList() override {}
    bool roomGetDesc(std::uint32_t id, LobbyRoomDesc& out) override { return false; }
    bool roomJoinTitle() override { return false; }
    bool roomJoin(std::uint32_t index) override { return false; }
    bool roomLeave() override { return true; }
    bool roomLeaveTitle() override { return false; }
    void playerUpdateList() override;
    void playerGetList(std::vector<std::u16string>& out) override;
    bool playerGetDesc(const std::u16string& name, LobbyPlayerDesc& out) override;
    /// Without a peer, the localised text 2564.
    void playerGetName(std::u16string& out) override;
    void playerSetViewingRoom(int view) override {}
    void playerSetPlaying(bool playing) override;
    /// NotConnected until chatConnect, Connected after it, peer or not.
    int getStatus() override { return m_status; }
    void chatConnect(const std::string& nickname) override;
    void chatDisconnect() override;
    /// To the whole lobby, with its terminating zero; kind and target play no part.
    void chatMessage(int kind, const std::u16string& target, const std::u16string& text) override;
    std::uint64_t getLobbyID() override;

private:
    std::unique_ptr<Dispatch> m_dispatch;
    std::unique_ptr<SteamPeer> m_peer;
    int m_status = NotConnected;
};

/// The localised name of a player that the service cannot name.
std::u16string unnamedLobbyPlayer();
