#include "Sim/World/PointGrid.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

/// Cells along the longer side of the points' spread: a search over a sensor's reach reads a few dozen of them.
constexpr std::uint32_t kCellsAlongLongerSide = 16;
static_assert(kCellsAlongLongerSide <= 32, "a row's cells are marked in the bits of one word");

}  // namespace

PointGrid::PointGrid(std::span<const vector3> points) {
    rebuild(points);
}

void PointGrid::rebuild(std::span<const vector3> points) {
    const auto count = static_cast<std::uint32_t>(points.size());
    m_cells = {};
    const PlaneSpread spread = planeSpreadOf(points, [](const vector3& point) { return point.isFinite(); });
    m_cells.minX = spread.minX;
    m_cells.minZ = spread.minZ;
    // A spread too wide for a float, or none at all, makes one cell.
    const float cellSize = std::max(spread.maxX - spread.minX, spread.maxZ - spread.minZ) / kCellsAlongLongerSide;
    if (std::isfinite(cellSize) && cellSize > 0.0f) {
        m_cells.size = cellSize;
        m_cells.columns = m_cells.lineOf(spread.maxX - spread.minX, kCellsAlongLongerSide - 1) + 1;
        m_cells.rows = m_cells.lineOf(spread.maxZ - spread.minZ, kCellsAlongLongerSide - 1) + 1;
    }

    const std::size_t cells = m_cells.count();
    m_cellOf.assign(count, 0);
    m_placeOf.assign(count, 0);
    m_cellBegin.assign(cells + 1, 0);
    for (Index index = 0; index < count; ++index) {
        if (!points[index].isFinite())
            continue;
        m_cellOf[index] = m_cells.rowOf(points[index].z) * m_cells.columns + m_cells.columnOf(points[index].x);
        ++m_cellBegin[m_cellOf[index] + 1];
    }
    m_filledInRow.assign(m_cells.rows, 0);
    for (std::size_t cell = 0; cell < cells; ++cell)
        if (m_cellBegin[cell + 1] != 0)
            m_filledInRow[cell / m_cells.columns] |= std::uint32_t{1} << cell % m_cells.columns;
    for (std::size_t cell = 1; cell <= cells; ++cell)
        m_cellBegin[cell] += m_cellBegin[cell - 1];
    m_points.resize(m_cellBegin[cells]);
    m_indices.resize(m_cellBegin[cells]);
    m_cellEnd.assign(m_cellBegin.begin(), m_cellBegin.end() - 1);
    m_found.resize(m_points.size());
    for (Index index = 0; index < count; ++index) {
        if (!points[index].isFinite())
            continue;
        const std::uint32_t place = m_cellEnd[m_cellOf[index]]++;
        m_points[place] = points[index];
        m_indices[place] = index;
        m_placeOf[index] = place;
    }
}

void PointGrid::erase(Index index) {
    // The cell's last entry takes the erased one's place, so that a cell holds only the points left.
    const std::uint32_t place = m_placeOf[index];
    const std::uint32_t cell = m_cellOf[index];
    const std::uint32_t last = --m_cellEnd[cell];
    m_points[place] = m_points[last];
    m_indices[place] = m_indices[last];
    m_placeOf[m_indices[place]] = place;
    if (last == m_cellBegin[cell])
        m_filledInRow[cell / m_cells.columns] &= ~(std::uint32_t{1} << cell % m_cells.columns);
}

std::span<PointGrid::Index> PointGrid::findInside(const AABB& box) {
    // Such a box contains no point, and one that is not a number in any way cannot be placed on the grid.
    if (!(box.min.x <= box.max.x && box.min.y <= box.max.y && box.min.z <= box.max.z))
        return {};
    // Rounding keeps the order of places, so a point that the box contains lies in a cell between these.
    const std::uint32_t lowColumn = m_cells.columnOf(box.min.x);
    const std::uint32_t highColumn = m_cells.columnOf(box.max.x);
    const std::uint32_t highRow = m_cells.rowOf(box.max.z);
    // A sensor's reach spans most of a row, whose cells the points left often fill only here and there.
    const std::uint32_t columns = ((std::uint32_t{2} << highColumn) - 1) & ~((std::uint32_t{1} << lowColumn) - 1);
    Index* const found = m_found.data();
    std::size_t count = 0;
    for (std::uint32_t row = m_cells.rowOf(box.min.z); row <= highRow; ++row) {
        const std::size_t first = std::size_t{row} * m_cells.columns;
        for (std::uint32_t filled = m_filledInRow[row] & columns; filled != 0; filled &= filled - 1) {
            const std::size_t cell = first + static_cast<std::size_t>(std::countr_zero(filled));
            for (std::uint32_t place = m_cellBegin[cell]; place < m_cellEnd[cell]; ++place)
                if (box.contains(m_points[place]))
                    found[count++] = m_indices[place];
        }
    }
    return {found, count};
}
