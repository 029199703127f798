#pragma once

#include "Math/Vector.h"

#include <cstdint>
#include <span>
#include <vector>

/// Points sorted into square cells across the map's plane (x and z), so that a computer player finds those near a
/// place without comparing it with every one. A search gives places in the list the grid was made from, ascending,
/// so a walk over what it finds meets the points in the order that a walk over the whole list would.
class PlaneGrid {
public:
    /// `cellSize` in metres; a larger battle gets larger cells rather than more than a bounded number of them.
    PlaneGrid(std::span<const vector3> points, float cellSize);

    /// Replaces `out` with the places of at least every point whose x and z each lie within `reach` of the centre's,
    /// and perhaps of a few more, ascending. A point or centre that is not finite is near everything.
    void findNear(const vector3& centre, float reach, std::vector<std::uint32_t>& out) const;

private:
    struct Cell {
        std::uint32_t x = 0;
        std::uint32_t z = 0;
    };

    Cell cellOf(float x, float z) const;
    std::uint32_t columnOf(float offset, std::uint32_t count) const;

    float m_minX = 0.0f;
    float m_minZ = 0.0f;
    float m_cellSize = 1.0f;
    std::uint32_t m_columns = 1;
    std::uint32_t m_rows = 1;
    std::vector<std::uint32_t> m_firstOfCell;  // by cell, row after row, and one past the last
    std::vector<std::uint32_t> m_places;       // cell after cell, each ascending
    std::vector<std::uint32_t> m_strays;       // the points that are not finite
    std::uint32_t m_count = 0;
    mutable std::vector<std::uint64_t> m_marks;  // only while a search runs: one bit for each place
};
