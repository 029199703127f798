#include "Sim/World/PointGrid.h"

#include <algorithm>
#include <cmath>

namespace {

/// Cells along the longer side of the points' spread: a search over a sensor's reach reads a few dozen of them.
constexpr std::uint32_t kCellsAlongLongerSide = 16;

}  // namespace

PointGrid::PointGrid(std::span<const vector3> points) {
    const auto count = static_cast<std::uint32_t>(points.size());
    const PlaneSpread spread = planeSpreadOf(points, [](const vector3& point) { return point.isFinite(); });
    m_minX = spread.minX;
    m_minZ = spread.minZ;
    const float maxX = spread.maxX;
    const float maxZ = spread.maxZ;
    // A spread too wide for a float, or none at all, makes one cell.
    const float cellSize = std::max(maxX - m_minX, maxZ - m_minZ) / kCellsAlongLongerSide;
    if (std::isfinite(cellSize) && cellSize > 0.0f) {
        m_cellSize = cellSize;
        m_columns = lineOf(maxX - m_minX, kCellsAlongLongerSide - 1) + 1;
        m_rows = lineOf(maxZ - m_minZ, kCellsAlongLongerSide - 1) + 1;
    } else {
        m_cellSize = 1.0f;
        m_columns = 1;
        m_rows = 1;
    }

    const std::size_t cells = std::size_t{m_columns} * m_rows;
    m_cellOf.assign(count, 0);
    m_placeOf.assign(count, 0);
    m_cellBegin.assign(cells + 1, 0);
    for (Index index = 0; index < count; ++index) {
        if (!points[index].isFinite())
            continue;
        m_cellOf[index] = rowOf(points[index].z) * m_columns + columnOf(points[index].x);
        ++m_cellBegin[m_cellOf[index] + 1];
    }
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
    const std::uint32_t last = --m_cellEnd[m_cellOf[index]];
    m_points[place] = m_points[last];
    m_indices[place] = m_indices[last];
    m_placeOf[m_indices[place]] = place;
}

std::span<PointGrid::Index> PointGrid::findInside(const AABB& box) {
    // Such a box contains no point, and one that is not a number in any way cannot be placed on the grid.
    if (!(box.min.x <= box.max.x && box.min.y <= box.max.y && box.min.z <= box.max.z))
        return {};
    // Rounding keeps the order of places, so a point that the box contains lies in a cell between these.
    const std::uint32_t lowColumn = columnOf(box.min.x);
    const std::uint32_t highColumn = columnOf(box.max.x);
    const std::uint32_t highRow = rowOf(box.max.z);
    Index* const found = m_found.data();
    std::size_t count = 0;
    for (std::uint32_t row = rowOf(box.min.z); row <= highRow; ++row) {
        const std::size_t first = std::size_t{row} * m_columns;
        for (std::size_t cell = first + lowColumn; cell <= first + highColumn; ++cell)
            for (std::uint32_t place = m_cellBegin[cell]; place < m_cellEnd[cell]; ++place)
                if (box.contains(m_points[place]))
                    found[count++] = m_indices[place];
    }
    return {found, count};
}

std::uint32_t PointGrid::columnOf(float x) const {
    return lineOf(x - m_minX, m_columns - 1);
}

std::uint32_t PointGrid::rowOf(float z) const {
    return lineOf(z - m_minZ, m_rows - 1);
}

std::uint32_t PointGrid::lineOf(float offset, std::uint32_t last) const {
    // Clamped before the cast: what lies off the grid falls into its edge cells.
    const float line = std::floor(offset / m_cellSize);
    if (!(line > 0.0f))
        return 0;
    return line >= static_cast<float>(last) ? last : static_cast<std::uint32_t>(line);
}
