/*
 * Runs the build queue of one ship: it works out which types the ship may build, takes orders for
 * them, charges their cost step by step and delivers the result. update drives this in a fixed
 * order: availability first, then the first job of each track that is not paused, then the unit
 * caps. Jobs point to job types and entries point to both, so whatever removes one has to clear
 * its dependants first. m_jobsMasterList is the real queue, while m_entries is what the interface
 * shows, including previews of orders that have not been executed yet.
 */
#include "Rules/Production/BuildQueue.h"

#include "Rules/Players/Player.h"
#include "Rules/Production/BuildManager.h"
#include "Rules/Production/BuildQueueStatic.h"
#include "Rules/Production/Payment.h"
#include "Rules/Subsystems/HardPointManager.h"
#include "Ship/Hold/ShipHold.h"
#include "Ship/Ship.h"
#include "Ship/ShipStatic.h"
#include "Sim/GameEvents.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/Tuning/ITweak.h"
#include "Sim/Universe.h"

#include <algorithm>

namespace {

constexpr BuildTrack kTracks[] = {BuildTrack::Ship, BuildTrack::SubSystem};

template <class T>
T* findIf(const std::vector<std::unique_ptr<T>>& owners, auto accept) {
    const auto found = std::ranges::find_if(owners, [&](const std::unique_ptr<T>& owner) { return accept(*owner); });
    return found != owners.end() ? found->get() : nullptr;
}

auto findFitting(const std::vector<HardPoint*>& hardPoints, std::uint32_t typeId) {
    return std::ranges::find_if(hardPoints, [&](const HardPoint* point) { return point->getStatic().accepts(typeId); });
}

bool anyFits(const std::vector<HardPoint*>& hardPoints, std::uint32_t typeId) {
    return findFitting(hardPoints, typeId) != hardPoints.end();
}

// Jobs and entries are reordered alike.
std::int32_t idOf(const BuildQueueEntry& entry) {
    return entry.id;
}
std::int32_t idOf(const std::unique_ptr<BuildJob>& job) {
    return job->m_id;
}
const BuildJobType* typeOf(const BuildQueueEntry& entry) {
    return entry.jobType;
}
const BuildJobType* typeOf(const std::unique_ptr<BuildJob>& job) {
    return job->m_jobTypeOwner;
}

enum class Place { First, BehindItsOwnType };

// Lifts the element to the target and pushes those in between back by one, in their old order.
// With types and numbers A1 B2 A3, moving 3 behind its own type gives A1 A3 B2; with Place::First
// it gives A3 A1 B2. An element that is already in place also returns true.
bool moveUp(auto& list, std::int32_t id, Place place) {
    const auto moved = std::ranges::find_if(list, [id](const auto& element) { return idOf(element) == id; });
    if (moved == list.end())
        return false;
    auto target = list.begin();
    if (place == Place::BehindItsOwnType)
        target = std::find_if(target, moved, [&](const auto& element) { return typeOf(element) != typeOf(*moved); });
    std::rotate(target, moved, moved + 1);
    return true;
}

}  // namespace

const SaveTable BuildQueue::s_fields{
    "BuildQueue",
    {saveField<&BuildQueue::m_shipOwner>("m_shipOwner", Deterministic | NotNull),
     saveField<&BuildQueue::m_jobTypes>("m_jobTypes", Deterministic | NotNull),
     saveField<&BuildQueue::m_jobsMasterList>("m_jobsMasterList", Deterministic | NotNull),
     saveField<&BuildQueue::m_QueuePaused>("m_QueuePaused", Deterministic),
     saveField<&BuildQueue::m_totalJobs>("m_totalJobs", Deterministic),
     saveCounted<&BuildQueue::m_restrictedList>("m_restrictedList", Deterministic),
     saveField<&BuildQueue::m_couldBuildSomethingInLastFrame>("m_couldBuildSomethingInLastFrame")}};

BuildQueue::BuildQueue(Ship& owner) : m_shipOwner(&owner), m_whole(true) {}

BuildQueue::BuildQueue() = default;

BuildQueue::~BuildQueue() {
    // A queue that never got through postLoad may have no owner to announce to, which m_whole
    // guards against.
    if (m_whole && Universe::exists())
        dropAllJobs(m_shipOwner->getOwner());
}

