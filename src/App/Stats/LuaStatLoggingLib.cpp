/*
 * Exposes the game's statistics to Lua scripts as functions that read them, plus one that writes
 * them to disk. makeLuaStatLoggingLib() binds names mostly to three small templates, each
 * instantiated with a pointer to the field it reads: playerCount for plain integers,
 * playerResources for fixed-point amounts and typeCount for figures per ship type. The record is
 * looked up through stats() at the moment of the call, so scripts see the live figures and nothing
 * is cached here.
 */
#include "App/Stats/LuaStatLoggingLib.h"

#include "App/Stats/StatLogging.h"
#include "Scriptory/LuaLibrary.h"

namespace {

// Dereferences StatLogging::i(), which is null while the application is not running, so the
// library's functions may only be called between StatLogging's startup() and shutdown().
GameStats& stats() {
    return StatLogging::i()->getStats();
}

// Turns a place in the list into a player number, which is what the other functions take. With
// records for players 0 and 2, place 1 gives 2. A result of 0 can mean player 0 or a place past
// the end, so a script should stop at Stats_PlayerCount.
int playerAt(unsigned position) {
    return position < stats().players.size() ? stats().players[position].playerIndex : 0;
}

// The field is a template argument, so that each instance is a plain function of the player number
// that bind() can take by address. An unknown player gives 0, just like a player whose count is 0.
template <std::int32_t PlayerStats::*Count>
int playerCount(int playerIndex) {
    const PlayerStats* player = stats().findPlayer(playerIndex);
    return player ? player->*Count : 0;
}

// Converts the stored fixed-point amount to whole units. FixedRU and std::int32_t are
// interchangeable to the compiler, so binding such a field with playerCount would compile too, and
// hand scripts the unconverted number.
template <FixedRU PlayerStats::*Amount>
int playerResources(int playerIndex) {
    return toWholeRU(playerCount<Amount>(playerIndex));
}

// The key must be the number that the recorder files types under; for a lost ship that is the
// VkrIdentify id of its type's name.
template <std::int32_t ShipTypeStats::*Count>
int typeCount(int playerIndex, std::uint32_t key) {
    PlayerStats* player = stats().findPlayer(playerIndex);
    return player ? player->ofType(key).*Count : 0;
}

}  // namespace

