#pragma once

#include "Net/Lobby/LobbyNetwork.h"
#include "Sim/Task/Task.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class LobbyClient;

/// Pumps the lobby: every 0.05 s of the non-deterministic list, the lobby thinks and its messages are delivered.
class LobbyTask final : public Task {
public:
    static constexpr float kPeriod = 0.05f;
    int execute(float period) override;

    LobbyClient* m_client = nullptr;  // null while stopped
};

/// The listener while a game runs: a lost lobby connection ends the game.
class InGameDisconnect final : public LobbyEvent {
public:
    explicit InGameDisconnect(LobbyClient& client) : m_client(client) {}
    void disconnected(const std::u16string& reason) override;

private:
    LobbyClient& m_client;
};

/// The one door to whichever lobby is in use. The screens never talk to a lobby: they ask the client, which forwards
/// each request to the lobby (answering neutrally without one), and hear the lobby's messages through the one listener
/// that is registered. At most one lobby exists; the client owns it. Everything runs on the main thread.
class LobbyClient {
public:
    /// What the shell tells the client: the current profile's chat name (nothing without a profile or a name), and
    /// how to end the running game for a lost lobby (false when no game runs).
    struct ShellHooks {
        std::function<std::optional<std::u16string>()> chatName;
        std::function<bool(const std::u16string& reason)> endGameLost;
    };

    LobbyClient();
    ~LobbyClient();
    LobbyClient(const LobbyClient&) = delete;
    LobbyClient& operator=(const LobbyClient&) = delete;

    /// The application's client, the last one made; null when none exists. Lobbies reach it through this.
    static LobbyClient* current();
    void setShellHooks(ShellHooks hooks) { m_hooks = std::move(hooks); }
    std::optional<std::u16string> profileChatName() const;
    /// Ends the running game as lost, to show `reason` in the front end; false when no game runs.
    bool endGameForLostLobby(const std::u16string& reason);

    /// Destroys the current lobby and makes `lobby` (possibly null) current.
    void setLobby(std::unique_ptr<LobbyNetwork> lobby);
    LobbyNetwork* getLobby() const { return m_lobby.get(); }
    LobbyEvent* getInGameListener() const { return m_inGameListener.get(); }
    void setListener(LobbyEvent* listener) { m_listener = listener; }
    LobbyEvent* getListener() const { return m_listener; }
    bool isConnected() const;

    void think();
    /// Delivers every queued message; stops when a listener drops the lobby.
    void pumpMessages();
    void dispatchMessage(const LobbyMessage& message);

    void sessionGetList();
    void sessionGetListStop();
    void sessionJoin(const std::u16string& name);
    void sessionCancel();
    bool sessionGetDesc(std::uint32_t idLow, std::uint32_t idHigh, LobbyOptions& out);
    void sessionStart();
    bool advertisesNewSessions();
    bool sessionUpdate(std::uint32_t idLow, std::uint32_t idHigh);
    void roomGetList();
    bool roomGetDesc(std::uint32_t id, LobbyRoomDesc& out);
    bool roomJoinTitle();
    bool roomJoin(std::uint32_t index);
    bool roomLeave();
    bool roomLeaveTitle();
    void playerUpdateList();
    /// False without a lobby.
    bool playerGetList(std::vector<std::u16string>& out);
    bool playerGetDesc(const std::u16string& name, LobbyPlayerDesc& out);
    void playerGetName(std::u16string& out);
    void playerSetViewingRoom(int view);
    void chatConnect(const std::string& nickname);
    void chatDisconnect();
    void chatMessage(int kind, const std::u16string& target, const std::u16string& text);
    void setPlaying(bool playing);

    /// Keeps the options, then republishes the hosted game.
    void sessionChangeSettings(const LobbyOptions& options, Net::Session* session);
    /// Publishes a hosted game with its name, address, port and whether it asks for a password; nothing when the
    /// session's address or description cannot be read, or there is no lobby. Whether a lobby was given the game.
    bool announceSession(Net::Session* session, const LobbyOptions& options);
    void getGameOptions(LobbyOptions& out) const { out = m_gameOptions; }

    void notifySessionUpdated(std::uint32_t idLow, std::uint32_t idHigh);
    /// Straight to the listener, past the ignore list.
    void notifyChat(int kind, const std::u16string& sender, const std::u16string& text);

    /// -1 before the first successful join.
    std::int32_t getLastJoinedId() const { return m_lastJoinedId < 0 ? -1 : m_lastJoinedId; }
    bool isIgnored(const std::u16string& name) const;
    void setIgnored(const std::u16string& name, bool ignored);

    bool start();
    bool stop();

private:
    LobbyEvent* m_listener = nullptr;
    std::unique_ptr<LobbyNetwork> m_lobby;
    LobbyTask m_task;
    std::vector<std::u16string> m_ignored;
    std::int32_t m_lastJoinedId = -1;
    LobbyOptions m_gameOptions;
    std::unique_ptr<InGameDisconnect> m_inGameListener;
    ShellHooks m_hooks;
};