void BuildQueue::postLoad() {
    saveCheck(m_shipOwner && m_shipOwner->getBuildQueue() == this && m_shipOwner->getOwner() &&
                  m_shipOwner->getShipStatic().builderStatic,
              "builder");
    for (const auto& job : m_jobsMasterList) {
        const BuildJobType* type = job->m_jobTypeOwner;
        saveCheck(type && findJobType(type->typeIdToBuild) == type, "build job");
        m_entries.push_back({job->m_id, job.get(), type});
    }
    m_shownPaused = m_QueuePaused;
    m_whole = true;
}

// Orders

BuildJob* BuildQueue::queueBuild(std::uint32_t typeId) {
    // Even an order that fails takes a number, so that the previews that follow it have guessed right.
    ++m_totalJobs;
    BuildJobType* type = findJobType(typeId);
    BuildJob* job =
        type ? m_jobsMasterList.emplace_back(std::make_unique<BuildJob>(*type, m_totalJobs)).get() : nullptr;
    // Called for a failed order too, so that its preview disappears.
    showJob(typeId, job);
    if (!job)
        return nullptr;
    ++type->numShipsRemaining;
    ++type->numShipsInBatch;
    raiseGameEvent(GameEvent_BuildUnitStart{&getPlayer(), type->m_pBuildData, m_shipOwner});
    return job;
}

bool BuildQueue::previewBuild(std::uint32_t typeId) {
    // A subsystem that already shows, as a job or a preview, is refused.
    const BuildJobType* type = findJobType(typeId);
    if (type && type->getTrack() == BuildTrack::SubSystem &&
        std::ranges::count(m_entries, type, &BuildQueueEntry::jobType))
        return false;
    // With m_totalJobs at 7 and two previews waiting, this one gets 10, the number queueBuild will
    // give once those two orders have run. An order for an unknown type still joins m_previews, as
    // it will use up a number as well.
    const std::int32_t id = m_totalJobs + static_cast<std::int32_t>(m_previews.size()) + 1;
    m_previews.push_back({id, typeId});
    if (type)
        m_entries.push_back({id, nullptr, type});
    m_changed = true;
    return true;
}

// Puts an executed order's job, if it made one, in the place of its preview. Older previews will never run now.
void BuildQueue::showJob(std::uint32_t typeId, const BuildJob* job) {
    m_changed = true;
    const auto placeholder = [this](const Preview& preview) {
        return std::ranges::find_if(m_entries,
                                    [&](const auto& entry) { return !entry.job && entry.id == preview.entryId; });
    };
    auto place = m_entries.end();
    // Drops previews from the front up to and including the first of this type. With previews of A
    // and B waiting, an executed B removes both, and its job goes where B stood. Without a preview
    // of the type none is dropped and the job goes to the end.
    for (bool found = std::ranges::count(m_previews, typeId, &Preview::typeId) == 0; !found; m_previews.pop_front()) {
        found = m_previews.front().typeId == typeId;
        place = placeholder(m_previews.front());
        if (place != m_entries.end())
            place = m_entries.erase(place);
    }
    if (job)
        m_entries.insert(place, {job->m_id, job, job->m_jobTypeOwner});
}

// The local form only takes the line off the display, and returns true even if it was not there;
// the job itself stays in the queue.
bool BuildQueue::cancelBuild(std::int32_t entryId, bool localOnly) {
    std::erase_if(m_entries, [entryId](const BuildQueueEntry& entry) { return entry.id == entryId; });
    m_changed = true;
    if (localOnly)
        return true;
    BuildJob* job = findJob(entryId);
    if (job)
        cancelJob(*job);
    return job != nullptr;
}

bool BuildQueue::moveToTopOfQueue(std::int32_t entryId, bool localOnly) {
    m_changed = true;
    const bool shown = moveUp(m_entries, entryId, Place::BehindItsOwnType);
    return localOnly ? shown : moveUp(m_jobsMasterList, entryId, Place::BehindItsOwnType);
}

void BuildQueue::setPaused(BuildTrack track, bool paused) {
    m_QueuePaused[static_cast<std::size_t>(track)] = paused;
    setShownPaused(track, paused);
    m_changed = true;
}

// Takes effect at the next refreshAvailability, which cancels the type's jobs through cancelJob.
void BuildQueue::restrictOnQueue(std::uint32_t typeId) {
    if (!isRestricted(typeId))
        m_restrictedList.push_back(typeId);
}

