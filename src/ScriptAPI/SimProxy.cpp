/*
 * Answers questions about one player from its research manager, build queues and ships, corrected
 * by orders that were sent but have not run yet. sendOrder records an order as pending and then
 * passes it to the network functions, and orderExecuted takes that record away, so an order that
 * was sent needs its matching call. Pending builds are kept under a key, which is the ship type
 * or, for a subsystem, the id of its type text, and the queued counts compare with that same key.
 * The totals over builders, jobs and research go through the small templates at the top.
 */
#include "ScriptAPI/SimProxy.h"

#include "Net/Orders/OrderBuilders.h"
#include "Net/Orders/ProductionOrders.h"
#include "Rules/Players/Player.h"
#include "Rules/Production/BuildQueue.h"
#include "Rules/Production/ResearchData.h"
#include "Rules/Production/ResearchManager.h"
#include "Rules/Subsystems/SubSystemStatic.h"
#include "Scriptory/LuaLibrary.h"
#include "Ship/Ship.h"
#include "Sim/VkrIdentify.h"
#include "Sob/Static/SobStatic.h"
#include "Squadron/Squadron.h"

#include <algorithm>

namespace {

// Takes the first ship of each squadron that has a build queue and adds up valueOf. Squadrons
// without a ship or a queue are passed over, so valueOf may use getBuildQueue() without a check of
// its own.
int sumOverBuilders(const Player& player, auto valueOf) {
    int sum = 0;
    for (const Squadron* squadron : player.getBuildQueueSquadrons())
        if (const Ship* builder = squadron->getFirstShip(); builder && builder->getBuildQueue())
            sum += valueOf(*builder);
    return sum;
}

// Runs inside sumOverBuilders, which has already checked the queue. A valueOf that returns a bool
// makes this a count, since true adds 1.
int sumOverJobs(const Player& player, auto valueOf) {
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

/// Nothing when the builder or its job is gone.
std::optional<std::uint32_t> typeIdOf(const BuildOrder& order) {
    // An added build carries the type id itself. A cancellation carries the id of a job, so its
    // type has to be looked up in the builder's queue while the job is still there.
    if (order.isAdd())
        return static_cast<std::uint32_t>(order.getItemId());
    if (const Ship* builder = order.getOwnShip(); builder && builder->getBuildQueue())
        for (const auto& job : builder->getBuildQueue()->getJobs())
            if (job->m_id == order.getItemId())
                return job->m_jobTypeOwner->typeIdToBuild;
    return std::nullopt;
}

/// Subsystems are counted by their "typeString".
std::optional<std::uint32_t> countedKeyOf(const BuildOrder& order) {
    const auto id = typeIdOf(order);
    // The type is fetched only if the id is known to VkrIdentify. An unknown id is not an error:
    // it is returned unchanged as the key, as a ship's is.
    const SobStatic* type = id && VkrIdentify::hasSobId(*id) ? VkrIdentify::getSobStatic(*id) : nullptr;
    return type && type->getType() == SobType::SubSystem ? static_cast<const SubSystemStatic*>(type)->typeStringId : id;
}

// Erasing removes one equal entry and leaves the others, so the list works as a counter: 7 added
// twice and erased once is still pending once. Erasing a value that is not there does nothing.
template <class T>
void addOrErase(std::vector<T>& list, const T& value, bool add) {
    if (add)
        list.push_back(value);
    else if (const auto found = std::ranges::find(list, value); found != list.end())
        list.erase(found);
}

}  // namespace

void SimProxy::registerLuaFunctions(LuaLibrary& library) {
    library.bind("GetRU", this, &SimProxy::getRU).does("The resource units that the player has.");
    library.bind("IsResearchBusy", this, &SimProxy::isResearchBusy).does("Whether something is being researched.");
    library.bind("IsResearchAvailable", this, &SimProxy::isResearchAvailable)
        .does("Whether the research item of that id may be started: its requirements hold and it is not done.");
    library.bind("IsResearchDone", this, &SimProxy::isResearchDone).does("Whether the research item is done.");
    library.bind("CanResearch", this, &SimProxy::canResearch)
        .does("Whether the item is available and nothing else is being researched.");
    library.bind("NumSquadrons", this, &SimProxy::numSquadrons).does("How many squadrons of the ship type it has.");
    library.bind("NumSquadronsQ", this, &SimProxy::numSquadronsQueued)
        .does("How many squadrons of the ship type it has, with those ordered but not yet built.");
    library.bind("NumSquadronsFamily", [](int family) { return 0u; }).does("Always 0: families are not counted.");
    library.bind("NumSquadronsFamilyQ", [](int family) { return 0u; }).does("Always 0: families are not counted.");
    library.bind("NumSubSystems", this, &SimProxy::numSubSystems)
        .does("How many modules of the type it has, by the id of the module's type text.");
    library.bind("NumSubSystemsQ", this, &SimProxy::numSubSystemsQueued)
        .does("How many modules of the type it has, with those ordered but not yet built.");
}

void SimProxy::sendOrder(std::unique_ptr<Order> order) {
    // Recorded before it is sent, because the key of a cancellation comes from the job in the
    // queue, and because the failed build below must find its entry to take back.
    record(*order, true);
    if (const auto* build = dynamic_cast<const BuildOrder*>(order.get())) {
        if (!build->isAdd())
            sendCancelBuildOrder(build->getSob(), build->getPlayer(), build->getItemId());
        else if (!sendBuildOrder(build->getSob(), build->getPlayer(), build->getItemId(), SobID()))
            record(*order, false);  // it will never execute
    } else if (const auto* research = dynamic_cast<const ResearchOrder*>(order.get())) {
        sendResearchOrder(research->getResearchId(), research->getPlayer());
    } else if (const auto* cancel = dynamic_cast<const CancelResearchOrder*>(order.get())) {
        sendCancelResearchOrder(cancel->getResearchId(), cancel->getPlayer());
    }
}

// For a cancellation the key is worked out again from the builder's queue, so this must be called
// while the job is still in it, or no entry is found to erase.
void SimProxy::orderExecuted(const Order& order) {
    record(order, false);
}

// Adds the order to its list when pending is true and takes one equal entry out when it is false.
// Both ways derive the same key from the order, which is how the two calls meet.
void SimProxy::record(const Order& order, bool pending) {
    if (const auto* build = dynamic_cast<const BuildOrder*>(&order)) {
        if (const auto key = countedKeyOf(*build))
            addOrErase(m_pendingBuilds, PendingBuild{*key, build->isAdd()}, pending);
    } else if (const auto* research = dynamic_cast<const ResearchOrder*>(&order)) {
        addOrErase(m_pendingResearch, static_cast<std::uint32_t>(research->getResearchId()), pending);
    } else if (const auto* cancel = dynamic_cast<const CancelResearchOrder*>(&order)) {
        addOrErase(m_pendingResearchCancels, static_cast<std::uint32_t>(cancel->getResearchId()), pending);
    }
}

// Additions less cancellations, so the result can be negative. Two additions and one cancellation
// give 1; a lone cancellation gives -1, which takes one off the jobs that are still in the queue.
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
    // A start that is already on its way comes first and makes the item unavailable, even if a
    // cancellation of it is pending too.
    if (std::ranges::count(m_pendingResearch, researchId) > 0)
        return false;
    // An item whose cancellation is pending counts as available again, although the manager may
    // still hold it as being researched.
    return m_player.getResearchManager().isResearchAvailable(researchId) ||
           std::ranges::count(m_pendingResearchCancels, researchId) > 0;
}

