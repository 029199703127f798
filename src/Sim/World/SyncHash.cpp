// The sync check's quick hash. It runs every frame of every multiplayer game, and allocates nothing.

#include "Rules/Players/Player.h"
#include "Rules/Production/BuildQueue.h"
#include "Ship/Ship.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/SyncChecker.h"
#include "Sim/Tuning/ITweak.h"
#include "Sim/Universe.h"

#include <array>
#include <bit>
#include <numeric>

namespace {

/// The sum of the bit patterns of a float, a vector or a matrix.
template <class Floats>
std::uint32_t bitSum(const Floats& value) {
    const auto words = std::bit_cast<std::array<std::uint32_t, sizeof value / sizeof(float)>>(value);
    return std::accumulate(words.begin(), words.end(), std::uint32_t{0});
}

std::uint32_t hashBuildQueue(const BuildQueue& queue, std::uint32_t salt) {
    auto hash = static_cast<std::uint32_t>(queue.getJobTypes().size());
    if (queue.getJobs().empty())
        return hash;
    const BuildJob& job = *queue.getJobs().front();
    const BuildJobType& type = *job.m_jobTypeOwner;
    hash += (job.m_id ^ 1 ^ salt) + (bitSum(static_cast<float>(job.m_costLeft) / kOneRU) ^ 2);
    hash += (std::uint32_t{job.m_unitCapsReached} ^ 2) + (type.typeIdToBuild ^ 2);
    if (type.m_useUnitCaps)
        hash += (type.m_UCFamilyIndex ^ 2) + (type.m_UCShipTypeIndex ^ 2);
    return hash;
}

/// `place` counts the ships from 1, so that their order matters too.
std::uint32_t hashShip(const Sob& ship, std::uint32_t place) {
    const std::uint32_t salt = place + 1;
    std::uint32_t hash = (bitSum(ship.getPosition()) ^ place) + (bitSum(ship.getHealth()) ^ salt) +
                         (bitSum(ship.getOrientation()) ^ salt) + (ship.getSobID().getId() ^ salt);
    if (const BuildQueue* queue = ship.asShip()->getBuildQueue())
        hash += hashBuildQueue(*queue, salt);
    return hash;
}

std::uint32_t hashPlayersShips(const Universe& universe) {
    std::uint32_t hash = 0;
    std::uint32_t place = 1;
    for (const auto& player : universe.getPlayers())
        for (const Selection* ships : {&player->getSleepingShips(), &player->getOwnedShips()})
            for (const Sob* sob : *ships)
                if (sob->asShip())
                    hash += hashShip(*sob, place++);
    return hash;
}

std::uint32_t hashAwakeSobs(const Universe& universe) {
    std::uint32_t hash = 0;
    std::uint32_t before = 0;
    for (const Sob* sob : universe.getAwakeSobList()) {
        hash += (sob->getSobID().getId() * before) ^ (before + 1);
        hash += bitSum(sob->getPosition()) ^ (before + 2);
        ++before;
    }
    return hash;
}

}  // namespace

std::uint32_t SyncChecker::stateHash() {
    const Universe& universe = Universe::instance();
    return hashPlayersShips(universe) + hashAwakeSobs(universe) + static_cast<std::uint32_t>(universe.getFrameCount()) +
           SaveObject::hashClassesInOrder() + ITweak::i()->checksum();
}
