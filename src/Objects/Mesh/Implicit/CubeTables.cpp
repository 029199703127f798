#include "Objects/Mesh/Implicit/CubeTables.h"

namespace CubeTables {
namespace {

// Each face's corners, anticlockwise seen from outside the cube.
constexpr std::array<std::array<int, 4>, 6> kFaceCorners{
    {{0, 4, 7, 3}, {1, 2, 6, 5}, {0, 1, 5, 4}, {3, 7, 6, 2}, {0, 3, 2, 1}, {4, 5, 6, 7}}};

int edgeBetween(int a, int b) {
    for (int edge = 0; edge < 12; ++edge) {
        const auto& corners = kEdgeCorners[static_cast<std::size_t>(edge)];
        if ((corners[0] == a && corners[1] == b) || (corners[0] == b && corners[1] == a))
            return edge;
    }
    return -1;
}

// Walking each face anticlockwise seen from outside the cube, a segment of the surface's rim runs from the edge where
// the walk enters the inside to the edge where it leaves it; fanned in that order, the loops face the outside region.
Case makeCase(std::uint32_t outsideMask) {
    const auto inside = [&](int corner) { return (outsideMask & (1u << corner)) == 0; };
    std::array<int, 12> next;
    next.fill(-1);
    Case result;
    for (const auto& face : kFaceCorners) {
        std::array<int, 4> enters{}, exits{};
        int numEnters = 0, numExits = 0;
        for (int i = 0; i < 4; ++i) {
            const int a = face[static_cast<std::size_t>(i)], b = face[static_cast<std::size_t>((i + 1) % 4)];
            if (inside(a) == inside(b))
                continue;
            const int edge = edgeBetween(a, b);
            result.edges |= 1u << edge;
            if (inside(b))
                enters[static_cast<std::size_t>(numEnters++)] = i;
            else
                exits[static_cast<std::size_t>(numExits++)] = i;
        }
        // Pair each entry with the first exit after it: that cuts each inside corner off on its own.
        for (int e = 0; e < numEnters; ++e) {
            const int from = enters[static_cast<std::size_t>(e)];
            int best = -1;
            for (int step = 1; step < 4 && best < 0; ++step) {
                for (int x = 0; x < numExits; ++x) {
                    if (exits[static_cast<std::size_t>(x)] == (from + step) % 4)
                        best = exits[static_cast<std::size_t>(x)];
                }
            }
            const auto edgeAt = [&](int i) {
                return edgeBetween(face[static_cast<std::size_t>(i)], face[static_cast<std::size_t>((i + 1) % 4)]);
            };
            next[static_cast<std::size_t>(edgeAt(from))] = edgeAt(best);
        }
    }
    std::uint32_t done = 0;
    for (int start = 0; start < 12; ++start) {
        if (next[static_cast<std::size_t>(start)] < 0 || (done & (1u << start)))
            continue;
        std::vector<int> loop;
        for (int edge = start; !(done & (1u << edge)); edge = next[static_cast<std::size_t>(edge)]) {
            done |= 1u << edge;
            loop.push_back(edge);
        }
        for (std::size_t i = 1; i + 1 < loop.size(); ++i)
            result.triangles.push_back({loop[0], loop[i], loop[i + 1]});
    }
    return result;
}

}  // namespace

const std::array<Case, 256>& cases() {
    static const std::array<Case, 256> table = [] {
        std::array<Case, 256> built;
        for (std::uint32_t mask = 0; mask < 256; ++mask)
            built[mask] = makeCase(mask);
        return built;
    }();
    return table;
}

}  // namespace CubeTables
