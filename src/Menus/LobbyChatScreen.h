#pragma once

#include "Menus/NetworkScreenParts.h"
#include "Net/Lobby/LobbyNetwork.h"

#include <string>
#include <vector>

class LobbyClient;

namespace UI {

/// What the screens of a lobby share: while one shows it hears the lobby's events, lists the lobby's players
/// ("lstPlayers") and keeps its chat ("lstChat", typed in "txtChat" and sent by "btnSend"); when the lobby's
/// connection goes, it tells the player why and leaves the lobby for the connection-type screen.
class LobbyChatScreen : public NewUIScreen, public LobbyEvent {
public:
    static constexpr std::size_t kMostChatLines = 100;

    explicit LobbyChatScreen(std::string_view name);
    ~LobbyChatScreen() override;

    void bindElements() override;
    void onShown(bool shown) override;

    void playerJoined(const std::u16string& name, bool flag) override { refreshPlayers(); }
    void playerLeft(const std::u16string& name) override { refreshPlayers(); }
    void playerChanged(const std::u16string& name) override { refreshPlayers(); }
    void lobbyChatReceived(int kind, const std::u16string& sender, const std::u16string& text) override;
    void disconnected(const std::u16string& reason) override;

    const std::vector<std::u16string>& chatLines() const { return m_chat; }

protected:
    /// The screen has just come up and listens to the lobby: it asks what it shows.
    virtual void shownWith(LobbyClient& client) = 0;
    /// Away from the lobby, back to the connection type.
    virtual void leaveLobby();
    void refreshPlayers();

private:
    void sendChat();

    RowList m_playerRows;
    RowList m_chatRows;
    std::vector<std::u16string> m_chat;
};

}  // namespace UI
