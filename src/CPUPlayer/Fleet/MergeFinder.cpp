#include "CPUPlayer/Fleet/MergeFinder.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

/// A group that the merging test takes has |dx| and |dz| below the distance, give or take the rounding of the
/// test, which this covers many times over. Not a finite number when the distance is not.
float searchReachOf(float reachSq) {
    constexpr float kSlackShare = 1e-3f;
    constexpr float kSlack = 1.0f;  // m
    return std::sqrt(reachSq) * (1.0f + kSlackShare) + kSlack;
}

}  // namespace

MergeFinder::MergeFinder(std::span<const Group> groups, const Limits& limits)
    : m_limits(limits), m_searchReach(searchReachOf(limits.reachSq)),
      m_countBounded(limits.mostCount <= static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())),
      m_leaves(std::bit_ceil(std::max<std::size_t>(groups.size(), 1))),
      m_count(static_cast<std::uint32_t>(groups.size())), m_nodes(2 * m_leaves) {
    for (std::size_t place = 0; place < groups.size(); ++place)
        m_nodes[m_leaves + place] = leafOf(groups[place]);
    for (std::size_t node = m_leaves - 1; node >= 1; --node)
        m_nodes[node] = both(m_nodes[2 * node], m_nodes[2 * node + 1]);
}

MergeFinder::Node MergeFinder::leafOf(const Group& group) {
    Node leaf;
    if (!group.mayBeJoined) {
        leaf.leastCount = std::numeric_limits<std::int32_t>::max();
        return leaf;  // too large for any joiner, and nowhere
    }
    leaf.leastSize = group.size;
    leaf.leastCount = group.count;
    if (std::isfinite(group.place.x) && std::isfinite(group.place.z)) {
        leaf.minX = leaf.maxX = group.place.x;
        leaf.minZ = leaf.maxZ = group.place.z;
    } else {
        leaf.minX = leaf.minZ = -kInfinity;
        leaf.maxX = leaf.maxZ = kInfinity;
    }
    return leaf;
}

// A run of places may hold a group that the test takes unless every group in it is too large or lies too far along x
// or z: then the exact test refuses each.
bool MergeFinder::mayHold(const Node& node, const Search& search) const {
    if (node.leastSize + search.joinerSize > m_limits.mostSize)
        return false;
    if (m_countBounded && node.leastCount + search.joinerCount > std::int64_t{m_limits.mostCount})
        return false;
    if (!search.bounded)
        return true;
    return !(node.minX - search.x > m_searchReach || search.x - node.maxX > m_searchReach ||
             node.minZ - search.z > m_searchReach || search.z - node.maxZ > m_searchReach);
}

MergeFinder::Node MergeFinder::both(const Node& left, const Node& right) {
    return {std::min(left.leastSize, right.leastSize), std::min(left.leastCount, right.leastCount),
            std::min(left.minX, right.minX),           std::max(left.maxX, right.maxX),
            std::min(left.minZ, right.minZ),           std::max(left.maxZ, right.maxZ)};
}

// A node that comes out as it was leaves the ones above it as they were. Bounds are compared by their bits, so that
// one that is not a number counts as unchanged only if it was so before.
void MergeFinder::refreshAbove(std::size_t node) {
    for (node /= 2; node >= 1; node /= 2) {
        const Node parent = both(m_nodes[2 * node], m_nodes[2 * node + 1]);
        if (std::memcmp(&parent, &m_nodes[node], sizeof(Node)) == 0)
            return;
        m_nodes[node] = parent;
    }
}

void MergeFinder::update(std::uint32_t place, std::uint32_t size, std::int32_t count) {
    Node& leaf = m_nodes[m_leaves + place];
    if (leaf.leastSize == kNever && leaf.maxX < leaf.minX)
        return;  // never joined
    leaf.leastSize = size;
    leaf.leastCount = count;
    refreshAbove(m_leaves + place);
}

void MergeFinder::removeAt(std::uint32_t place) {
    const std::uint32_t last = m_count - 1;
    m_nodes[m_leaves + place] = m_nodes[m_leaves + last];
    refreshAbove(m_leaves + place);
    m_nodes[m_leaves + last] = Node{.leastCount = std::numeric_limits<std::int32_t>::max()};
    refreshAbove(m_leaves + last);
    --m_count;
}
