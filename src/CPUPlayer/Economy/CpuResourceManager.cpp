/*
 * Keeps a computer player's picture of the resource fields and runs a state machine for each of
 * its collector and drop-off squadrons. update() refreshes the picture: it drops machines whose
 * squadron is gone, weighs the forces round each blob, sets the fleet's targets and recounts who
 * works where. process() then lets the machines act on that picture. Blobs are known by their
 * index in m_blobs, which m_activeBlobs, the refineries and the script hold too, so whatever
 * removes a blob has to void those indices.
 */
#include "CPUPlayer/Economy/CpuResourceManager.h"

#include "CPUPlayer/CpuClassifier.h"
#include "CPUPlayer/CpuCommon.h"
#include "CPUPlayer/Economy/CpuBuildManager.h"
#include "CPUPlayer/Fleet/CpuFleetCommand.h"
#include "CPUPlayer/Fleet/GroupOrders.h"
#include "Rules/Players/FamilyList.h"
#include "Rules/Production/BuildQueue.h"
#include "Ship/Ship.h"
#include "Sim/Save/SaveTable.h"
#include "Sob/Resource/Resource.h"
#include "Squadron/Squadron.h"

#include <algorithm>

namespace {

constexpr int kBlobPriority = 6;

bool isHarvesting(const Squadron* collector) {
    return !collector->isSleeping() && collector->getCommandOfType(CommandType::Resource);
}

}  // namespace

// The worked flags stand after m_blobs because loading them checks their number against the blobs
// and writes into them. m_activeBlobs is not saved; the next recount() fills it.
const SaveTable CpuResourceManager::s_fields{
    "CpuResourceManager",
    {saveField<&CpuResourceManager::m_lastKnownAvailableSlots>("m_lastKnownAvailableSlots"),
     saveField<&CpuResourceManager::m_lastKnownActiveBlobCount>("m_lastKnownActiveBlobCount"),
     saveField<&CpuResourceManager::m_canCollectSalvage>("m_canCollectSalvage"),
     saveField<&CpuResourceManager::m_resourceFamilyIndex>("m_resourceFamilyIndex"),
     saveField<&CpuResourceManager::m_refineryMachines>("m_refineryMachines"),
     saveField<&CpuResourceManager::m_collectorMachines>("m_collectorMachines"),
     saveField<&CpuResourceManager::m_blobs>("m_blobs"),
     saveCustom<&CpuResourceManager::saveWorkedBlobs, &CpuResourceManager::loadWorkedBlobs>("m_workedBlobs")}};

CpuResourceManager::CpuResourceManager(CpuCommon& common, LuaLibrary& functions) : m_common(common) {
    functions
        .bind("GetNumCollecting",
              [this] { return static_cast<unsigned>(std::ranges::count_if(collectors(), isHarvesting)); })
        .does("How many of the computer player's collectors are harvesting.");
    functions.bind("GetActiveCollectorSlots", [this] { return m_lastKnownAvailableSlots; })
        .does("How many more collectors the patches of resources being worked could take, at the last count.");
    functions.bind("GetActiveCollectorBlobs", [this] { return m_lastKnownActiveBlobCount; })
        .does("How many patches of resources were being worked, at the last count.");
    functions.bind("GetActiveBlobCount", [this] { return static_cast<unsigned>(m_activeBlobs.size()); })
        .does("How many patches of resources the computer player knows of that still hold resources.");
    functions
        .bind(
            "GetActiveBlobAt", [this](std::uint32_t i) { return i < m_activeBlobs.size() ? m_activeBlobs[i] : 0; },
            "GetActiveBlobAt(index)")
        .does("The patch of resources at that place among those that hold resources, counting from 0; 0 past the end.");
    functions.bind("CollectorsAtBlob", this, &CpuResourceManager::collectorsAtBlob, "CollectorsAtBlob(blob)")
        .does("How many of the computer player's collectors harvest at the patch.");
    functions
        .bind("CollectorCapacityOfRefineriesAtBlob", this, &CpuResourceManager::refineryCapacityAtBlob,
              "CollectorCapacityOfRefineriesAtBlob(blob)")
        .does("How many collectors the computer player's refineries at the patch can serve.");
    functions
        .bind(
            "SetResourceDockFamily",
            [this](std::string_view name) { m_resourceFamilyIndex = FamilyList::instance().dock.getIndex(name); },
            "SetResourceDockFamily(family)")
        .does("Sets the dock family of the ships that take in the collectors' resources.");
    functions
        .bind(
            "IsSalvage", [this](std::int32_t index) { return findBlob(index) && findBlob(index)->isSalvage; },
            "IsSalvage(blob)")
        .does("Whether the patch is salvage rather than asteroids.");
    functions
        .bind("GetNumberOfIdleRefineries",
              [this] { return static_cast<unsigned>(std::ranges::count_if(m_refineryMachines, &RefinerySM::isIdle)); })
        .does("How many of the computer player's refineries have nothing to do.");
}

