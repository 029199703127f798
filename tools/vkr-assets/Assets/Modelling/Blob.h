// The lumpy bodies of asteroids and pebbles: a blend of spheres, tesselated once and then measured along rays.
#pragma once

#include "Math/Vector.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Assets {

/// A large sphere blended with a few smaller ones around it, chosen by the seed; about 1 across from its centre.
class BlobBody {
public:
    explicit BlobBody(std::uint32_t seed);

    /// How far from the centre the surface lies in a direction (of any length): where the ray leaves it last.
    float radius(const vector3& direction) const;

private:
    static constexpr int kCells = 16;  // across each face of a cube of directions

    static int cellOf(const vector3& direction);

    std::vector<std::array<vector3, 3>> m_triangles;
    std::vector<std::vector<std::uint32_t>> m_cells;  // the triangles near each direction
};

}  // namespace Assets
