#pragma once

#include "Menus/GameSetupModel.h"
#include "Net/Lobby/LobbyNetwork.h"
#include "Net/Staging/StagingArea.h"
#include "Sim/Task/Task.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class GameSettings;
class LobbyClient;

namespace Net {
class Session;
}

namespace UI {

/// The session side of the game-setup screen: it owns the staging area of a game between machines, turns its bytes
/// into the game's settings and back, publishes a hosted game in the lobby, shows the players' chat and starts the
/// game with everyone. It runs as a task of the front end for as long as the game is being set up.
class NetworkGameSetup final : public Task, public StagingArea::ICallbacks, public LobbyEvent {
public:
    static constexpr float kPeriod = 0.05f;
    static constexpr int kTextHostMigrated = 1208;
    static constexpr int kTextHostGone = 1212;
    static constexpr int kTextDropped = 1211;
    static constexpr int kTextFull = 1204;
    static constexpr std::size_t kMostChatLines = 100;
    /// How the machines met, as the game's settings keep it for the statistics after the game (the host's choice
    /// goes to all): by a typed address, in the local network's lobby or in the online lobby.
    enum class MultiplayerType : int { Direct = 1, LocalNetwork = 2, OnlineLobby = 3 };
    static MultiplayerType multiplayerTypeOf(const LobbyClient* client);

    /// The one being set up; null when none.
    static NetworkGameSetup* current();
    /// Takes the session of a game that this machine hosts or has joined, and opens the game setup over it.
    static void open(std::unique_ptr<Net::Session> session);
    /// Ends the game being set up, and its session, at the task's next turn; the screens are the caller's.
    static void close();
    /// What the player's Back does: the set-up and its session go, the others see this machine's slot freed, and the
    /// screen that led here shows again (the main menu when none did), with `reason` in the message dialog if any.
    static void leave(std::u16string_view reason = {});

    explicit NetworkGameSetup(std::unique_ptr<Net::Session> session);
    ~NetworkGameSetup() override;

    int execute(float period) override;

    bool isHost() const;
    StagingArea& staging() { return *m_staging; }
    /// Chat from this machine to every other.
    void sendChat(const std::u16string& text);
    /// The last lines of the chat, at most kMostChatLines of them.
    const std::vector<std::u16string>& chatLines() const { return m_chat; }
    /// Every line said since the set-up opened, those that have given way to newer ones too.
    std::size_t chatLinesSaid() const { return m_chatSaid; }
    /// The host publishes the game anew after every change of its options or slots.
    void publish();

    // The staging area's callbacks.
    void initHostOptions(StagingOptions& options) override;
    bool assignSlot(StagingSlot& slot) override;
    void slotVacated(int slot) override;
    void slotChanged(const StagingSlot& slot, const std::u16string& playerName, bool isLocal, bool isHost) override;
    void optionsChanged(const StagingOptions& options) override;
    void gameStarting() override;
    void chatReceived(int slot, const std::u16string& text) override;
    void hostMigrated() override;

    // The lobby's events while the game is set up.
    void disconnected(const std::u16string& reason) override;

    /// The names of the slots' players, "" for a slot without one.
    const std::array<std::u16string, StagingArea::kSlots>& slotNames() const { return m_names; }
    /// Why the settings of the start were refused; empty while none was.
    const std::string& startError() const { return m_startError; }
    /// What the game-setup screen shows and edits.
    const std::shared_ptr<GameSetupModel>& model() const { return m_model; }
    /// The host's start: the model's settings go to every machine with the start.
    void start();

private:
    void addChatLine(std::u16string line);
    /// The host's model as the staging area's bytes; each machine's slot keeps its machine.
    void hostBytes(StagingOptions& options, std::array<StagingSlot, StagingArea::kSlots>& slots) const;
    void pushHostSettings();
    void onModelChanged(GameSetupModel::Source source);
    /// A client shows the host's rules, level, options and the kinds of its places.
    void mirrorHostOptions(const StagingOptions& options);
    /// Whether a slot is a person's on another machine, who describes it.
    bool heldByOtherMachine(int index) const;
    /// The slot of this machine's player; -1 before the host has given one.
    int localSlot() const;
    /// A slot of the model as the staging area carries it.
    StagingSlot recordOf(int index) const;
    /// The host edits its own slot and the computers' and open ones; a client its own slot alone.
    void showEditableSlots();
    /// When the host has left and this machine hosts now, the game's settings and its start become its own.
    void takeOverHosting();
    void traceSettings(const GameSettings& settings);
    /// A machine whose host left it alone, or sent it away, has no game to set up any more.
    bool leftAlone() const;

    std::shared_ptr<GameSetupModel> m_model;
    std::uint32_t m_localMachine = 0;
    bool m_hosting = false;
    bool m_hostGone = false;                 ///< the host left, and nobody else is in the game
    std::string m_cameFrom = "NewMainMenu";  ///< the screen that Back returns to
    std::unique_ptr<StagingArea> m_staging;
    std::array<std::u16string, StagingArea::kSlots> m_names;
    std::vector<std::u16string> m_chat;
    std::size_t m_chatSaid = 0;
    bool m_announced = false;
    std::string m_startError;
};

}  // namespace UI
