#pragma once

#include "Net/Lobby/LobbyOverPeer.h"
#include "Tavernet/GSPeer.h"

#include <deque>
#include <memory>

/// The lobby over the room-based Tavernet service: game lists, chat rooms with a title room, player lists and chat.
/// The service raises its events inside the peer's calls; the dispatch turns each into a queued lobby message.
class LobbyGamespy final : public LobbyOverPeer<GSPeer, TavernetSessionDesc, TavernetPlayerDesc> {
public:
    class Dispatch final : public GSEvent {
    public:
        explicit Dispatch(LobbyGamespy& lobby) : m_lobby(lobby) {}

        void SessionFound(std::uint32_t id) override;
        void SessionChanged(std::uint32_t id) override;
        void SessionRemoved(std::uint32_t id) override;
        void RoomFound(std::uint32_t index, std::uint32_t roomId) override;
        void PlayerJoined(const char* name, std::uint8_t flag) override;
        void PlayerLeft(const char* name) override;
        void PlayerChanged(const char* name) override;
        /// Also sets the lobby's status: connected on success, else not.
        void Connected(std::uint8_t success, std::uint8_t flags) override;
        void ChatMessage(int chatType, const char* sender, const char* text) override;
        void JoinResult(int kind, std::uint32_t id, std::uint8_t success) override;
        void Disconnected(const char* reason) override;

        bool pop(LobbyMessage& out);

    private:
        void queue(std::uint32_t type, std::vector<std::uint8_t> payload);

        LobbyGamespy& m_lobby;
        std::deque<LobbyMessage> m_queue;
    };

    /// The two texts name the game to the service.
    LobbyGamespy(const std::string& firstIdentity, const std::string& secondIdentity);
    ~LobbyGamespy() override;

    void think() override;
    bool pollMessage(LobbyMessage& out) override;
    void roomGetList() override;
    bool roomGetDesc(std::uint32_t id, LobbyRoomDesc& out) override;
    bool roomJoinTitle() override;
    bool roomJoin(std::uint32_t index) override;
    bool roomLeave() override;
    bool roomLeaveTitle() override;
    /// Room type 1 for 1, 2 for 2, 0 for anything else.
    void playerSetViewingRoom(int view) override;
    void chatConnect(const std::string& nickname) override;
    /// Chat type 1 for kinds 1 and 2, else 0.
    void chatMessage(int kind, const std::u16string& target, const std::u16string& text) override;
    std::uint64_t getLobbyID() override { return 0; }

    /// The dispatch, as the service reaches it.
    GSEvent& events() { return *m_dispatch; }

private:
    std::unique_ptr<Dispatch> m_dispatch;
};
