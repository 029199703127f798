#pragma once

#include "Net/Lobby/LobbyNetwork.h"
#include "Net/Session/SessionEnumerator.h"

#include <deque>
#include <memory>
#include <vector>

/// The lobby of games on the local network: no server, rooms, players or chat. It lists the games that answer a
/// search of the local network, and advertises the game this machine hosts by having its session answer searches
/// with the 196-byte game-info block (Net/Session/LanGameInfo.h). Entries only join the list, so an index keeps
/// naming one host for as long as the search runs.
class LobbyLAN final : public LobbyNetwork {
public:
    /// Starts a search at once; without a network the lobby lives without one.
    LobbyLAN();
    ~LobbyLAN() override;

    /// Copies the search's list when it has grown, and queues "session added" and "session changed" for each new
    /// index, in order.
    void think() override;
    bool pollMessage(LobbyMessage& out) override;
    void sessionGetList() override;
    void sessionGetListStop() override;
    void sessionJoin(const std::u16string& name) override;
    void sessionHost(const LobbyOptions& options, Net::Session* session) override;
    void sessionCancel() override {}
    /// The options as the game-info block, which the session answers every search with from now on.
    void sessionChangeSettings(const LobbyOptions& options, Net::Session* session) override;
    /// The listing of index `id`: its address, name, counts and ping, and what its game-info block tells.
    bool sessionGetDesc(std::uint64_t id, LobbyOptions& out) override;
    void sessionStart() override {}
    bool advertisesNewSessions() override { return false; }
    bool sessionUpdate(std::uint64_t id) override { return false; }
    void roomGetList() override {}
    bool roomGetDesc(std::uint32_t id, LobbyRoomDesc& out) override { return false; }
    bool roomJoinTitle() override { return false; }
    bool roomJoin(std::uint32_t index) override { return false; }
    bool roomLeave() override { return false; }
    bool roomLeaveTitle() override { return false; }
    void playerUpdateList() override {}
    void playerGetList(std::vector<std::u16string>& out) override {}
    bool playerGetDesc(const std::u16string& name, LobbyPlayerDesc& out) override { return false; }
    /// The profile's chat name.
    void playerGetName(std::u16string& out) override;
    void playerSetViewingRoom(int view) override {}
    void playerSetPlaying(bool playing) override {}
    /// Never connected, so the screens hide their chat.
    int getStatus() override { return NotConnected; }
    void chatConnect(const std::string& nickname) override {}
    void chatDisconnect() override {}
    void chatMessage(int kind, const std::u16string& target, const std::u16string& text) override {}
    std::uint64_t getLobbyID() override { return 0; }

    /// The "version" text of a listed game, from the block's two bytes.
    static std::u16string versionText(std::uint8_t major, std::uint8_t minor);

private:
    void stopSearch();

    std::deque<LobbyMessage> m_queue;
    std::unique_ptr<Net::SessionEnumerator> m_enumerator;
    std::vector<Net::LanSessionEntry> m_sessions;
};