// Removing first keeps a squadron at one machine of each kind, and adding it again builds a
// refinery machine whose capacity fits its present ships. A squadron of both classes gets both
// machines.
void CpuResourceManager::addSquadron(const Squadron& squadron) {
    removeSquadron(squadron);
    if (m_common.classifier->is(squadron, CpuClass::Collector))
        m_collectorMachines.emplace_back(squadron);
    if (m_common.classifier->is(squadron, CpuClass::DropOff) && squadron.hasShips())
        m_refineryMachines.emplace_back(m_common, squadron);
}

void CpuResourceManager::removeSquadron(const Squadron& squadron) {
    const auto runsIt = [&](const CpuController& machine) { return machine.getSquadronId() == squadron.getID(); };
    std::erase_if(m_collectorMachines, runsIt);
    std::erase_if(m_refineryMachines, runsIt);
}

Squadrons CpuResourceManager::collectors() const {
    Squadrons squadrons;
    for (const CollectorSM& machine : m_collectorMachines) {
        if (Squadron* squadron = machine.findSquadron(m_common))
            squadrons.push_back(squadron);
    }
    return squadrons;
}

CpuResourceBlob* CpuResourceManager::findBlob(std::int32_t index) {
    // A negative index turns into a huge unsigned number, so one comparison rejects both ends:
    // with 5 blobs, -1 and 5 both give null. The pointer goes stale when m_blobs is refilled or
    // erased from.
    return static_cast<std::size_t>(index) < m_blobs.size() ? &m_blobs[index] : nullptr;
}

int CpuResourceManager::collectorsAtBlob(std::int32_t index) const {
    if (static_cast<std::size_t>(index) >= m_blobs.size())
        return 0;
    // Asks for the collectors' present commands, not the lists of the last recount, so orders
    // given since then already show.
    return static_cast<int>(std::ranges::count_if(
        collectors(), [&](const Squadron* collector) { return m_blobs[index].holds(harvestTargetOf(*collector)); }));
}

int CpuResourceManager::refineryCapacityAtBlob(std::int32_t index) const {
    int capacity = 0;
    for (const RefinerySM& machine : m_refineryMachines) {
        // Refineries without a blob share the value kNoBlob, and the first test keeps them from
        // being added up as if they shared a place.
        if (index != CpuController::kNoBlob && machine.getBlob() == index)
            capacity += machine.getCapacity();
    }
    return capacity;
}

// The machines are cleaned first because recount() stores their squadrons without a null test. The
// loop over the blobs runs before the recount, so isWorked() still answers from the previous
// lists, and a defend target follows a change one update later.
void CpuResourceManager::update() {
    const auto isOrphaned = [&](const CpuController& machine) { return !machine.findSquadron(m_common); };
    std::erase_if(m_refineryMachines, isOrphaned);
    std::erase_if(m_collectorMachines, isOrphaned);

    for (CpuResourceBlob& blob : m_blobs) {
        blob.enemyValues = weigh(m_common.allianceAnalysis->getEnemyAreas(), blob.centre);
        blob.friendlyValues = weigh(m_common.allianceAnalysis->getFriendlyAreasUncounted(), blob.centre);
        blob.freeSlots = blob.countFreeSlots(m_common);
        updateDefendTarget(blob);
        updateGuardTarget(blob);
    }
    recount();
}

