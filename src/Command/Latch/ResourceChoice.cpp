// ResourceCommand: the choice of a resource.
#include "Command/Dock/DockCommand.h"
#include "Command/Latch/ResourceCommand.h"
#include "Ship/Ship.h"
#include "Sim/Tuning/ITweak.h"
#include "Sim/Universe.h"
#include "Sob/Resource/Resource.h"
#include "Squadron/Squadron.h"

#include <algorithm>

namespace {

/// A resource without slots holds nothing that a collector could get at.
bool isHarvestable(const Sob* sob) {
    const Resource* resource = Resource::from(sob);
    return resource && !resource->isDepleted() && resource->getSlotCount() > 0;
}

bool isSalvage(const Sob& sob) {
    return sob.getSobType() == SobType::Salvage;
}

void forEachHarvestableWithin(const vector3& centre, float radius, auto visit) {
    for (SobType type : {SobType::Asteroid, SobType::Salvage})
        for (Sob* sob : Universe::instance().getAwakeTypeList(type))
            if (isHarvestable(sob) && distance(sob->getPosition(), centre) <= radius)
                visit(sob);
}

}  // namespace

/// Whether one resource is better than another for a collector: near, uncrowded, rich, and on the way to its drop-off.
class ResourceCommand::CompareResources {
public:
    // The command is null for a ship that is not harvesting yet, and the test for the kind of
    // resource is then skipped.
    CompareResources(const Ship& ship, const Ship* dropOff)
        : m_ship(ship), m_dropOff(dropOff), m_command(ship.findCommand<ResourceCommand>(CommandType::Resource)) {}

    bool operator()(const Sob* first, const Sob* second) const {
        const Resource& a = *Resource::from(first);
        const Resource& b = *Resource::from(second);
        // After the first choice a collector stays with the kind that it has been harvesting. Kind
        // outranks distance and crowding.
        if (m_command && !m_command->m_firstTime && isSalvage(a) != isSalvage(b))
            return isSalvage(a) == m_command->m_resourcingSalvage;
        // If both are taken, neither is better in either order, which keeps the ordering strict.
        if (isTaken(a) || isTaken(b))
            return !isTaken(a);
        if (score(a) != score(b))
            return score(a) < score(b);
        if (fillsShip(a) != fillsShip(b))
            return fillsShip(a);
        // Without a drop-off the ids settle the tie. This has to come before quadrant(), which
        // dereferences m_dropOff.
        if (!m_dropOff)
            return a.getSobID().getId() < b.getSobID().getId();
        if (quadrant(a) != quadrant(b))
            return quadrant(a) < quadrant(b);
        return distanceTo(a) < distanceTo(b);
    }

private:
    // Full slots rule out salvage only; a crowded asteroid merely scores worse.
    static bool isTaken(const Resource& resource) { return isSalvage(resource) && resource.getFreeSlotCount() <= 0; }

    float distanceTo(const Resource& resource) const { return distance(m_ship.getPosition(), resource.getPosition()); }

    // Lower is better. With a similarDistance of 1000, a resource 3500 away is in band 3; two
    // interested ships and four slots give a crowd of 2 - 4 + 1 = -1, so the score is 2. Totals
    // below zero are cut to zero, so near resources with slots to spare tie, and the later tests
    // decide.
    int score(const Resource& resource) const {
        const int band = toInt(distanceTo(resource)) / std::max(ITweak::i()->resource.similarDistance, 1);
        const int crowd = static_cast<int>(resource.getInterestedShips().size()) - resource.getSlotCount() + 1;
        return std::max(0, band + crowd);
    }

    bool fillsShip(const Resource& resource) const {
        return resource.getResourceValue() >= toFixedRU(m_ship.getResourceCapacity()) - m_ship.getResources();
    }

    // Measures the turn at the drop-off between flying home and flying on to the resource, in
    // steps of 90 degrees. With the ship at 0 and the drop-off at 10 on a line, a resource at 15
    // lies straight on and gives 0, while one at 5 means turning right back and gives the highest
    // value.
    int quadrant(const Resource& resource) const {
        const vector3 homeward = (m_dropOff->getPosition() - m_ship.getPosition()).normalized();
        const vector3 onward = (resource.getPosition() - m_dropOff->getPosition()).normalized();
        return floorToInt(safeAcos(dot(onward, homeward)) / kHalfPi);
    }

    const Ship& m_ship;
    const Ship* m_dropOff;
    const ResourceCommand* m_command;
};

Resource* ResourceCommand::findNearbyResource(bool limitRange, const Ship& ship, const Ship* dropOff) {
    const CompareResources isBetter(ship, dropOff);
    Sob* best = nullptr;
    forEachHarvestableWithin(ship.getPosition(), limitRange ? ITweak::i()->resource.maxDistanceToNewRU : kFloatMax,
                             [&](Sob* sob) {
                                 if (!best || isBetter(sob, best))
                                     best = sob;
                             });
    return Resource::from(best);
}

// Given targets come before any search. The first time, the head of the list is taken unranked and
// a search has no range limit; later the ranking and the limit apply.
Resource* ResourceCommand::findResource(bool firstTime) {
    const Ship& ship = getCollector();
    const Ship* dropOff = DockCommand::findDockTarget(ship);
    m_resourceTargetList.keepIf(isHarvestable);
    if (m_resourceTargetList.empty())
        return findNearbyResource(!firstTime, ship, dropOff);
    return Resource::from(firstTime ? m_resourceTargetList.front()
                                    : m_resourceTargetList.findBest(CompareResources(ship, dropOff)));
}

Sob* ResourceCommand::findBestResourceFor(const Squadron& squadron) {
    const Ship* ship = squadron.getFirstShip();
    return ship ? findNearbyResource(false, *ship, DockCommand::findDockTarget(*ship)) : nullptr;
}

void ResourceCommand::addNearbyResources(Selection& targets, const Ship* ship) {
    // An empty selection has no middle to search around.
    if (ship && !targets.empty())
        forEachHarvestableWithin(targets.getAveragePosition(), ITweak::i()->resource.initialExtraResourcesDistance,
                                 [&](Sob* sob) { targets.add(sob); });
}
