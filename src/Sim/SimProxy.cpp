/*
 * Answers questions about one player's economy, for Lua scripts through the bound functions and
 * for C++ callers. Most answers are sums over the player's builders, build jobs or research queue,
 * made by the helpers below with a function that values each element. The queue counts and
 * research availability also take in orders that are still pending, so that they show what has
 * been asked for as well as what the simulation has done.
 */
#include "Sim/SimProxy.h"

#include "Net/Orders/Order.h"
#include "Rules/Player.h"
#include "Rules/Production/BuildQueue.h"
#include "Rules/Production/ResearchData.h"
#include "Rules/Production/ResearchManager.h"
#include "Scriptory/LuaLibrary.h"
#include "Ship/Ship.h"
#include "Sob/Static/SobStatic.h"
#include "Squadron/Squadron.h"

#include <algorithm>

namespace {

// The first ship stands for its squadron. Squadrons without a ship, or whose first ship has no
// build queue, add nothing.
int sumOverBuilders(const Player& player, auto valueOf) {
    int sum = 0;
    for (const Squadron* squadron : player.getBuildQueueSquadrons())
        if (const Ship* builder = squadron->getFirstShip(); builder && builder->getBuildQueue())
            sum += valueOf(*builder);
    return sum;
}

int sumOverJobs(const Player& player, auto valueOf) {
    // The queue is used unchecked here because sumOverBuilders() passes on only ships that have
    // one.
    return sumOverBuilders(player, [&](const Ship& builder) {
        int sum = 0;
        for (const auto& job : builder.getBuildQueue()->getJobs())
            sum += valueOf(*job);
        return sum;
    });
}

int sumOverResearch(const Player& player, auto valueOf) {
    int sum = 0;
    for (const ResearchData* item : player.getResearchManager().getResearchQueue())
        sum += valueOf(*item);
    return sum;
}

}  // namespace

void SimProxy::registerLuaFunctions(LuaLibrary& library) {
    library.bind("GetRU", this, &SimProxy::getRU);
    library.bind("IsResearchBusy", this, &SimProxy::isResearchBusy);
    library.bind("IsResearchAvailable", this, &SimProxy::isResearchAvailable);
    library.bind("IsResearchDone", this, &SimProxy::isResearchDone);
    library.bind("CanResearch", this, &SimProxy::canResearch);
    library.bind("NumSquadrons", this, &SimProxy::numSquadrons);
    library.bind("NumSquadronsQ", this, &SimProxy::numSquadronsQueued);
    library.bind("NumSquadronsFamily", [](int family) { return 0u; });
    library.bind("NumSquadronsFamilyQ", [](int family) { return 0u; });
    library.bind("NumSubSystems", this, &SimProxy::numSubSystems);
    library.bind("NumSubSystemsQ", this, &SimProxy::numSubSystemsQueued);
}

// PENDING(Net/Orders): sendOrder and the record of pending orders
void SimProxy::orderExecuted(const Order& order) {}

// Entries marked true add one and those marked false take one away, so the result can be negative:
// one of the first and two of the second give -1. Callers add it to the queued jobs and clamp the
// sum.
int SimProxy::countPendingBuilds(std::uint32_t typeKey) const {
    return static_cast<int>(std::ranges::count(m_pendingBuilds, PendingBuild{typeKey, true}) -
                            std::ranges::count(m_pendingBuilds, PendingBuild{typeKey, false}));
}

int SimProxy::getRU() const {
    return m_player.getResourceUnits();
}

bool SimProxy::isResearchBusy() const {
    return m_player.getResearchManager().countResearching() > 0;
}

bool SimProxy::isResearchAvailable(std::uint32_t researchId) const {
    // A pending order to research rules the item out at once, even if the manager still calls it
    // available. A pending cancel does the reverse and makes it available ahead of the manager.
    if (std::ranges::count(m_pendingResearch, researchId) > 0)
        return false;
    return m_player.getResearchManager().isResearchAvailable(researchId) ||
           std::ranges::count(m_pendingResearchCancels, researchId) > 0;
}

bool SimProxy::isResearchDone(std::uint32_t researchId) const {
    return m_player.getResearchManager().hasDoneResearch(researchId);
}

unsigned SimProxy::numSquadrons(std::uint32_t shipTypeId) const {
    // Sleeping squadrons are held in a list apart from the owned ones, so both are counted.
    const auto count = [&](const SquadronList& list) { return std::ranges::count(list, shipTypeId, &Squadron::getTypeKey); };
    return static_cast<unsigned>(count(m_player.getOwnedSquadrons()) + count(m_player.getSleepingSquadrons()));
}

unsigned SimProxy::numSquadronsQueued(std::uint32_t shipTypeId) const {
    // The comparison yields a bool, so each matching job adds one.
    const int queued = sumOverJobs(m_player, [&](const BuildJob& job) { return job.m_jobTypeOwner->typeIdToBuild == shipTypeId; });
    // Three queued jobs with a pending count of -1 give 2. The clamp comes before the conversion
    // to unsigned, where -1 would turn into a huge number.
    return std::max(queued + countPendingBuilds(shipTypeId), 0);
}

// Only ships that have a build queue are asked, as sumOverBuilders() skips the others.
unsigned SimProxy::numSubSystems(std::uint32_t typeKey) const {
    return sumOverBuilders(m_player, [&](const Ship& builder) { return builder.countSubSystemsOfType(typeKey); });
}

unsigned SimProxy::numSubSystemsQueued(std::uint32_t typeKey) const {
    const int queued = sumOverJobs(m_player, [&](const BuildJob& job) {
        // Every job must have its build data, whatever it builds, since this is read before the
        // kind of item is known.
        const BuildData& item = *job.m_jobTypeOwner->m_pBuildData;
        return item.isSubSystem() && item.getSubSystemTypeStringId() == typeKey;
    });
    return std::max(queued + countPendingBuilds(typeKey), 0);
}

int SimProxy::getUnitCapsRemaining(std::uint32_t shipTypeId) const {
    const SobStatic* type = SobStatic::findOrLoadById(SobType::Ship, shipTypeId);
    // A type that cannot be found has no room left, and so gives 0.
    return type ? m_player.getUnitCapsRemaining(type->getUnitCapsFamily(), type->getUnitCapsShipType()) : 0;
}

int SimProxy::getRUInResearch() const {
    // Each item is turned into whole RU before adding, so fractions are not carried from one item
    // to the next.
    return sumOverResearch(m_player, [](const ResearchData& item) { return toWholeRU(item.getMoneySpent()); });
}

int SimProxy::getRULeftInResearch() const {
    // Full costs less what is spent: items of 1000 and 500 with 300 spent leave 1200. Taking the
    // spent part from getRUInResearch() makes the two figures add up to the full cost exactly.
    return sumOverResearch(m_player, [](const ResearchData& item) { return item.getCost(); }) - getRUInResearch();
}

int SimProxy::getRUInBuildQueues() const {
    return sumOverJobs(m_player, [](const BuildJob& job) { return toWholeRU(job.getCostSpent()); });
}

int SimProxy::getRULeftInBuildQueues() const {
    // Works as for research, with the job's original cost as the full price.
    return sumOverJobs(m_player, [](const BuildJob& job) { return job.m_jobTypeOwner->originalCost; }) - getRUInBuildQueues();
}
