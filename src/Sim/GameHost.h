// What the simulation and the code that commands it ask of the running game.
#pragma once

#include <cstdint>
#include <memory>

class CpuPlayer;
struct GameStats;
class Order;
class SquadronList;
class StatMonitor;
struct ChatMessage;
enum class AllianceOrderKind : std::int32_t;

/// The running game as the floors below it see it: the one door through which the simulation, the orders, the scripts
/// and the computer players reach the session, which sits above them all. The session registers itself for as long
/// as it exists; outside a game there is no host and i() is null, so a caller that can run outside one checks.
///
/// Two kinds of call meet here, and each says which it is:
/// - Lockstep calls come from inside the step (a mission script, an executed order) and so happen on every machine at
///   the same frame with the same arguments. They change the state of the session only, never the simulation, so the
///   step goes on as if they had not been made; the session acts on them between steps.
/// - Local calls come from this machine alone (its interface, its computer players, its view). Their results may
///   differ between machines, so nothing that the step computes may depend on them.
class GameHost {
public:
    /// Null outside a game.
    static GameHost* i() { return s_host; }

    // Orders. A call never executes an order: each is sent to every machine and executed by all of them in the frame
    // that the network chooses, so these may be called at any time of a game, from within the step too. While a
    // recording plays only forced orders are sent, since the recording gives the others.

    /// Local. Sends an order of this machine's; without `force`, not during a playback. The one exception to the
    /// rule above: outside a network game, an unpause is executed at once, as nobody else could.
    virtual void submitOrder(std::unique_ptr<Order> order, bool force = false) = 0;
    /// Local. The local player offers or breaks an alliance with another player.
    virtual void sendAllianceOrder(AllianceOrderKind kind, int player, int otherPlayer) = 0;
    /// Local. The local player gives another player resources, or the squadrons in the list when there is one.
    virtual void sendAllianceTransferOrder(int player, int otherPlayer, int amount, const SquadronList* squadrons) = 0;

    // The end of the game

    /// Lockstep. Decides the game for the local player; the session ends it after the step, unless winning and losing
    /// are switched off. The last call of a step counts.
    virtual void setGameOverResult(bool won) = 0;
    /// Lockstep. Decides the game: won if the local player is still alive.
    virtual void declareGameOver() = 0;
    /// Lockstep. While off, a game that has been decided plays on.
    virtual void setWinLoseEnabled(bool enabled) = 0;
    /// Lockstep. Leaves a campaign mission that has been decided, after the step.
    virtual void requestEnd() = 0;

    // Machines and players

    /// Lockstep. Whether the game is played over a network; the same on every machine for the whole game.
    virtual bool hasSession() const = 0;
    /// Lockstep, on the one machine that the peers have dropped: the session tells the player and goes on alone.
    virtual void onLocalMachineDropped() = 0;
    /// Lockstep. Shows a line of chat that an executed order carries. The simulation does not keep it.
    virtual void showChatMessage(const ChatMessage& message) = 0;
    /// Local. Null unless this machine runs a computer player for that player.
    virtual CpuPlayer* findCpuPlayer(int playerIndex) const = 0;
    /// Local. Takes the place of one of this machine's computer players; in a playback, looks through any player's
    /// eyes. The simulation must not depend on who the local player is.
    virtual void switchLocalPlayer(int playerIndex) = 0;
    /// Local. A computer player of this machine takes over the local player.
    virtual void giveLocalPlayerToCpu() = 0;

    /// Lockstep. Every player's statistics of this game, which every machine keeps alike; null when none are kept.
    virtual GameStats* getStats() = 0;

    /// Local. The monitor on which the step times its stages, and which it advances once a step.
    virtual StatMonitor& getStatMonitor() = 0;

protected:
    GameHost() = default;
    ~GameHost() = default;
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    /// The session registers itself when it is made and withdraws when it goes; there is at most one.
    static void attach(GameHost& host);
    static void detach(GameHost& host);

private:
    static inline GameHost* s_host = nullptr;
};