void BuildQueue::unrestrictOnQueue(std::uint32_t typeId) {
    std::erase(m_restrictedList, typeId);
}

// Ending jobs

void BuildQueue::removeJob(const BuildJob& job) {
    // Entries go first, as they hold plain pointers to the job. The second erase destroys it, so
    // the caller must not touch it afterwards.
    std::erase_if(m_entries, [&](const BuildQueueEntry& entry) { return entry.job == &job; });
    std::erase_if(m_jobsMasterList, [&](const auto& listed) { return listed.get() == &job; });
    m_changed = true;
}

void BuildQueue::cancelJob(BuildJob& job) {
    BuildJobType& type = *job.m_jobTypeOwner;
    --type.numShipsRemaining;
    // After three orders and one delivery the batch is 3 with 2 remaining; a cancel makes that 2
    // and 1, and cancelling the last resets the batch to 0.
    type.numShipsInBatch = type.numShipsRemaining > 0 ? type.numShipsInBatch - 1 : 0;
    // Worked out before removeJob, which destroys the job. A ratio of 0.5 on 300 units spent would
    // return 150.
    const FixedRU refund = scaleRU(job.getCostSpent(), ITweak::i()->buildData.buildCancelRefundRatio);
    removeJob(job);
    getPlayer().addResourceUnits(refund, ResourceReason::Refund);
    raiseGameEvent(GameEvent_BuildUnitCancel{&getPlayer(), type.m_pBuildData, m_shipOwner});
}

void BuildQueue::dropAllJobs(Player* announceTo) {
    m_entries.clear();
    m_previews.clear();
    // The exchange empties the queue before the first event goes out and keeps the jobs alive
    // during the loop. The types are cleared after it, because the events read them.
    for (const auto& job : std::exchange(m_jobsMasterList, {}))
        raiseGameEvent(GameEvent_BuildUnitCancel{announceTo, job->m_jobTypeOwner->m_pBuildData, m_shipOwner});
    m_jobTypes.clear();
    m_changed = true;
}

// Job types point to the previous player's own build items, so none may survive the change. The
// announcement goes to that player, whom getPlayer may no longer return.
void BuildQueue::clearOnOwnerChange(Player* previousOwner) {
    dropAllJobs(previousOwner);
}

// The step

void BuildQueue::update(float dt) {
    if (m_shipOwner->isDead() || !m_shipOwner->canDoPassiveActions() || !m_shipOwner->canDoAbility(AB_Builder))
        return;
    refreshAvailability();

    // The track whose job stands first in the queue has the first call on the player's resources.
    std::array<BuildTrack, kBuildTrackCount> tracks{kTracks[0], kTracks[1]};
    if (!m_jobsMasterList.empty() && typeOf(m_jobsMasterList.front())->getTrack() != tracks[0])
        std::swap(tracks[0], tracks[1]);
    for (const BuildTrack track : tracks)
        if (BuildJob* job = firstJobOf(track); job && !isPaused(track))
            work(*job, dt);

    for (const BuildTrack track : kTracks)
        checkUnitCaps(track);
    // Deliveries in this step may have used up the caps, so the flags are set last.
    for (const auto& job : m_jobsMasterList)
        job->m_unitCapsReached = isCapped(*job);
}

void BuildQueue::work(BuildJob& job, float dt) {
    BuildJobType& type = *job.m_jobTypeOwner;
    Player& player = getPlayer();
    if (!isCapped(job)) {
        // A rate of 12800 over a step of 0.1 seconds at speed 1 makes 1280 due, or 1.25 units.
        const FixedRU due = type.costPerSecond == BuildJobType::kInstantBuild
                                ? job.m_costLeft
                                : scaleRU(scaleRU(type.costPerSecond, dt), m_shipOwner->getBuildSpeedMultiplier());
        // Never more than the job still needs or the player has. Resources can be negative, and
        // without the lower bound of 0 the payment would add to the job's remaining cost.
        const FixedRU paid = std::max(std::min({due, job.m_costLeft, player.getResourceUnitsRaw()}), 0);
        job.m_costLeft -= paid;
        player.subtractResourceUnits(paid);
    }

    if (job.m_costLeft > 0) {
        raiseGameEvent(NDGameEvent_BuildingUnit{&player, m_shipOwner});
    } else if (deliver(type)) {
        if (--type.numShipsRemaining == 0)
            type.numShipsInBatch = 0;
        removeJob(job);
    } else {
        // The finished item had nowhere to go, so the job ends like a cancelled one, refund
        // included.
        cancelJob(job);
    }
}

