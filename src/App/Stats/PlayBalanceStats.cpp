/*
 * Writes a comma-separated log of how a game went, in which the first word of each row tells its
 * kind. dumpPlayBalanceStats() reads survivors and finished research from the live Universe and
 * losses from StatLogging's records, so it has to run while both still hold the game.
 */
#include "App/Stats/PlayBalanceStats.h"

#include "App/Stats/StatLogging.h"
#include "Orvask/LogFile.h"
#include "Platform/CmdLine.h"
#include "Rules/Campaign.h"
#include "Rules/Players/Player.h"
#include "Rules/Production/ResearchData.h"
#include "Rules/Production/ResearchManager.h"
#include "Ship/ShipStatic.h"
#include "Sim/Universe.h"
#include "Sim/VkrIdentify.h"
#include "Sob/Sob.h"
#include "Squadron/Squadron.h"

namespace {

void writeActive(LogFile& file, const Player& player) {
    for (const Squadron* squadron : player.getOwnedSquadrons())
        for (const Sob* ship : squadron->getShips())
            if (!ship->isDead())
                file.printf("active,%d,%s,%f,%f\n", player.getIndex(), squadron->getShipStatic()->getName().c_str(),
                            static_cast<double>(ship->getHealth()), static_cast<double>(ship->getMaxHealth()));
}

void writeDead(LogFile& file, const PlayerStats& player) {
    for (const ShipTypeStats& stats : player.shipTypes) {
        // The list can hold modules as well as ships. The id is checked before the lookup, and the
        // cast below is valid only for ships.
        const SobStatic* type = VkrIdentify::hasSobId(stats.key) ? VkrIdentify::getSobStatic(stats.key) : nullptr;
        if (!type || type->getType() != SobType::Ship)
            continue;
        const auto& ship = static_cast<const ShipStatic&>(*type);
        // The build cost covers a whole squadron, so it is divided per ship: 500 for 5 ships gives
        // 100. The max() avoids a division by zero.
        file.printf("dead,%d,%s,%d,%f,%d\n", player.playerIndex, ship.getName().c_str(), stats.numLost,
                    static_cast<double>(ship.buildCost) / std::max(ship.SquadronSize, 1), ship.SquadronSize);
    }
}

}  // namespace

bool dumpPlayBalanceStats() {
    // Without the option there is nothing to write, which counts as success.
    if (!CmdLine::Exist("dumpPlayBalanceStats"))
        return true;
    LogFile file;
    if (!file.Create("univstats-(" + Campaign::instance()->getName() + ")", ".csv"))
        return false;

    GameStats& stats = StatLogging::i()->getStats();
    file.printf("combatDuration,%d\n", stats.totalTime - stats.firstCombatTime);
    for (const auto& player : Universe::instance().getPlayers()) {
        writeActive(file, *player);
        if (const PlayerStats* record = stats.findPlayer(player->getIndex()))
            writeDead(file, *record);
        for (const ResearchData* item : player->getResearchManager().getDoneResearch())
            file.printf("upgrade,%d,%s\n", player->getIndex(), item->getName().c_str());
    }
    return true;
}
