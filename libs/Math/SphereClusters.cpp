#include "Math/SphereClusters.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

struct Entry {
    std::size_t sphere = 0;
    float nearDistance = 0.0f;  // from the reference point
    std::size_t cluster = 0;
};

constexpr std::size_t kEnd = std::numeric_limits<std::size_t>::max();

/// An entry's place in the chain of its cluster; the head's also tells the chain's tail and length.
struct Chain {
    std::size_t next = kEnd;
    std::size_t last = 0;
    std::size_t length = 1;
};

bool overlap(const vector4& a, const vector4& b) {
    return square(a.w + b.w) > distanceSq(a.xyz(), b.xyz());
}

}  // namespace

SphereClusters sortIntoClusters(std::span<const vector4> spheres, const vector3& reference) {
    // A move order sorts its squadrons every time: the working lists keep their room for the next.
    thread_local std::vector<Entry> entries;
    thread_local std::vector<Chain> chains;
    entries.clear();
    entries.reserve(spheres.size());
    for (std::size_t i = 0; i < spheres.size(); ++i)
        entries.push_back({i, distance(reference, spheres[i].xyz()) - spheres[i].w});
    std::ranges::stable_sort(entries, {}, &Entry::nearDistance);

    // Each cluster is a chain of indices into `entries`, headed by the entry it began with, so that joining two
    // appends one chain to the other rather than copying a list. A cluster that has joined another is left empty.
    const std::size_t count = entries.size();
    chains.assign(count, Chain{});
    for (std::size_t i = 0; i < count; ++i) {
        entries[i].cluster = i;
        chains[i].last = i;
    }

    for (auto a = entries.begin(); a != entries.end(); ++a) {
        const float farDistance = a->nearDistance + 2.0f * spheres[a->sphere].w;
        for (auto b = a + 1; b != entries.end() && b->nearDistance <= farDistance; ++b) {
            if (b->cluster == a->cluster || !overlap(spheres[a->sphere], spheres[b->sphere]))
                continue;
            const std::size_t into = a->cluster;
            const std::size_t joining = b->cluster;
            for (std::size_t member = joining; member != kEnd; member = chains[member].next)
                entries[member].cluster = into;
            chains[chains[into].last].next = joining;
            chains[into].last = chains[joining].last;
            chains[into].length += std::exchange(chains[joining].length, 0);
        }
    }

    SphereClusters clusters;
    clusters.members.reserve(count);
    clusters.ends.reserve(
        static_cast<std::size_t>(std::ranges::count_if(chains, [](const Chain& chain) { return chain.length != 0; })));
    for (std::size_t head = 0; head < count; ++head) {
        if (chains[head].length == 0)
            continue;
        for (std::size_t member = head; member != kEnd; member = chains[member].next)
            clusters.members.push_back(entries[member].sphere);
        clusters.ends.push_back(clusters.members.size());
    }
    return clusters;
}

std::vector<std::vector<std::size_t>> clusterSpheres(std::span<const vector4> spheres, const vector3& reference) {
    const SphereClusters sorted = sortIntoClusters(spheres, reference);
    std::vector<std::vector<std::size_t>> clusters;
    clusters.reserve(sorted.size());
    for (std::size_t cluster = 0; cluster < sorted.size(); ++cluster) {
        const std::span<const std::size_t> members = sorted[cluster];
        clusters.emplace_back(members.begin(), members.end());
    }
    return clusters;
}
