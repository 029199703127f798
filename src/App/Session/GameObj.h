#pragma once

#include "Sim/GameHost.h"
#include "Sim/Save/Saveable.h"
#include "Sim/Task/Task.h"
#include "Util/StatMonitor.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CpuPlayer;
class INetwork;
class LuaLibrary;
class Order;
class SimProxy;

namespace Net {
class Session;
}

/// The running game. On every tick it lets the computer players think, runs as many frames as the game's speed and the
/// network allow, and notices when the game is over. Every order of every player comes in through submitOrder().
///
/// It exists from before the first of the game's modules (GameModules.cpp) starts until the last has stopped, and is
/// the game's host for as long.
class GameObj final : public Task, public Saveable, public GameHost {
public:
    /// Null outside a game.
    static GameObj* i();
    static bool exists() { return i() != nullptr; }

    // The application calls these between two frames. A start or a load that fails leaves no module running.

    static void prepareCampaignMission();
    /// A new game, as the game settings describe it.
    static bool start();
    /// Both return what went wrong, or throw SaveError.
    static std::optional<std::string> loadFromSave(SaveGameData& data);
    static std::optional<std::string> saveModules(SaveGameData& data, SaveMode mode);
    static void end();

    GameObj();
    ~GameObj() override;

    int execute(float period) override;

    /// Without `force` the order is dropped during a playback, where only the recording gives orders.
    void submitOrder(std::unique_ptr<Order> order, bool force = false) override;
    void sendAllianceOrder(AllianceOrderKind kind, int player, int otherPlayer) override;
    void sendAllianceTransferOrder(int player, int otherPlayer, int amount, const SquadronList* squadrons) override;

    void setGameOverResult(bool won) override;
    /// Won if the local player is still alive.
    void declareGameOver() override;
    /// Leaves a campaign mission that has been decided.
    /// Also stops drawing the main screen: the mission's last picture stays until the game is left.
    void requestEnd() override;
    void quit();
    /// Leaves the game as lost at the next tick; the front end then shows `reason`.
    void endAsLost(const std::u16string& reason);
    bool isGameOver() const { return m_state != State::Playing; }
    /// Unlike isGameOver(), this stays false for a game that is only left.
    bool wasDecided() const { return m_decided; }
    bool isInGameOverMenu() const { return m_state == State::GameOverMenu; }
    /// Whether the next tick will not play on.
    bool isEnding() const;
    /// While off, a game that has been decided plays on.
    void setWinLoseEnabled(bool enabled) override { m_winLoseEnabled = enabled; }
    bool isWinLoseEnabled() const { return m_winLoseEnabled; }

    static void setProfiling(bool on);
    StatMonitor& getStatMonitor() override { return m_statMonitor; }
    GameStats* getStats() override;
    /// Simulation frames per second of real time, over the last few.
    float getUpdatesPerSecond() const { return m_updatesPerSecond; }

    /// The local player's queries as the application's scripts see them; null until the game's tasks start.
    const LuaLibrary* getSideFunctions() const { return m_simProxyBinder.get(); }
    /// Whether the game is played over a network.
    bool hasSession() const override { return m_session != nullptr; }
    /// The machines of other players that lag at present, as of the last tick.
    const std::vector<int>& getLaggingMachines() const { return m_laggingMachines; }
    void dropPlayer(int machineId);
    void onLocalMachineDropped() override;
    void showChatMessage(const ChatMessage& message) override;

    /// Null unless this machine runs a computer player for that player.
    CpuPlayer* findCpuPlayer(int playerIndex) const override;
    /// Takes the place of one of this machine's computer players; in a playback, looks through any player's eyes.
    void switchLocalPlayer(int playerIndex) override;
    void giveLocalPlayerToCpu() override;
    /// Takes over the computer players of a host that has left.
    void adoptComputerPlayers();

    // Hooks of the game module "AIInit".
    static void createCpuPlayers();
    static void shutdownCpuPlayers();
    static bool saveCpuPlayers(SaveGameData& data, SaveMode mode);
    static bool loadCpuPlayers(SaveGameData& data);

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

private:
    enum class State : std::int32_t {  // saved by value
        Playing = 0,
        Decided = 1,
        AwaitingCampaign = 2,
        EndRequested = 3,
        GameOverMenu = 4,
        Ended = 5,
        ShuttingDown = 6,
    };

    void enterPlay();
    /// A game saved after it was decided is loaded as decided, and ends as it would have.
    void resumeSavedEnd(State saved);
    void createNetwork();
    void noticeLaggingMachines();
    void decide(bool won);
    void startTasks();

    void play();
    /// The mission's keys pressed while the game's time stands still, or as it came to a stop, wait for a step that
    /// does not come: they are answered now. A replay reads them from the recording, which holds their step and not
    /// their tick, so it answers all of them in the first tick that the time stands still.
    void answerWaitingKeys();
    void noticeLocalDefeat();
    /// While the question whether to watch on after the fleet's loss is open, a result already decided waits.
    bool isAskingWatchOn() const;
    void runFrame();
    void announceLocalOrders();
    void measureUpdateRate();
    void handleDecision();
    void announceResult() const;
    /// Whether the result stays on the screen until a person goes on, rather than the game ending at once.
    bool personWaitsOnResult() const;
    void leave();

    /// Unless this machine runs one for that player already.
    void addCpuPlayer(int playerIndex, std::string_view script);
    bool swapWithCpuPlayer(int playerIndex);

    State m_state = State::Playing;
    bool m_winLoseEnabled = true;
    bool m_decided = false;
    bool m_decidedInStep = false;  // by the game's rules, so on every machine at the same frame; not by a person here
    bool m_won = false;
    bool m_abort = false;
    bool m_dropped = false;
    bool m_networkFailed = false;
    bool m_localDefeatHandled = false;
    bool m_askingWatchOn = false;

    std::vector<std::unique_ptr<CpuPlayer>> m_cpuPlayers;
    StatMonitor m_statMonitor{"GAME", 0.5f, 0.8f, 0.3f, 0.15f};
    std::unique_ptr<SimProxy> m_simProxy;          // the local player's queries,
    std::unique_ptr<LuaLibrary> m_simProxyBinder;  // as the application's scripts see them
    std::unique_ptr<Net::Session> m_session;       // before the network, which borrows it
    std::unique_ptr<INetwork> m_network;
    std::vector<int> m_laggingMachines;

    std::array<std::uint32_t, 8> m_tickSamples{};  // when the latest frames ended, in milliseconds
    float m_updatesPerSecond = 0.0f;
};