MilitaryValues CpuResourceManager::weigh(const std::vector<AnalysisArea>& areas, const vector3& place) const {
    // Areas nearer than `full` count whole, those beyond `none` not at all, with a straight slope
    // between. With 4000 and 8000, an area at 6000 adds 1 - 2000 / 4000, half its values. The
    // slope is reached only when `none` exceeds `full`, so the divisor is above 0.
    const float full = m_common.tuning.maxThreatAddedDistance;
    const float none = m_common.tuning.minThreatAddedDistance;
    MilitaryValues sum;
    for (const AnalysisArea& area : areas) {
        if (const float away = distance(area.centre, place); away < full)
            sum += area.ownValues;
        else if (away < none)
            sum += area.ownValues.scaled(1.0f - (away - full) / (none - full));
    }
    return sum;
}

void CpuResourceManager::updateDefendTarget(CpuResourceBlob& blob) {
    FleetTargetTracker& targets = m_common.fleetCommand->targets();
    if (!blob.isWorked())
        targets.defend.remove(std::exchange(blob.defendTargetId, 0));
    else if (!targets.defend.find(blob.defendTargetId))
        blob.defendTargetId = targets.addDefendPoint(blob.centre, kBlobPriority, TargetKind::Refinery);
}

// Sets the fleet on a squadron that is latched on here and is no ally. The one already hunted
// stays the target while it is among them, so the fleet is not sent from one to the next;
// otherwise the first in the list takes its place, or the id becomes 0.
void CpuResourceManager::updateGuardTarget(CpuResourceBlob& blob) {
    Squadrons poachers;
    for (const Ship* ship : blob.latchedShips()) {
        if (ship->getSquadron() && !m_common.isAlly(ship->getOwnerIndex()))
            poachers.push_back(ship->getSquadron());
    }

    FleetTargetList& targets = m_common.fleetCommand->targets().attack;
    const FleetTarget* hunted = targets.find(blob.guardTargetId);
    if (hunted && std::ranges::count(poachers, hunted->getSquadron()) > 0)
        return;
    targets.remove(blob.guardTargetId);
    blob.guardTargetId =
        poachers.empty() ? 0 : targets.addSquadron(*poachers.front(), kBlobPriority, TargetKind::Other);
}

void CpuResourceManager::recount() {
    m_activeBlobs.clear();
    m_lastKnownAvailableSlots = 0;
    for (CpuResourceBlob& blob : m_blobs) {
        blob.collectors.clear();
        blob.refineries.clear();
        blob.workedWhenSaved = false;
        m_lastKnownAvailableSlots += blob.latchPoints();
    }

    for (Squadron* collector : collectors()) {
        const Sob* target = isHarvesting(collector) ? harvestTargetOf(*collector) : nullptr;
        const auto blob =
            std::ranges::find_if(m_blobs, [&](const CpuResourceBlob& each) { return each.holds(target); });
        if (blob == m_blobs.end())
            continue;
        // The first collector found at a blob makes it active, so each index is listed once, in
        // the order of the collectors and not of the blobs.
        if (blob->collectors.empty())
            m_activeBlobs.push_back(static_cast<std::int32_t>(blob - m_blobs.begin()));
        blob->collectors.push_back(collector);
    }

    // This has to follow the collectors, since a refinery is listed only at a blob where some of
    // them harvest.
    for (const RefinerySM& machine : m_refineryMachines) {
        if (CpuResourceBlob* blob = findBlob(machine.getBlob()); blob && !blob->collectors.empty())
            blob->refineries.push_back(machine.findSquadron(m_common));
    }
    m_lastKnownActiveBlobCount = static_cast<std::int32_t>(m_activeBlobs.size());
}

