/*
 * Puts ships on the map for a new game, then has the camera refocus on them. A campaign applies
 * its persistent fleet; other games load one script per player, at a position from
 * chooseStartPositions(), which gives each slot its own number unless the option asks for a random
 * order.
 */
#include "App/Session/StartingFleets.h"

#include "Platform/CmdLine.h"
#include "Rules/Campaign.h"
#include "Rules/LevelManager.h"
#include "Rules/Players/Race.h"
#include "Sim/PersistantData.h"
#include "Sim/Universe.h"
#include "SimVis/Camera/CameraCommand.h"
#include "Util/Text.h"

#include <numeric>
#include <random>

namespace {

constexpr int kShuffleSwaps = 8;

std::string fleetFile(const GameSettings& settings, int slot) {
    int fleetNumber = 0;
    CmdLine::Get("startFleet", fleetNumber);
    // "%.2d" pads the number to two digits, so without the option the file is numbered 00, and 7
    // gives 07.
    return strFormat("data:scripts/startingfleets/%s%.2d%s.lua",
                     Race::get(settings.getPlayerInfo(slot)->race)->name.c_str(), fleetNumber,
                     settings.getStartFleetSuffix().c_str());
}

}  // namespace

std::array<int, GameSettings::kMaxPlayers> chooseStartPositions(const GameSettings& settings) {
    std::array<int, GameSettings::kMaxPlayers> positions{};
    std::iota(positions.begin(), positions.end(), 0);

    const LevelDescription* level = settings.getLevelData();
    const auto count = static_cast<std::size_t>(level ? level->maxPlayers : 0);
    if (count == 0 || !strEqualNoCase(settings.getOptionChoice("startlocation"), "random"))
        return positions;

    std::mt19937 random(static_cast<std::uint32_t>(settings.getRandomSeed()));  // the same in every standard library
    for (int swap = 0; swap < kShuffleSwaps; ++swap) {
        // Two statements fix the order of the draws, which the arguments of one call would not.
        // The remainder keeps to the level's positions: with 4 of them, draws of 10 and 7 swap
        // entries 2 and 3.
        const std::size_t first = random() % count;
        const std::size_t second = random() % count;
        std::swap(positions[first], positions[second]);
    }
    return positions;
}

void placeStartingFleets() {
    const GameSettings& settings = *GameSettings::i();
    if (settings.isCampaign()) {
        Campaign::instance()->applyPersistentFleet();
        Campaign::instance()->postLoadMission();
    } else {
        const auto positions = chooseStartPositions(settings);
        for (int slot = 0; slot < Universe::instance().getPlayerCount(); ++slot)
            PersistantData::loadStartingFleet(slot, positions[static_cast<std::size_t>(slot)],
                                              fleetFile(settings, slot));
    }
    if (CameraCommand* camera = CameraCommand::instance())
        camera->refocusOwnShips();
}
