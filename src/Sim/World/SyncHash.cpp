// The sync check's quick hash. It runs every frame of every multiplayer game, and allocates nothing once the list
// that it shares among the worker pool's threads has grown. Its terms are added as whole numbers, so the sum does not
// depend on how the threads split them.

#include "Rules/Players/Player.h"
#include "Rules/Production/BuildQueue.h"
#include "Ship/Ship.h"
#include "Sim/Parallel/WorkerPool.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/SyncChecker.h"
#include "Sim/Tuning/ITweak.h"
#include "Sim/Universe.h"

#include <array>
#include <bit>
#include <numeric>
#include <vector>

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

constexpr std::size_t kTermsPerPiece = 512;

/// term(0) + ... + term(count - 1), on the worker pool's threads.
template <class Term>
std::uint32_t sumOf(std::size_t count, const Term& term) {
    std::array<std::uint32_t, WorkerPool::kMostPieces> sums{};
    WorkerPool::forRanges(count, kTermsPerPiece, [&](std::size_t piece, std::size_t begin, std::size_t end) {
        std::uint32_t sum = 0;
        for (std::size_t i = begin; i < end; ++i)
            sum += term(i);
        sums[piece] = sum;
    });
    return std::accumulate(sums.begin(), sums.end(), std::uint32_t{0});
}

std::uint32_t hashPlayersShips(const Universe& universe) {
    static std::vector<const Sob*> ships;  // in the order that numbers them
    ships.clear();
    for (const auto& player : universe.getPlayers())
        for (const Selection* selection : {&player->getSleepingShips(), &player->getOwnedShips()})
            for (const Sob* sob : *selection)
                if (sob->asShip())
                    ships.push_back(sob);
    return sumOf(ships.size(), [](std::size_t i) { return hashShip(*ships[i], static_cast<std::uint32_t>(i + 1)); });
}

std::uint32_t hashAwakeSobs(const Universe& universe) {
    const Selection& awake = universe.getAwakeSobList();
    return sumOf(awake.size(), [&awake](std::size_t i) {
        const Sob* sob = awake[i];
        const auto before = static_cast<std::uint32_t>(i);
        return ((sob->getSobID().getId() * before) ^ (before + 1)) + (bitSum(sob->getPosition()) ^ (before + 2));
    });
}

}  // namespace

std::uint32_t SyncChecker::stateHash() {
    const Universe& universe = Universe::instance();
    return hashPlayersShips(universe) + hashAwakeSobs(universe) + static_cast<std::uint32_t>(universe.getFrameCount()) +
           SaveObject::hashClassesInOrder() + ITweak::i()->checksum();
}
