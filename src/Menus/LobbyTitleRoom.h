#pragma once

#include "Menus/LobbyChatScreen.h"

namespace UI {

/// "LobbyTitleRoom": the chat rooms of a lobby that has them, the players of the joined room and its chat. Joining a
/// room tells the lobby that the player views a room; the title room is joined when the screen shows.
class LobbyTitleRoom final : public LobbyChatScreen {
public:
    static constexpr std::size_t kMostRooms = 64;

    explicit LobbyTitleRoom(std::string_view name);
    ~LobbyTitleRoom() override;

    void bindElements() override;

    void roomAdded(std::uint32_t roomId, std::uint32_t zero) override;
    void joinResult(std::uint32_t kind, bool success) override;

private:
    void shownWith(LobbyClient& client) override;

    std::vector<std::uint32_t> m_rooms;
    std::vector<std::u16string> m_roomNames;
    RowList m_roomRows;
};

}  // namespace UI
