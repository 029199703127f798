#pragma once

#include "Math/Shapes.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

class ByteReader;

/// Divides a mesh's box into equal cells, and lists for each the triangles that cross it.
class TriangleGrid {
public:
    /// Three 32-bit dimensions; then for each cell, x innermost, a 32-bit count and the 16-bit triangle ids.
    bool read(ByteReader& chunk, const AABB& box);
    /// One more than the highest id that a cell lists.
    std::size_t countTrianglesNeeded() const { return m_marks.size(); }

    /// Appends the triangles of the cells that the sphere's box covers: each once, in the order first met.
    void collect(const vector3& centre, float radius, std::vector<std::uint16_t>& out) const;

private:
    using Cell = std::array<std::uint32_t, 3>;

    /// Points outside belong to the nearest cell.
    Cell cellOf(const vector3& point) const;
    std::span<const std::uint16_t> getCell(const Cell& cell) const;

    AABB m_box;
    Cell m_dimensions{};
    std::vector<std::uint16_t> m_flat;        // the ids of all cells, cell after cell
    std::vector<std::uint32_t> m_cellStarts;  // into m_flat, with one more entry for the end
    mutable std::vector<bool> m_marks;        // by id; all clear between queries
};
