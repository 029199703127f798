// What the statistics keep of a game. Times are whole seconds of game time; "InRUs" is what the things cost to build.
#pragma once

#include "Math/Vector.h"
#include "Rules/Players/ResourceUnits.h"

#include <cstdint>
#include <string>
#include <vector>

class SaveGameData;

/// One player's record of one type of ship or subsystem.
struct ShipTypeStats {
    std::uint32_t key = 0;  ///< The type's number in the identifier map.
    std::int32_t numProduced = 0;
    std::int32_t numLost = 0;
    std::int32_t timeFirstBuilt = 0;  ///< 0 until then.
    std::int32_t capturedCount = 0;   ///< Taken from the player.
    std::int32_t numSquadActive = 0;
    std::int32_t numSquadQueued = 0;
    std::int32_t squadsMax = 0;
    std::int32_t numProducedInRUs = 0;
    std::int32_t numLostInRUs = 0;
    std::int32_t capturedCountInRUs = 0;

    void saveValue(SaveGameData& data) const;
    void loadValue(SaveGameData& data);
    bool operator==(const ShipTypeStats&) const = default;
};

struct PlayerStats {
    enum class State : std::int32_t {
        Playing = 0,
        AliveWhenLeft = 2,
        Killed = 4,
        AliveAtGameOver = 6
    };  // saved by value

    static constexpr std::size_t kMaxNameLength = 32;

    /// Added, empty, when there is none yet.
    ShipTypeStats& ofType(std::uint32_t key);

    void saveValue(SaveGameData& data) const;
    void loadValue(SaveGameData& data);

    std::int32_t playerIndex = 0;
    std::u16string name;
    std::int32_t race = 0;
    std::int32_t allies = 0;  ///< The mask at the start.
    std::string badge;
    vector4 stripeColour{};
    vector4 baseColour{};
    State state = State::Playing;
    std::int32_t timeKilled = 0;

    std::int32_t kills = 0;
    std::int32_t losses = 0;
    std::int32_t squadKills = 0;
    std::int32_t squadLosses = 0;
    std::int32_t killsInRUs = 0;
    std::int32_t lossesInRUs = 0;
    std::int32_t squadKillsInRUs = 0;
    std::int32_t squadLossesInRUs = 0;

    std::int32_t researchTotal = 0;  ///< Items that the player may research.
    std::int32_t researchCount = 0;
    std::int32_t researchRUValue = 0;

    std::int32_t enemyShipsCaptured = 0;
    std::int32_t ownShipsCaptured = 0;
    std::int32_t enemyShipsCapturedInRUs = 0;
    std::int32_t ownShipsCapturedInRUs = 0;

    // Ships count by the squadron, and a starting fleet counts as built.
    std::int32_t shipsBuilt = 0;
    std::int32_t subsystemsBuilt = 0;
    std::int32_t harvestersBuilt = 0;
    std::int32_t buildShipsBuilt = 0;
    std::int32_t shipsBuiltInRUs = 0;
    std::int32_t subsystemsBuiltInRUs = 0;
    std::int32_t harvestersBuiltInRUs = 0;
    std::int32_t buildShipsBuiltInRUs = 0;

    FixedRU spentRUs = 0;
    FixedRU gatheredRUs = 0;  ///< With the starting resources.
    FixedRU gatheredRUAsteroid = 0;
    FixedRU gatheredRUDustCloud = 0;
    FixedRU gatheredRUNebula = 0;
    FixedRU gatheredRUSalvage = 0;
    FixedRU tributeReceived = 0;
    FixedRU tributeDonated = 0;

    std::vector<ShipTypeStats> shipTypes;  ///< In the order in which they first came up.
};

struct GameStats {
    enum class State : std::int32_t { None = 0, Running = 1, Left = 2, Over = 4 };  // saved by value

    /// Null for a player without a record.
    PlayerStats* findPlayer(int playerIndex);

    /// Writes the file "GameStats-<label>-<time>.csv" among the logs.
    void dump(std::string_view label) const;

    // A deterministic pass leaves out what only this machine knows or has asked for.
    void saveValue(SaveGameData& data) const;
    void loadValue(SaveGameData& data);

    State state = State::None;
    std::u16string levelName;
    std::int32_t localPlayerIndex = 0;
    std::int32_t totalTime = 0;
    bool firstCombatSeen = false;  ///< Neither is saved.
    std::int32_t firstCombatTime = 0;
    std::vector<PlayerStats> players;
};
