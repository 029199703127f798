#pragma once

#include "Math/Vector.h"

#include <cstddef>
#include <span>
#include <vector>

/// Clusters one after another in a single list, so that making them takes a few lists rather than one for each.
struct SphereClusters {
    std::vector<std::size_t> members;  // indices into the spheres, cluster after cluster
    std::vector<std::size_t> ends;     // of each cluster in `members`, where the next begins

    std::size_t size() const { return ends.size(); }
    std::span<const std::size_t> operator[](std::size_t cluster) const {
        const std::size_t first = cluster == 0 ? 0 : ends[cluster - 1];
        return std::span(members).subspan(first, ends[cluster] - first);
    }
};

/// Sorts spheres into the clusters that chains of overlaps connect; touching is not enough. Each cluster lists indices
/// into `spheres`, and none is empty. The spheres are swept outwards from `reference`, which decides only the order.
SphereClusters sortIntoClusters(std::span<const vector4> spheres, const vector3& reference);
/// The same clusters, a list for each.
std::vector<std::vector<std::size_t>> clusterSpheres(std::span<const vector4> spheres, const vector3& reference);
