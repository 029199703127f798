#include "App/Stats/LuaStatLoggingLib.h"

#include "App/Stats/StatLogging.h"
#include "Scriptory/LuaLibrary.h"

namespace {

GameStats& stats() {
    return StatLogging::i()->getStats();
}

int playerAt(unsigned position) {
    return position < stats().players.size() ? stats().players[position].playerIndex : 0;
}

template <std::int32_t PlayerStats::*Count>
int playerCount(int playerIndex) {
    const PlayerStats* player = stats().findPlayer(playerIndex);
    return player ? player->*Count : 0;
}

template <FixedRU PlayerStats::*Amount>
int playerResources(int playerIndex) {
    return toWholeRU(playerCount<Amount>(playerIndex));
}

template <std::int32_t ShipTypeStats::*Count>
int typeCount(int playerIndex, std::uint32_t key) {
    PlayerStats* player = stats().findPlayer(playerIndex);
    return player ? player->ofType(key).*Count : 0;
}

}  // namespace

LuaLibrary makeLuaStatLoggingLib() {
    LuaLibrary lib("statlogging");
    lib.bind("Stats_TotalDuration", [] { return stats().totalTime; });
    lib.bind("Stats_PlayerCount", [] { return static_cast<int>(stats().players.size()); });
    lib.bind("Stats_PlayerAt", &playerAt);
    lib.bind("Stats_DumpFramesToDisk", [](std::string_view label) { stats().dump(label); });

    lib.bind("Stats_ResearchTotal", &playerCount<&PlayerStats::researchTotal>);
    lib.bind("Stats_ResearchCount", &playerCount<&PlayerStats::researchCount>);
    lib.bind("Stats_ResearchRUValue", &playerCount<&PlayerStats::researchRUValue>);
    lib.bind("Stats_EnemyShipsCaptured", &playerCount<&PlayerStats::enemyShipsCaptured>);
    lib.bind("Stats_OwnShipsCaptured", &playerCount<&PlayerStats::ownShipsCaptured>);
    lib.bind("Stats_TotalKills", &playerCount<&PlayerStats::kills>);
    lib.bind("Stats_TotalLosses", &playerCount<&PlayerStats::losses>);
    lib.bind("Stats_TimeKilled", &playerCount<&PlayerStats::timeKilled>);

    lib.bind("Stats_SpentRUs", &playerResources<&PlayerStats::spentRUs>);
    lib.bind("Stats_GatheredRUs", &playerResources<&PlayerStats::gatheredRUs>);
    lib.bind("Stats_GatheredRUAsteroid", &playerResources<&PlayerStats::gatheredRUAsteroid>);
    lib.bind("Stats_GatheredRUDustCloud", &playerResources<&PlayerStats::gatheredRUDustCloud>);
    lib.bind("Stats_GatheredRUNebula", &playerResources<&PlayerStats::gatheredRUNebula>);
    lib.bind("Stats_GatheredRUSalvage", &playerResources<&PlayerStats::gatheredRUSalvage>);
    lib.bind("Stats_TributeReceived", &playerResources<&PlayerStats::tributeReceived>);
    lib.bind("Stats_TributeDonated", &playerResources<&PlayerStats::tributeDonated>);

    lib.bind("Stats_TotalShipsBuilt", &playerCount<&PlayerStats::shipsBuilt>);
    lib.bind("Stats_BuildShipsBuilt", &playerCount<&PlayerStats::buildShipsBuilt>);
    lib.bind("Stats_HarvestersBuilt", &playerCount<&PlayerStats::harvestersBuilt>);
    lib.bind("Stats_SubsystemsBuilt", &playerCount<&PlayerStats::subsystemsBuilt>);
    lib.bind("Stats_EnemyShipsCapturedInRUs", &playerCount<&PlayerStats::enemyShipsCapturedInRUs>);
    lib.bind("Stats_OwnShipsCapturedInRUs", &playerCount<&PlayerStats::ownShipsCapturedInRUs>);
    lib.bind("Stats_TotalKillsInRUs", &playerCount<&PlayerStats::killsInRUs>);
    lib.bind("Stats_TotalLossesInRUs", &playerCount<&PlayerStats::lossesInRUs>);
    lib.bind("Stats_TotalSquadKillsInRUs", &playerCount<&PlayerStats::squadKillsInRUs>);
    lib.bind("Stats_TotalSquadLossesInRUs", &playerCount<&PlayerStats::squadLossesInRUs>);
    lib.bind("Stats_TotalShipsBuiltInRUs", &playerCount<&PlayerStats::shipsBuiltInRUs>);
    lib.bind("Stats_BuildShipsBuiltInRUs", &playerCount<&PlayerStats::buildShipsBuiltInRUs>);
    lib.bind("Stats_HarvestersBuiltInRUs", &playerCount<&PlayerStats::harvestersBuiltInRUs>);
    lib.bind("Stats_SubsystemsBuiltInRUs", &playerCount<&PlayerStats::subsystemsBuiltInRUs>);

    lib.bind("Stats_ShipsCreated", &typeCount<&ShipTypeStats::numProduced>);
    lib.bind("Stats_ShipsLost", &typeCount<&ShipTypeStats::numLost>);
    lib.bind("Stats_ShipsFirstBuilt", &typeCount<&ShipTypeStats::timeFirstBuilt>);
    lib.bind("Stats_ShipsCaptured", &typeCount<&ShipTypeStats::capturedCount>);
    lib.bind("Stats_SquadronsActive", &typeCount<&ShipTypeStats::numSquadActive>);
    lib.bind("Stats_SquadronsQueued", &typeCount<&ShipTypeStats::numSquadQueued>);
    lib.bind("Stats_SquadronsMax", &typeCount<&ShipTypeStats::squadsMax>);
    lib.bind("Stats_ShipsCreatedInRUs", &typeCount<&ShipTypeStats::numProducedInRUs>);
    lib.bind("Stats_ShipsLostInRUs", &typeCount<&ShipTypeStats::numLostInRUs>);
    lib.bind("Stats_ShipsCapturedInRUs", &typeCount<&ShipTypeStats::capturedCountInRUs>);
    return lib;
}