bool BuildQueue::deliver(const BuildJobType& type) {
    if (type.getTrack() == BuildTrack::SubSystem) {
        SubSystem* subSystem = m_shipOwner->getHardPointManager().deployOnFreeHardPoint(type.typeIdToBuild);
        if (subSystem)
            raiseGameEvent(GameEvent_BuildSubSystemComplete{&getPlayer(), m_shipOwner, subSystem});
        return subSystem != nullptr;
    }
    ShipHold* hold = m_shipOwner->getShipHold();
    Squadron* squadron = hold ? hold->createDockedSquadron(type.sobNameToBuild, 0) : nullptr;
    if (squadron)
        raiseGameEvent(GameEvent_BuildUnitComplete{&getPlayer(), m_shipOwner, squadron});  // the interface pings it
    return squadron != nullptr;
}

// A job that the caps hold up lets the first one that they do not go ahead.
void BuildQueue::checkUnitCaps(BuildTrack track) {
    const BuildJob* first = firstJobOf(track);
    const bool blocked = first && isCapped(*first);
    if (blocked) {
        const auto canGoAhead = [&](const BuildJob& job) {
            return job.m_jobTypeOwner->getTrack() == track && !isCapped(job);
        };
        if (const BuildJob* next = findIf(m_jobsMasterList, canGoAhead)) {
            // It goes to the very front, ahead of the other track's jobs as well, and so becomes
            // the one that firstJobOf returns.
            moveUp(m_entries, next->m_id, Place::First);
            moveUp(m_jobsMasterList, next->m_id, Place::First);
            m_changed = true;
        }
    }
    // The exchange stores this step's state and hands back the last one, so the event goes out
    // only on the step in which the track becomes blocked, not on each one while it stays so.
    if (std::exchange(m_couldBuildSomethingInLastFrame[static_cast<std::size_t>(track)], !blocked) && blocked)
        raiseGameEvent(
            GameEvent_BuildUnitUnitCaps{&getPlayer(), typeOf(m_jobsMasterList.front())->m_pBuildData, m_shipOwner});
}

// What may be built

void BuildQueue::removeJobTypesIf(auto unwanted) {
    for (std::size_t i = 0; i < m_jobTypes.size();) {
        const BuildJobType* type = m_jobTypes[i].get();
        if (!unwanted(*type)) {
            ++i;
            continue;
        }
        // Cancelling changes the list, so the search starts afresh each time. The jobs must be
        // gone before their type is destroyed.
        while (BuildJob* job = findIf(m_jobsMasterList, [type](const BuildJob& j) { return j.m_jobTypeOwner == type; }))
            cancelJob(*job);
        std::erase_if(m_entries, [type](const BuildQueueEntry& entry) { return entry.jobType == type; });
        m_jobTypes.erase(m_jobTypes.begin() + static_cast<std::ptrdiff_t>(i));
        m_changed = true;
    }
}

void BuildQueue::refreshAvailability() {
    removeJobTypesIf([this](const BuildJobType& type) {
        return !type.m_pBuildData->requirementsMet(m_shipOwner) ||
               !getPlayer().getBuildManager().isAvailable(*type.m_pBuildData) || isRestricted(type.typeIdToBuild);
    });
    // Read after the first pass, whose cancelled jobs no longer reserve hardpoints. The second
    // pass touches only types without jobs, so the list stays right for addNewJobTypes.
    const std::vector<HardPoint*> unreserved = findUnreservedHardPoints();
    removeJobTypesIf([&](const BuildJobType& type) {
        return type.getTrack() == BuildTrack::SubSystem && type.numShipsRemaining == 0 &&
               !anyFits(unreserved, type.typeIdToBuild);
    });
    addNewJobTypes(unreserved);
}

