#include "Math/SphereClusters.h"

#include <algorithm>
#include <utility>

namespace {

struct Entry {
    std::size_t sphere = 0;
    float nearDistance = 0.0f;  // from the reference point
    std::size_t cluster = 0;
};

bool overlap(const vector4& a, const vector4& b) {
    return square(a.w + b.w) > distanceSq(a.xyz(), b.xyz());
}

}  // namespace

std::vector<std::vector<std::size_t>> clusterSpheres(std::span<const vector4> spheres, const vector3& reference) {
    std::vector<Entry> entries;
    for (std::size_t i = 0; i < spheres.size(); ++i)
        entries.push_back({i, distance(reference, spheres[i].xyz()) - spheres[i].w});
    std::ranges::stable_sort(entries, {}, &Entry::nearDistance);

    std::vector<std::vector<std::size_t>> clusters;  // of indices into `entries`, until the end
    for (std::size_t i = 0; i < entries.size(); ++i) {
        entries[i].cluster = i;
        clusters.push_back({i});
    }

    for (auto a = entries.begin(); a != entries.end(); ++a) {
        const float farDistance = a->nearDistance + 2.0f * spheres[a->sphere].w;
        for (auto b = a + 1; b != entries.end() && b->nearDistance <= farDistance; ++b) {
            if (b->cluster == a->cluster || !overlap(spheres[a->sphere], spheres[b->sphere]))
                continue;
            for (const std::size_t member : std::exchange(clusters[b->cluster], {})) {
                entries[member].cluster = a->cluster;
                clusters[a->cluster].push_back(member);
            }
        }
    }

    std::erase_if(clusters, [](const auto& cluster) { return cluster.empty(); });
    for (auto& cluster : clusters)
        for (std::size_t& member : cluster)
            member = entries[member].sphere;
    return clusters;
}