bool SimProxy::isResearchDone(std::uint32_t researchId) const {
    return m_player.getResearchManager().hasDoneResearch(researchId);
}

unsigned SimProxy::numSquadrons(std::uint32_t shipTypeId) const {
    return static_cast<unsigned>(m_player.countSquadronsOfTypeKey(shipTypeId));
}

unsigned SimProxy::numSquadronsQueued(std::uint32_t shipTypeId) const {
    const int queued =
        sumOverJobs(m_player, [&](const BuildJob& job) { return job.m_jobTypeOwner->typeIdToBuild == shipTypeId; });
    // Clamped before it becomes unsigned, where a negative sum would turn into a huge count. One
    // job in the queue with two pending cancellations gives 1 - 2 = -1, and so 0.
    return std::max(queued + countPendingBuilds(shipTypeId), 0);
}

unsigned SimProxy::numSubSystems(std::uint32_t typeKey) const {
    // Looks at the first ships of the squadrons that have build queues, and at no other ships.
    return sumOverBuilders(m_player, [&](const Ship& builder) { return builder.countSubSystemsOfType(typeKey); });
}

unsigned SimProxy::numSubSystemsQueued(std::uint32_t typeKey) const {
    const int queued = sumOverJobs(m_player, [&](const BuildJob& job) {
        const BuildData& item = *job.m_jobTypeOwner->m_pBuildData;
        // Compares by type text and not by type id, to agree with the key under which countedKeyOf
        // files pending subsystems.
        return item.isSubSystem() && item.getSubSystemTypeStringId() == typeKey;
    });
    return std::max(queued + countPendingBuilds(typeKey), 0);
}

int SimProxy::getUnitCapsRemaining(std::uint32_t shipTypeId) const {
    const SobStatic* type = SobStatic::findOrLoadById(SobType::Ship, shipTypeId);
    return type ? m_player.getUnitCapsRemaining(type->getUnitCapsFamily(), type->getUnitCapsShipType()) : 0;
}

int SimProxy::getRUInResearch() const {
    // Each item is made whole before it is added, so the total can be lower or higher than
    // rounding the sum once would give.
    return sumOverResearch(m_player, [](const ResearchData& item) { return toWholeRU(item.getMoneySpent()); });
}

int SimProxy::getRULeftInResearch() const {
    // Full cost less what is paid. Items that cost 500 and 800, with 200 and 0 paid, give 1300 -
    // 200 = 1100. Using getRUInResearch for the paid part makes the two answers add up to the full
    // cost.
    return sumOverResearch(m_player, [](const ResearchData& item) { return item.getCost(); }) - getRUInResearch();
}

int SimProxy::getRUInBuildQueues() const {
    return sumOverJobs(m_player, [](const BuildJob& job) { return toWholeRU(job.getCostSpent()); });
}

int SimProxy::getRULeftInBuildQueues() const {
    // Works as getRULeftInResearch does, with the original cost of each job as the full price.
    return sumOverJobs(m_player, [](const BuildJob& job) { return job.m_jobTypeOwner->originalCost; }) -
           getRUInBuildQueues();
}