// One free hardpoint that takes A or B lets both be offered. Once A is queued, its reservation
// leaves B without a place, and the next refresh drops B.
void BuildQueue::addNewJobTypes(const std::vector<HardPoint*>& unreserved) {
    std::vector<std::uint32_t> added;
    for (const auto& item : getPlayer().getBuildManager().getBuildData()) {
        const std::uint32_t id = item->getTypeId();
        if (!canBuildFamily(*item) || hasJobType(id) || isRestricted(id))
            continue;
        if ((item->isSubSystem() && !anyFits(unreserved, id)) || !item->requirementsMet(m_shipOwner))
            continue;
        m_jobTypes.push_back(std::make_unique<BuildJobType>(*item));
        added.push_back(id);
    }
    if (added.empty())
        return;
    m_changed = true;
    raiseGameEvent(GameEvent_BuildAvailable{&getPlayer(), added, m_shipOwner});
}

std::vector<HardPoint*> BuildQueue::findUnreservedHardPoints() const {
    std::vector<HardPoint*> hardPoints;
    m_shipOwner->collectFreeHardPoints(hardPoints);
    // Each job reserves the first hardpoint that fits, in queue order; a job that finds none takes
    // nothing.
    for (const auto& job : m_jobsMasterList)
        if (const auto reserved = findFitting(hardPoints, typeOf(job)->typeIdToBuild); reserved != hardPoints.end())
            hardPoints.erase(reserved);
    return hardPoints;
}

// Bypasses the queue, but leaves alone the hardpoints that queued jobs have reserved. False when
// no other one fits.
bool BuildQueue::placeSubSystem(std::uint32_t typeId) {
    const std::vector<HardPoint*> unreserved = findUnreservedHardPoints();
    const auto found = findFitting(unreserved, typeId);
    return found != unreserved.end() && (*found)->deploySubSystem(typeId);
}

// Queries

Player& BuildQueue::getPlayer() const {
    // Asked of the ship each time, so it follows a change of owner. The ship must have one.
    return *m_shipOwner->getOwner();
}

bool BuildQueue::isRestricted(std::uint32_t typeId) const {
    return std::ranges::count(m_restrictedList, typeId) > 0;
}

bool BuildQueue::isCapped(const BuildJob& job) const {
    const BuildJobType& type = *job.m_jobTypeOwner;
    return type.m_useUnitCaps && getPlayer().getUnitCapsRemaining(type.m_UCFamilyIndex, type.m_UCShipTypeIndex) == 0;
}

BuildJob* BuildQueue::firstJobOf(BuildTrack track) const {
    return findIf(m_jobsMasterList, [track](const BuildJob& job) { return job.m_jobTypeOwner->getTrack() == track; });
}

BuildJobType* BuildQueue::findJobType(std::uint32_t typeId) const {
    return findIf(m_jobTypes, [typeId](const BuildJobType& type) { return type.typeIdToBuild == typeId; });
}

BuildJobType* BuildQueue::findJobTypeForSubsystemType(std::uint32_t typeStringId) const {
    return findIf(m_jobTypes, [typeStringId](const BuildJobType& type) {
        // A ship's type string identifier reads as 0, so the kind is checked to keep a search for
        // 0 from matching it.
        return type.m_pBuildData->isSubSystem() && type.m_pBuildData->getSubSystemTypeStringId() == typeStringId;
    });
}

BuildJob* BuildQueue::findJob(std::int32_t jobId) const {
    return findIf(m_jobsMasterList, [jobId](const BuildJob& job) { return job.m_id == jobId; });
}

BuildJobType* BuildQueue::jobTypeOfJob(std::int32_t jobId) const {
    const BuildJob* job = findJob(jobId);
    return job ? job->m_jobTypeOwner : nullptr;
}

bool BuildQueue::hasJobInTrack(BuildTrack track) const {
    return firstJobOf(track) != nullptr;
}

bool BuildQueue::hasQueuedOfDisplayFamily(std::int32_t displayFamily, bool countShips, bool countSubsystems) const {
    // A type on offer counts even if no job of it is queued.
    return std::ranges::any_of(m_jobTypes, [&](const auto& type) {
        const BuildData& item = *type->m_pBuildData;
        return item.getDisplayFamilyIndex() == displayFamily && (item.isSubSystem() ? countSubsystems : countShips);
    });
}

bool BuildQueue::canBuildFamily(const BuildData& item) const {
    // The owner must be a builder, as builderStatic is used without a test; postLoad checks it for
    // a loaded queue.
    return m_shipOwner->getShipStatic().builderStatic->hasBuildFamily(item.getBuildFamilyIndex());
}
