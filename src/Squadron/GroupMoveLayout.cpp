/*
 * Gives each squadron of a joint move its slot, its present position and, if it has far to go, a
 * point at which to enter a corridor. layoutGroupMove computes the slots for all squadrons
 * together, then goes through them cluster by cluster. Each cluster's records pass through
 * addApproaches on their own, so corridors are parallel within a cluster.
 */
#include "Squadron/GroupMoveLayout.h"

#include "Squadron/Formation.h"
#include "Squadron/ProximityGroups.h"
#include "Squadron/Squadron.h"

#include <algorithm>
#include <span>

namespace {

/// How far a squadron flies before it is in its corridor. One that is nearer its slot goes straight there.
constexpr float kCorridorEntryDistance = 1000.0f;

// Projects a point 1000 along each direct way onto the line through the slot along the cluster's
// summed travel. With back at (0, 0, 1), a slot at the origin and a squadron at (3000, 0, 4000),
// onTheWay is (2400, 0, 3200) and the approach (0, 0, 3200).
void addApproaches(std::span<GroupMoveRecord> group) {
    vector3 travel;
    for (const GroupMoveRecord& record : group)
        travel += record.current - record.slot;
    const vector3 back = travel.normalized();

    for (GroupMoveRecord& record : group) {
        // At exactly 1000 the approach stays empty too.
        if (distanceSq(record.current, record.slot) <= square(kCorridorEntryDistance))
            continue;
        const vector3 onTheWay = record.current + (record.slot - record.current).withLength(kCorridorEntryDistance);
        record.approach = record.slot + back * dot(back, onTheWay - record.slot);
    }
}

}  // namespace

std::vector<GroupMoveRecord> layoutGroupMove(const SquadronList& squadrons, const vector3& reference,
                                             const vector3& destination, const vector3& heading,
                                             DestinationFormation::Alignment alignment) {
    const auto slots = computeDestinations(squadrons, destination, heading, vector3::unitY(), alignment);
    std::vector<GroupMoveRecord> records;
    records.reserve(slots.size());
    for (const std::span<Squadron* const> group : findProximityGroups(reference, squadrons)) {
        const std::size_t first = records.size();
        // Walking the slots rather than the group is what keeps the order of the destination
        // formation.
        for (const auto& [squadron, slot] : slots) {
            if (std::ranges::find(group, squadron) == group.end())
                continue;
            const Formation* formation = squadron->getFirstFormation();
            records.push_back({squadron, slot, formation ? formation->getPosition() : squadron->getPosition(), {}});
        }
        // Taken after the cluster's last push_back, and covers only the records that this cluster
        // added.
        addApproaches(std::span(records).subspan(first));
    }
    return records;
}

vector3 groupMoveHeading(const vector3& origin, const vector3& destination) {
    return vector3(destination.x - origin.x, 0.0f, destination.z - origin.z).normalized();
}

matrix3 legFrame(const vector3& point, const vector3& previousPoint) {
    const vector3 forward = (point - previousPoint).normalized();
    const vector3 right = cross(vector3::unitY(), forward).normalized();
    // For a leg along +z, right is +x and up is +y, which gives the identity.
    return matrix3::fromColumns(right, cross(forward, right), forward);
}