// No statistics are read while the library is being built, only when a script calls one of its
// functions, so it can be made before StatLogging starts up.
LuaLibrary makeLuaStatLoggingLib() {
    LuaLibrary lib("statlogging");
    lib.bind("Stats_TotalDuration", [] { return stats().totalTime; })
        .does("How long the game lasted, by the statistics' clock.");
    lib.bind("Stats_PlayerCount", [] { return static_cast<int>(stats().players.size()); })
        .does("How many players the statistics hold.");
    lib.bind("Stats_PlayerAt", &playerAt)
        .does("The number of the player at that place in the statistics, counting from 0; 0 past the end.");
    lib.bind("Stats_DumpFramesToDisk", [](std::string_view label) { stats().dump(label); })
        .does("Writes the statistics to a file GameStats-label-time.csv among the logs.");

    // The research figures are plain integers, the cost included, so they go through playerCount.
    lib.bind("Stats_ResearchTotal", &playerCount<&PlayerStats::researchTotal>)
        .does("How many research items the player may research.");
    lib.bind("Stats_ResearchCount", &playerCount<&PlayerStats::researchCount>)
        .does("How many research items the player has done.");
    lib.bind("Stats_ResearchRUValue", &playerCount<&PlayerStats::researchRUValue>)
        .does("The resource units that the player's research has cost.");
    lib.bind("Stats_EnemyShipsCaptured", &playerCount<&PlayerStats::enemyShipsCaptured>)
        .does("How many enemy ships the player has captured.");
    lib.bind("Stats_OwnShipsCaptured", &playerCount<&PlayerStats::ownShipsCaptured>)
        .does("How many of the player's ships enemies have captured.");
    lib.bind("Stats_TotalKills", &playerCount<&PlayerStats::kills>).does("How many ships the player has destroyed.");
    lib.bind("Stats_TotalLosses", &playerCount<&PlayerStats::losses>).does("How many ships the player has lost.");
    lib.bind("Stats_TimeKilled", &playerCount<&PlayerStats::timeKilled>)
        .does("When the player was put out of the game; 0 while they play.");

    // These fields are fixed-point, so they need playerResources. Gathered resources include what
    // the player owned when recording began; tribute received is kept apart from them.
    lib.bind("Stats_SpentRUs", &playerResources<&PlayerStats::spentRUs>)
        .does("The resource units that the player has spent.");
    lib.bind("Stats_GatheredRUs", &playerResources<&PlayerStats::gatheredRUs>)
        .does("The resource units that the player has gathered.");
    lib.bind("Stats_GatheredRUAsteroid", &playerResources<&PlayerStats::gatheredRUAsteroid>)
        .does("The resource units that the player has gathered from asteroids.");
    lib.bind("Stats_GatheredRUDustCloud", &playerResources<&PlayerStats::gatheredRUDustCloud>)
        .does("The resource units that the player has gathered from dust clouds.");
    lib.bind("Stats_GatheredRUNebula", &playerResources<&PlayerStats::gatheredRUNebula>)
        .does("The resource units that the player has gathered from nebulae.");
    lib.bind("Stats_GatheredRUSalvage", &playerResources<&PlayerStats::gatheredRUSalvage>)
        .does("The resource units that the player has gathered from salvage.");
    lib.bind("Stats_TributeReceived", &playerResources<&PlayerStats::tributeReceived>)
        .does("The resource units that allies have given the player.");
    lib.bind("Stats_TributeDonated", &playerResources<&PlayerStats::tributeDonated>)
        .does("The resource units that the player has given allies.");

    lib.bind("Stats_TotalShipsBuilt", &playerCount<&PlayerStats::shipsBuilt>)
        .does("How many ships the player has built.");
    lib.bind("Stats_BuildShipsBuilt", &playerCount<&PlayerStats::buildShipsBuilt>)
        .does("How many ships that can build the player has built.");
    lib.bind("Stats_HarvestersBuilt", &playerCount<&PlayerStats::harvestersBuilt>)
        .does("How many collectors the player has built.");
    lib.bind("Stats_SubsystemsBuilt", &playerCount<&PlayerStats::subsystemsBuilt>)
        .does("How many modules the player has built.");
    // Worths are recorded in whole units, so from here on the InRUs figures need no conversion.
    lib.bind("Stats_EnemyShipsCapturedInRUs", &playerCount<&PlayerStats::enemyShipsCapturedInRUs>)
        .does("The worth in resource units of the enemy ships the player has captured.");
    lib.bind("Stats_OwnShipsCapturedInRUs", &playerCount<&PlayerStats::ownShipsCapturedInRUs>)
        .does("The worth in resource units of the player's ships that enemies have captured.");
    lib.bind("Stats_TotalKillsInRUs", &playerCount<&PlayerStats::killsInRUs>)
        .does("The worth in resource units of the ships the player has destroyed.");
    lib.bind("Stats_TotalLossesInRUs", &playerCount<&PlayerStats::lossesInRUs>)
        .does("The worth in resource units of the ships the player has lost.");
    // A squadron's full worth is added only when its last ship goes, so this can lag behind
    // Stats_TotalKillsInRUs.
    lib.bind("Stats_TotalSquadKillsInRUs", &playerCount<&PlayerStats::squadKillsInRUs>)
        .does("The worth in resource units of the squadrons the player has destroyed.");
    lib.bind("Stats_TotalSquadLossesInRUs", &playerCount<&PlayerStats::squadLossesInRUs>)
        .does("The worth in resource units of the squadrons the player has lost.");
    lib.bind("Stats_TotalShipsBuiltInRUs", &playerCount<&PlayerStats::shipsBuiltInRUs>)
        .does("The worth in resource units of the ships the player has built.");
    lib.bind("Stats_BuildShipsBuiltInRUs", &playerCount<&PlayerStats::buildShipsBuiltInRUs>)
        .does("The worth in resource units of the ships that can build that the player has built.");
    lib.bind("Stats_HarvestersBuiltInRUs", &playerCount<&PlayerStats::harvestersBuiltInRUs>)
        .does("The worth in resource units of the collectors the player has built.");
    lib.bind("Stats_SubsystemsBuiltInRUs", &playerCount<&PlayerStats::subsystemsBuiltInRUs>)
        .does("The worth in resource units of the modules the player has built.");

    // From here on the functions take a second argument, the key of the ship type.
    lib.bind("Stats_ShipsCreated", &typeCount<&ShipTypeStats::numProduced>)
        .does("How many ships of that type the player has built.");
    lib.bind("Stats_ShipsLost", &typeCount<&ShipTypeStats::numLost>)
        .does("How many ships of that type the player has lost.");
    lib.bind("Stats_ShipsFirstBuilt", &typeCount<&ShipTypeStats::timeFirstBuilt>)
        .does("When the player first built a ship of that type; 0 until then.");
    lib.bind("Stats_ShipsCaptured", &typeCount<&ShipTypeStats::capturedCount>)
        .does("How many ships of that type the player has captured.");
    lib.bind("Stats_SquadronsActive", &typeCount<&ShipTypeStats::numSquadActive>)
        .does("How many squadrons of that type the player has.");
    lib.bind("Stats_SquadronsQueued", &typeCount<&ShipTypeStats::numSquadQueued>)
        .does("How many squadrons of that type the player has ordered and not yet got.");
    // Raised as squadrons join and not lowered when they go: having 3, losing 2 and gaining 1
    // leaves it at 3.
    lib.bind("Stats_SquadronsMax", &typeCount<&ShipTypeStats::squadsMax>)
        .does("The most squadrons of that type the player has had at once.");
    lib.bind("Stats_ShipsCreatedInRUs", &typeCount<&ShipTypeStats::numProducedInRUs>)
        .does("The worth in resource units of the ships of that type the player has built.");
    lib.bind("Stats_ShipsLostInRUs", &typeCount<&ShipTypeStats::numLostInRUs>)
        .does("The worth in resource units of the ships of that type the player has lost.");
    lib.bind("Stats_ShipsCapturedInRUs", &typeCount<&ShipTypeStats::capturedCountInRUs>)
        .does("The worth in resource units of the ships of that type the player has captured.");
    return lib;
}
