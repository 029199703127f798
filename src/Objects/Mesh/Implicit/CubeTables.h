// Which edges of a cubelet the surface crosses, and the triangles that join the crossings, for each of the 256 ways
// its eight corners can lie inside or outside.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace CubeTables {

/// Corner pairs of the twelve edges: four around z = 0, four around z = 1, then four along z.
inline constexpr std::array<std::array<int, 2>, 12> kEdgeCorners{
    {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6}, {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}}};

/// The neighbouring cubelets that share each edge.
enum Face : std::uint32_t { MinusX = 1, PlusX = 2, MinusY = 4, PlusY = 8, MinusZ = 16, PlusZ = 32 };
inline constexpr std::array<std::uint32_t, 12> kEdgeFaces{20, 18, 24, 17, 36, 34, 40, 33, 5, 6, 10, 9};

struct Case {
    std::uint32_t edges = 0;                    ///< bit e when edge e is crossed
    std::vector<std::array<int, 3>> triangles;  ///< edge numbers, anticlockwise seen from the outside
};

/// Indexed by the corner mask whose bit i is set when corner i lies outside (its value below the iso value).
/// The tables are derived once from the faces of the cube: on a face with two inside corners opposite each other,
/// each inside corner is cut off alone, so neighbouring cubelets always agree and the surface is closed.
const std::array<Case, 256>& cases();

}  // namespace CubeTables