// The lists of who works where are not saved, but the next update asks whether they are empty before it counts again.
void CpuResourceManager::saveWorkedBlobs(SaveGameData& data) const {
    std::vector<bool> worked;
    for (const CpuResourceBlob& blob : m_blobs)
        worked.push_back(blob.isWorked());
    data.write(worked);
}

void CpuResourceManager::loadWorkedBlobs(SaveGameData& data) {
    const auto worked = data.read<std::vector<bool>>();
    // Flags are matched to blobs by position, so the numbers must agree. Each flag lasts until the
    // next recount() clears it.
    data.checkField(worked.size() == m_blobs.size());
    for (std::size_t i = 0; i < worked.size(); ++i)
        m_blobs[i].workedWhenSaved = worked[i];
}

void CpuResourceManager::process() {
    m_canCollectSalvage = m_common.classifier->numActiveOfClass(m_common.playerIndex(), CpuClass::SalvageDropOff) > 0;
    for (CollectorSM& machine : m_collectorMachines)
        machine.update(m_common);

    // The fastest choose first.
    std::ranges::stable_sort(m_refineryMachines, {}, [&](const RefinerySM& machine) {
        // The speed is negated so that ascending order puts 350 before 200, and the id settles
        // ties the same way each time.
        return std::pair(-speedOf(machine.findSquadron(m_common)), machine.getSquadronId());
    });
    // Each refinery that takes a blob lowers the demand that the next one sees. With 6 collectors
    // and a capacity of 4 each, the demands are 6, 2 and -2, so a third refinery looks elsewhere
    // unless it is a mothership.
    for (RefinerySM& machine : m_refineryMachines)
        machine.update(m_common);
}

void CpuResourceManager::removeBlobNear(const vector3& point, float radius) {
    // Erasing a blob shifts those behind it, and an index kept by a refinery would then name
    // another blob. So all machines let go first, even those that work far from the point.
    for (RefinerySM& machine : m_refineryMachines)
        machine.forgetBlob();
    for (CollectorSM& machine : m_collectorMachines)
        machine.stopCollecting(m_common);

    FleetTargetTracker& targets = m_common.fleetCommand->targets();
    // One resource inside the sphere removes the whole blob, along with its fleet targets, whose
    // ids would otherwise be lost. A blob with no resources left has none inside and stays.
    std::erase_if(m_blobs, [&](const CpuResourceBlob& blob) {
        if (std::ranges::none_of(blob.getResources(), [&](const Resource* resource) {
                return distance(resource->getPosition(), point) <= radius;
            }))
            return false;
        targets.defend.remove(blob.defendTargetId);
        targets.attack.remove(blob.guardTargetId);
        return true;
    });
    m_activeBlobs.clear();
}

// Counts the slots afresh, as freeSlots dates from the last update. Blobs already being worked
// come first; another is considered only when none of those has room.
const CpuResourceBlob* CpuResourceManager::findBlobShortOfCollectors() const {
    const auto isShort = [&](const CpuResourceBlob& blob) { return blob.countFreeSlots(m_common) > 0; };
    for (const std::int32_t index : m_activeBlobs) {
        if (isShort(m_blobs[index]))
            return &m_blobs[index];
    }
    const auto found = std::ranges::find_if(m_blobs, isShort);
    return found != m_blobs.end() ? &*found : nullptr;
}

Ship* CpuResourceManager::builderNear(std::uint32_t type) const {
    const CpuResourceBlob* blob = findBlobShortOfCollectors();
    std::vector<Ship*> builders = m_common.buildManager->builders();
    std::erase_if(builders, [&](const Ship* builder) {
        return builder->getBuildQueue()->hasJobInTrack(BuildTrack::Ship) || !builder->getBuildQueue()->hasJobType(type);
    });
    // Empty lists must be caught here, because front() and the dereferenced min_element() both
    // need an element. A blob can outlast the last of its resources.
    if (!blob || blob->getResources().empty() || builders.empty())
        return nullptr;

    const vector3 place = blob->getResources().front()->getPosition();
    return *std::ranges::min_element(builders, {},
                                     [&](const Ship* builder) { return distanceSq(builder->getPosition(), place); });
}
