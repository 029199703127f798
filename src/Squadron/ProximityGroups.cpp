#include "Squadron/ProximityGroups.h"

#include "Math/SphereClusters.h"
#include "Squadron/Formation.h"
#include "Squadron/Squadron.h"
#include "Squadron/SquadronList.h"

namespace {

/// A squadron's neighbourhood, in extents of its first formation.
constexpr float kNeighbourhoodRadius = 2.5f;

}  // namespace

std::vector<std::vector<Squadron*>> findProximityGroups(const vector3& reference, const SquadronList& squadrons) {
    std::vector<vector4> spheres;
    spheres.reserve(squadrons.size());
    for (const Squadron* squadron : squadrons) {
        const Formation* formation = squadron->getFirstFormation();
        spheres.push_back(formation ? vector4(formation->getPosition(), kNeighbourhoodRadius * formation->getExtent())
                                    : vector4());
    }
    const std::vector<std::vector<std::size_t>> clusters = clusterSpheres(spheres, reference);
    std::vector<std::vector<Squadron*>> groups;
    groups.reserve(clusters.size());
    for (const auto& cluster : clusters) {
        std::vector<Squadron*>& group = groups.emplace_back();
        group.reserve(cluster.size());
        for (const std::size_t index : cluster)
            group.push_back(squadrons[index]);
    }
    return groups;
}
