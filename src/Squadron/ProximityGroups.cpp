/*
 * Puts a sphere round each squadron's first formation, has the spheres sorted into clusters and
 * turns the resulting indices back into squadrons.
 */
#include "Squadron/ProximityGroups.h"

#include "Math/SphereClusters.h"
#include "Squadron/Formation.h"
#include "Squadron/Squadron.h"
#include "Squadron/SquadronList.h"

#include <utility>

namespace {

/// A squadron's neighbourhood, in extents of its first formation.
constexpr float kNeighbourhoodRadius = 2.5f;

}  // namespace

ProximityGroups findProximityGroups(const vector3& reference, const SquadronList& squadrons) {
    std::vector<vector4> spheres;
    spheres.reserve(squadrons.size());
    for (const Squadron* squadron : squadrons) {
        const Formation* formation = squadron->getFirstFormation();
        // A squadron without a formation still gets an entry, as sphere and squadron share an
        // index. An extent of 200 gives a radius of 500.
        spheres.push_back(formation ? vector4(formation->getPosition(), kNeighbourhoodRadius * formation->getExtent())
                                    : vector4());
    }
    SphereClusters clusters = sortIntoClusters(spheres, reference);
    ProximityGroups groups;
    groups.m_squadrons.reserve(clusters.members.size());
    for (const std::size_t index : clusters.members)
        groups.m_squadrons.push_back(squadrons[index]);
    // Ends of 2 and 5 mean members 0 to 1, then 2 to 4.
    groups.m_ends = std::move(clusters.ends);
    return groups;
}
