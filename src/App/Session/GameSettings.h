#pragma once

#include "App/Session/GamePlayerInfo.h"
#include "Orvask/MD5Digest.h"
#include "Sim/Save/Saveable.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class ByteReader;
class ByteWriter;

enum class GameRubric : std::int32_t { None = 0, Campaign = 1, Skirmish = 2, Multiplayer = 3 };  // saved by value

/// The game to be played: rules, level, players, options and seed. Every saved game and recording begins with it.
class GameSettings final : public Saveable {
public:
    static constexpr int kMaxPlayers = 6;
    static constexpr int kMaxOptions = 32;
    static constexpr std::size_t kMaxScriptFileLength = 259;
    static constexpr int kNoPlayer = -1;

    // PENDING(App/Session): selectRules, reset, the slot, level and option operations, and the network session
    static void selectRules(const MD5Digest& rules) {}
    void setLevel(const MD5Digest& level, int playerCount) {}
    void setSlot(int index, int machineId, PlayerType type, std::u16string_view name) {}

    /// Null until rules have been selected.
    static GameSettings* i();
    static bool exists() { return i() != nullptr; }
    static bool shutdown();
    /// Puts the settings of a saved game or a recording in the place of the current ones, and fixes them up.
    static void restore(std::unique_ptr<GameSettings> settings);

    GameRubric getGameRubric() const { return m_gameRubric; }
    void setGameRubric(GameRubric rubric) { m_gameRubric = rubric; }
    int getSyncCheckingLevel() const { return m_syncCheckingLevel; }
    void setSyncCheckingLevel(int level) { m_syncCheckingLevel = level; }
    int getPlayerCount() const { return m_gamePlayerSize; }
    const MD5Digest& getLevel() const { return m_level; }

    /// The first human slot of this machine, or the player being watched in a playback; kNoPlayer without one.
    int getLocalPlayerIndex() const;

    /// The form in a recording's header. Reading fails for settings that a file may not hold.
    void writeImage(ByteWriter& writer) const;
    bool readImage(ByteReader& reader);

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }
    bool load(SaveGameData& data) override;
    void postLoad() override;

private:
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
    std::int32_t m_randomSeed = 0;
    bool m_bAllowSyncErrorRecovery = false;
    std::int32_t m_syncCheckingLevel = 1;
    std::int32_t m_syncTolerance = 50;  // frames
    std::int32_t m_recoveryFramePeriod = 6000;
    std::int32_t m_recoveryNbAllowedPerPeriod = 3;
    MD5Digest m_gameRules;
};
