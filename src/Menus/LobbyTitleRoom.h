#pragma once

#include "Menus/NetworkScreenParts.h"
#include "Net/Lobby/LobbyNetwork.h"

namespace UI {

/// "LobbyTitleRoom": the chat rooms of a lobby that has them, the players of the joined room and its chat. Joining a
/// room tells the lobby that the player views a room; the title room is joined when the screen shows.
class LobbyTitleRoom final : public NewUIScreen, public LobbyEvent {
public:
    static constexpr std::size_t kMostRooms = 64;

    explicit LobbyTitleRoom(std::string_view name);
    ~LobbyTitleRoom() override;

    void bindElements() override;
    void onShown(bool shown) override;

    void roomAdded(std::uint32_t roomId, std::uint32_t zero) override;
    void joinResult(std::uint32_t kind, bool success) override;
    void playerJoined(const std::u16string& name, bool flag) override { refreshPlayers(); }
    void playerLeft(const std::u16string& name) override { refreshPlayers(); }
    void playerChanged(const std::u16string& name) override { refreshPlayers(); }
    void lobbyChatReceived(int kind, const std::u16string& sender, const std::u16string& text) override;
    void disconnected(const std::u16string& reason) override;

private:
    void refreshPlayers();

    std::vector<std::uint32_t> m_rooms;
    std::vector<std::u16string> m_roomNames;
    std::vector<std::u16string> m_chat;
    RowList m_roomRows;
    RowList m_playerRows;
    RowList m_chatRows;
};

}  // namespace UI
