/*
 * Builds a lumpy body once, then answers how far its surface lies from the centre in a given
 * direction. The constructor blends spheres into a mesh, copies out the triangles and files them
 * under cells of a cube of directions. A query looks up the cell of its ray and tests the
 * triangles filed there. Filling and lookup share one numbering of cells, so the two have to
 * change together.
 */
#include "Assets/Modelling/Blob.h"

#include "Assets/Modelling/Noise.h"
#include "Objects/Mesh/Implicit/ImplicitSurface.h"

#include <algorithm>
#include <cmath>

namespace Assets {
namespace {

constexpr std::uint32_t kLumps = 6;
constexpr std::uint32_t kLumpKeys = 40;  // apart from the keys of the craters and cuts
constexpr float kCoreRadius = 0.62f;
constexpr float kCubelet = 0.09f;

// Uses values 0 to 2 of the key; the constructor takes 3 and 4 of the same key for a lump's
// distance and size, so the draws stay independent.
vector3 randomDirection(std::uint32_t key) {
    return (vector3(chance(key, 0), chance(key, 1), chance(key, 2)) - vector3::all(0.5f)).normalized();
}

// The distance along a ray from the centre at which it passes through a triangle, or a negative number.
float crossing(const vector3& direction, const std::array<vector3, 3>& triangle) {
    const vector3 edge1 = triangle[1] - triangle[0], edge2 = triangle[2] - triangle[0];
    const vector3 across = direction.cross(edge2);
    const float determinant = edge1.dot(across);
    // The ray runs parallel to the triangle or the triangle has no area; dividing would give no
    // usable u and v.
    if (determinant == 0.0f)
        return -1.0f;
    const vector3 toOrigin = -triangle[0];
    const float u = toOrigin.dot(across) / determinant;
    if (u < 0.0f || u > 1.0f)
        return -1.0f;
    const vector3 up = toOrigin.cross(edge1);
    const float v = direction.dot(up) / determinant;
    if (v < 0.0f || u + v > 1.0f)
        return -1.0f;
    return edge2.dot(up) / determinant;
}

}  // namespace

BlobBody::BlobBody(std::uint32_t seed) {
    CorePtr<ImplicitSurface> surface = ImplicitSurface::create();
    surface->addPoint({}, kCoreRadius);
    for (std::uint32_t i = 0; i < kLumps; ++i) {
        const std::uint32_t lump = scramble(seed, kLumpKeys + i);
        surface->addPoint(randomDirection(lump) * (0.3f + 0.25f * chance(lump, 3)), 0.22f + 0.16f * chance(lump, 4));
    }
    // On failure both lists stay empty, and radius() then answers 1 for every direction.
    if (!surface->tesselate(kCubelet))
        return;
    const ImplicitMesh& mesh = surface->getImplicitMesh();
    const auto at = [&](std::uint32_t index) {
        const vector4& p = mesh.getVertices()[index].position;
        return vector3{p.x, p.y, p.z};
    };
    const auto indices = mesh.getIndices();
    m_triangles.reserve(indices.size() / 3);
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3)
        m_triangles.push_back({at(indices[t]), at(indices[t + 1]), at(indices[t + 2])});

    // A triangle is much smaller than a cell, so the cells around its corners hold it.
    m_cells.resize(6 * kCells * kCells);
    for (std::uint32_t t = 0; t < m_triangles.size(); ++t) {
        for (const vector3& corner : m_triangles[t]) {
            const int cell = cellOf(corner), face = cell / (kCells * kCells);
            const int row = cell / kCells % kCells, column = cell % kCells;
            for (int r = std::max(row - 1, 0); r <= std::min(row + 1, kCells - 1); ++r) {
                for (int c = std::max(column - 1, 0); c <= std::min(column + 1, kCells - 1); ++c) {
                    auto& list = m_cells[static_cast<std::size_t>((face * kCells + r) * kCells + c)];
                    // Triangles are filed in rising order, so a repeat from another corner of the
                    // same triangle can only be the last entry.
                    if (list.empty() || list.back() != t)
                        list.push_back(t);
                }
            }
        }
    }
}

int BlobBody::cellOf(const vector3& direction) {
    const vector3 size{std::abs(direction.x), std::abs(direction.y), std::abs(direction.z)};
    const int axis = size.x >= size.y && size.x >= size.z ? 0 : size.y >= size.z ? 1 : 2;
    const int face = axis * 2 + (direction[axis] < 0.0f ? 1 : 0);
    // Keeps a zero direction from dividing by zero; it lands in a middle cell.
    const float across = std::max(size[axis], 1e-30f);
    const auto cellAlong = [&](float value) {
        // Maps -1..1 across the face to 0..16: a ratio of 0.5 gives cell 12. The clamp puts a
        // ratio of exactly 1, which would give 16, into cell 15.
        return std::clamp(static_cast<int>((value / across + 1.0f) * 0.5f * kCells), 0, kCells - 1);
    };
    return (face * kCells + cellAlong(direction[(axis + 1) % 3])) * kCells + cellAlong(direction[(axis + 2) % 3]);
}

float BlobBody::radius(const vector3& direction) const {
    // crossing() measures in lengths of the direction, so only a unit vector yields a true
    // distance.
    const vector3 unit = direction.normalized();
    float farthest = -1.0f;
    if (!m_cells.empty()) {
        for (const std::uint32_t t : m_cells[static_cast<std::size_t>(cellOf(unit))])
            farthest = std::max(farthest, crossing(unit, m_triangles[t]));
    }
    if (farthest <= 0.0f) {  // where faces of the cube meet, a ray may pass a triangle filed under the other face
        for (const auto& triangle : m_triangles)
            farthest = std::max(farthest, crossing(unit, triangle));
    }
    return farthest > 0.0f ? farthest : 1.0f;
}

}  // namespace Assets
