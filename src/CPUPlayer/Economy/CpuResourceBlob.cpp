/*
 * Groups the resources on the map into blobs, clusters whose members are chained together by short
 * distances, and answers questions about each cluster. findAll() builds the blobs from the
 * resources awake at that moment. A blob keeps ids rather than pointers, and its queries resolve
 * them anew through getResources(), so slots, value and latched ships are current while membership
 * stays as it was found.
 */
#include "CPUPlayer/Economy/CpuResourceBlob.h"

#include "CPUPlayer/CpuCommon.h"
#include "Command/Latch/ResourceCommand.h"
#include "Ship/Ship.h"
#include "Sim/Universe.h"
#include "Sob/Resource/Resource.h"
#include "Squadron/Squadron.h"

#include <algorithm>

namespace {

// Two resources exactly this far apart are not linked.
constexpr float kLinkDistance = 1800.0f;

/// Takes the first of the resources out of the list, with all that are linked to it.
CpuResourceBlob takeBlob(std::vector<Sob*>& remaining) {
    std::vector<Sob*> members{remaining.front()};
    remaining.erase(remaining.begin());
    // The list grows while it is walked, so links spread from member to member. With resources at
    // 0, 1500 and 3000 on a line, the third joins through the second. An index is used because
    // inserting may invalidate iterators.
    for (std::size_t i = 0; i < members.size(); ++i) {
        const vector3 from = members[i]->getPosition();
        // Those too far away move to the front and stay; the returned range is the linked rest. It
        // points into the remaining list, so it must be copied before it is erased.
        const auto linked = std::ranges::stable_partition(remaining, [&](const Sob* other) {
            return distanceSq(other->getPosition(), from) >= square(kLinkDistance);
        });
        members.insert(members.end(), linked.begin(), linked.end());
        remaining.erase(linked.begin(), linked.end());
    }

    CpuResourceBlob blob;
    // One member can speak for all because findAll() hands over a single type at a time.
    blob.isSalvage = members.front()->getSobType() == SobType::Salvage;
    for (const Sob* member : members) {
        blob.resources.push_back(member->getSobID());
        blob.centre += member->getPosition() / static_cast<float>(members.size());
    }
    return blob;
}

}  // namespace

std::vector<CpuResourceBlob> CpuResourceBlob::findAll() {
    std::vector<CpuResourceBlob> blobs;
    for (const SobType type : {SobType::Asteroid, SobType::Salvage}) {
        // Works on a copy of the list, and ends because each call takes at least one resource out.
        for (auto remaining = Universe::instance().getAwakeTypeList(type).snapshot(); !remaining.empty();)
            blobs.push_back(takeBlob(remaining));
    }
    return blobs;
}

std::vector<Resource*> CpuResourceBlob::getResources() const {
    std::vector<Resource*> existing;
    for (const SobID& id : resources) {
        // Ids that no longer lead to a resource are passed over.
        if (Resource* resource = Resource::from(id.get()))
            existing.push_back(resource);
    }
    return existing;
}

bool CpuResourceBlob::holds(const Sob* resource) const {
    return resource && std::ranges::count(resources, resource->getSobID()) > 0;
}

std::vector<Ship*> CpuResourceBlob::latchedShips() const {
    std::vector<Ship*> ships;
    for (const Resource* resource : getResources()) {
        for (Sob* latched : resource->getLatchedSelection()) {
            if (Ship* ship = latched->asShip())
                ships.push_back(ship);
        }
    }
    return ships;
}

int CpuResourceBlob::latchPoints() const {
    int points = 0;
    // A depleted resource offers no slots, though ships still latched to it are counted by
    // latchedShips().
    for (const Resource* resource : getResources())
        points += resource->isDepleted() ? 0 : resource->getSlotCount();
    return points;
}

int CpuResourceBlob::resourceUnits() const {
    int units = 0;
    for (const Resource* resource : getResources())
        units += toWholeRU(resource->getResourceValue());
    return units;
}

int CpuResourceBlob::countFreeSlots(const CpuCommon& common) const {
    const auto taken =
        std::ranges::count_if(latchedShips(), [&](const Ship* ship) { return common.isAlly(ship->getOwnerIndex()); });
    // With 10 points at 1.5 collectors each and 18 allied ships latched, the result is -3: an
    // overfull blob gives a negative number.
    return toInt(static_cast<float>(latchPoints()) * common.tuning.collectorsPerLatchPoint - static_cast<float>(taken));
}

bool CpuResourceBlob::allyHarvestingAlone(const CpuCommon& common) const {
    return !isWorked() && std::ranges::any_of(latchedShips(), [&](const Ship* ship) {
        return ship->getOwnerIndex() != common.playerIndex() && common.isAlly(ship->getOwnerIndex());
    });
}

Sob* harvestTargetOf(const Squadron& collector) {
    const auto* command = dynamic_cast<const ResourceCommand*>(collector.getCommandOfType(CommandType::Resource));
    // The cast gives null for a missing command too, so one test covers both cases.
    return command ? command->getTarget() : nullptr;
}
