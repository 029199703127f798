#pragma once

#include "Orvask/MD5Digest.h"
#include "Sim/Save/Saveable.h"
#include "Sim/Setup/GamePlayerInfo.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

class ByteReader;
class ByteWriter;
struct LevelDescription;

enum class GameRubric : std::int32_t { None = 0, Campaign = 1, Skirmish = 2, Multiplayer = 3 };  // saved by value

/// The game to be played: rules, level, players, options and seed. Every saved game and recording begins with it.
class GameSettings final : public Saveable {
public:
    static constexpr int kMaxPlayers = 6;
    static constexpr int kMaxOptions = 32;
    static constexpr std::size_t kMaxScriptFileLength = 259;
    static constexpr int kNoPlayer = -1;

    /// Null until rules have been selected.
    static GameSettings* i();
    static bool exists() { return i() != nullptr; }
    static bool shutdown();
    /// Puts the settings of a saved game or a recording in the place of the current ones, and fixes them up. Returns
    /// the settings that they replace.
    static std::unique_ptr<GameSettings> restore(std::unique_ptr<GameSettings> settings);
    /// Puts back the settings that restore() replaced, with the options of their rules, once their file is refused.
    static void reinstate(std::unique_ptr<GameSettings> settings);
    /// While a recording plays back, the player whose eyes it looks through; nothing otherwise.
    using PlaybackViewer = std::optional<int> (*)();
    /// The recorder's, which registers it when it is made; null forgets it.
    static void setPlaybackViewer(PlaybackViewer viewer);
    /// The network's id of this machine in the session of the game, be it still the settings' or the running game's;
    /// 0 without one. The network registers it; null forgets it.
    using LocalMachineSource = int (*)();
    static void setLocalMachineSource(LocalMachineSource source);

    /// Unless they are selected already, replaces the settings by the defaults of these rules.
    static void selectRules(const MD5Digest& rules);

    /// Back to the defaults, with a new seed. The rules and the level stay.
    void reset();

    GameRubric getGameRubric() const { return m_gameRubric; }
    void setGameRubric(GameRubric rubric) { m_gameRubric = rubric; }
    bool isMultiplayer() const { return m_gameRubric == GameRubric::Multiplayer; }
    bool isCampaign() const { return m_gameRubric == GameRubric::Campaign; }
    int getMultiplayerType() const { return m_multiplayerType; }
    void setMultiplayerType(int type) { m_multiplayerType = type; }
    bool getAlliedVictory() const { return m_bAlliedVictory; }
    void setAlliedVictory(bool together) { m_bAlliedVictory = together; }
    /// Whether players take their colours and badges from their slots.
    bool getOverrideColors() const { return m_bOverrideColors; }
    void setOverrideColors(bool fromSlots) { m_bOverrideColors = fromSlots; }
    int getRandomSeed() const { return m_randomSeed; }
    void setRandomSeed(int seed) { m_randomSeed = seed; }
    /// A seed of its own for the game about to start, which a save and a recording keep. Between machines the seed is
    /// the host's, which comes with the start.
    void drawRandomSeed();

    // Slots. An operation on a slot that is not in use does nothing.

    int getPlayerCount() const { return m_gamePlayerSize; }
    /// Slots that come or go are reset.
    void setPlayerCount(int count);
    /// Null for a slot that is not in use.
    GamePlayerInfo* getPlayerInfo(int slot);
    const GamePlayerInfo* getPlayerInfo(int slot) const;
    PlayerType getPlayerType(int slot) const;
    /// The first human slot of this machine, or the player being watched in a playback; kNoPlayer without one.
    int getLocalPlayerIndex() const;
    int getLocalMachineId() const;
    int findSlotOfMachine(int machineId) const;
    int countHumanSlots() const;
    int firstFreeTeam() const;

    void setHumanSlot(int slot, int race, int team, std::u16string_view name, int machineId);
    void setComputerSlot(int slot, int race, int team, std::u16string_view name, int machineId, int cpuLevel);
    /// Also puts the slot on a team of its own.
    void setSlot(int slot, int machineId, PlayerType type, std::u16string_view name = {});
    void resetSlot(int slot);

    // Rules, level and script

    const MD5Digest& getGameRules() const { return m_gameRules; }
    const MD5Digest& getLevel() const { return m_level; }
    void setLevel(const MD5Digest& level, int playerCount);
    /// Null when no level is set, or this machine does not have it.
    const LevelDescription* getLevelData() const;
    /// The mission's script, or else that of the rules.
    std::string getScriptFile() const;
    /// False, with a warning, for a path that is too long or lies outside the game's aliases.
    bool setScriptFile(std::string_view path);
    const std::string& getStartFleetSuffix() const { return m_startFleetSuffix; }
    void setStartFleetSuffix(std::string_view suffix) { m_startFleetSuffix = suffix; }

    // The options of the rules. Names must match exactly.

    std::string getOptionChoice(std::string_view option, std::string_view fallback = {}) const;
    /// An unknown option or choice is fatal.
    void setOption(std::string_view option, std::string_view choice);
    void setOptionIndex(int option, int choice);

    // Sync checking

    int getSyncCheckingLevel() const { return m_syncCheckingLevel; }
    void setSyncCheckingLevel(int level) { m_syncCheckingLevel = level; }
    /// Back to the level of a game of this machine's own: the command line's `syncCheckingLevel` where the checker
    /// takes it, else 1. A network game's host chooses its own.
    void resetSyncCheckingLevel();

    /// The form in a recording's header. Reading fails for settings that a file may not hold.
    void writeImage(ByteWriter& writer) const;
    bool readImage(ByteReader& reader);

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }
    bool load(SaveGameData& data) override;
    void postLoad() override;

private:
    std::span<const GamePlayerInfo> usedSlots() const;
    void applyCommandLine();
    bool isValid() const;
    template <MD5Digest GameSettings::*Digest>
    void saveDigest(SaveGameData& data) const;
    template <MD5Digest GameSettings::*Digest>
    void loadDigest(SaveGameData& data);

    GameRubric m_gameRubric = GameRubric::None;
    std::int32_t m_multiplayerType = 0;
    bool m_bAlliedVictory = false;
    bool m_bOverrideColors = false;
    std::array<std::int32_t, kMaxOptions> m_optionList{};  // the selected choice of each game option
    std::int32_t m_gamePlayerSize = 0;
    std::array<GamePlayerInfo, kMaxPlayers> m_gamePlayerInfoVec;
    MD5Digest m_level;
    std::string m_scriptFile;  // empty for the game rules' own script
    std::string m_startFleetSuffix;
    std::int32_t m_randomSeed = 0;
    bool m_bAllowSyncErrorRecovery = false;
    std::int32_t m_syncCheckingLevel = 1;
    std::int32_t m_syncTolerance = 50;  // frames
    std::int32_t m_recoveryFramePeriod = 6000;
    std::int32_t m_recoveryNbAllowedPerPeriod = 3;
    MD5Digest m_gameRules;
};
