#pragma once

#include "Math/Shapes.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <vector>

/// A fleet's groups as merging walks them. Each in turn looks for the first group of the list that it may join, and
/// one that joins another leaves the list, the last group taking its place. A group may join only one that is near
/// enough and not too large for the two together; most that a walk over the list asks are full, or far away. A tree
/// over the list's places keeps, for each run of places, the smallest size and count and the bounds of the places on
/// the map's plane, so that a search passes over every run that no group of it could pass, in the list's order.
class MergeFinder {
public:
    struct Group {
        vector3 place;  ///< as noted before the walk; it does not change while the finder lives
        std::uint32_t size = 0;
        std::int32_t count = 0;
        bool mayBeJoined = true;  ///< false for a group that is never joined
    };
    struct Limits {
        /// As the merging test compares it with distanceSq(); when it is not a finite number, no group is too far.
        float reachSq = 0.0f;
        /// The two sizes added may be this at most.
        std::uint32_t mostSize = 0;
        /// The two counts added, as an unsigned number, may be this at most.
        std::uint32_t mostCount = 0;
    };

    MergeFinder(std::span<const Group> groups, const Limits& limits);

    /// The place in the list of the first group that `accepts` takes, or nothing. `accepts(place)` must refuse every
    /// group that may not be joined, whose place lies at a squared distance of `reachSq` or more from `centre`, as
    /// distanceSq() works it out, or whose size and count added to the joiner's exceed the limits. It is asked only
    /// of places in the list, in their order, up to the first that it takes.
    template <class Accepts>
    std::optional<std::uint32_t> findFirst(const vector3& centre, std::size_t joinerSize, std::int32_t joinerCount,
                                           Accepts&& accepts) const;

    /// The group at this place has grown.
    void update(std::uint32_t place, std::uint32_t size, std::int32_t count);
    /// The group at this place leaves the list, and the last one takes its place, as in the list itself.
    void removeAt(std::uint32_t place);

private:
    struct Node {
        std::uint32_t leastSize = kNever;
        std::int32_t leastCount = 0;
        // The bounds of the places along x and z; a place that is not finite has bounds that reach everywhere.
        float minX = kInfinity;
        float maxX = -kInfinity;
        float minZ = kInfinity;
        float maxZ = -kInfinity;
    };
    static constexpr std::uint32_t kNever = ~0u;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    struct Search {
        float x = 0.0f;
        float z = 0.0f;
        bool bounded = false;  // by the distance
        std::uint64_t joinerSize = 0;
        std::int64_t joinerCount = 0;
    };

    static Node leafOf(const Group& group);
    static Node both(const Node& left, const Node& right);
    bool mayHold(const Node& node, const Search& search) const;
    void refreshAbove(std::size_t node);
    template <class Accepts>
    std::optional<std::uint32_t> findFirstBelow(std::size_t node, const Search& search, Accepts& accepts) const;

    Limits m_limits;
    float m_searchReach = 0.0f;
    bool m_countBounded = false;  // a sum of counts below zero is too large
    std::size_t m_leaves = 1;     // a power of two; leaf i is node m_leaves + i
    std::uint32_t m_count = 0;
    std::vector<Node> m_nodes;
};

template <class Accepts>
std::optional<std::uint32_t> MergeFinder::findFirstBelow(std::size_t node, const Search& search,
                                                         Accepts& accepts) const {
    if (!mayHold(m_nodes[node], search))
        return std::nullopt;
    if (node >= m_leaves) {
        const auto place = static_cast<std::uint32_t>(node - m_leaves);
        return place < m_count && accepts(place) ? std::optional(place) : std::nullopt;
    }
    if (const std::optional<std::uint32_t> found = findFirstBelow(2 * node, search, accepts))
        return found;
    return findFirstBelow(2 * node + 1, search, accepts);
}

template <class Accepts>
std::optional<std::uint32_t> MergeFinder::findFirst(const vector3& centre, std::size_t joinerSize,
                                                    std::int32_t joinerCount, Accepts&& accepts) const {
    if (m_count == 0)
        return std::nullopt;
    const Search search{.x = centre.x,
                        .z = centre.z,
                        .bounded = std::isfinite(centre.x) && std::isfinite(centre.z) && std::isfinite(m_searchReach),
                        .joinerSize = joinerSize,
                        .joinerCount = joinerCount};
    return findFirstBelow(1, search, accepts);
}
