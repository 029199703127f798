#pragma once

#include "Menus/NetworkScreenParts.h"
#include "Net/Lobby/LobbyNetwork.h"

namespace UI {

/// "ConnectionTypeScreen": how the player meets the others. Its list offers the local network, a direct connection
/// and the online lobby, in that order; continuing makes the lobby of the choice (none for a direct connection) and
/// opens the screen that goes with it. It listens to the lobby it made until that screen takes over, and drops the
/// lobby when the lobby fails to connect or loses its connection.
class ConnectionTypeScreen final : public NewUIScreen, public LobbyEvent {
public:
    enum ConnectionType : int { LocalNetwork = 0, Direct = 1, Online = 2 };
    static constexpr int kTextNoChatName = 1230;
    static constexpr int kTextNoOnlineService = 1231;
    static constexpr int kTextLobbyLost = 1232;

    explicit ConnectionTypeScreen(std::string_view name);
    ~ConnectionTypeScreen() override;

    void bindElements() override;
    void onShown(bool shown) override;

    /// The continue action for a connection type.
    void chooseConnectionType(int type);

    void connectResult(bool success, std::uint32_t flags) override;
    void disconnected(const std::u16string& reason) override;

private:
    void dropLobby(std::u16string_view message);

    RowList m_types;
};

}  // namespace UI
