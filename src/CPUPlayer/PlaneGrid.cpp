#include "CPUPlayer/PlaneGrid.h"

#include "Math/Shapes.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

/// Enough to cut a search to a few cells, few enough to be made anew at every look at the map.
constexpr std::uint32_t kMostCellsAcross = 128;

bool isFinite(const vector3& point) {
    return std::isfinite(point.x) && std::isfinite(point.z);
}

}  // namespace

PlaneGrid::PlaneGrid(std::span<const vector3> points, float cellSize)
    : m_count(static_cast<std::uint32_t>(points.size())) {
    const PlaneSpread spread = planeSpreadOf(points, isFinite);
    m_minX = spread.minX;
    m_minZ = spread.minZ;
    const float maxX = spread.maxX;
    const float maxZ = spread.maxZ;
    const float widest = std::max(maxX - m_minX, maxZ - m_minZ);
    m_cellSize = std::max({std::isfinite(cellSize) ? cellSize : 0.0f, widest / kMostCellsAcross, 1.0f});
    m_columns = columnOf(maxX - m_minX, kMostCellsAcross) + 1;
    m_rows = columnOf(maxZ - m_minZ, kMostCellsAcross) + 1;

    // Counting sort: each cell's places stay ascending.
    std::vector<std::uint32_t> cells(points.size());
    m_firstOfCell.assign(std::size_t{m_columns} * m_rows + 1, 0);
    for (std::uint32_t place = 0; place < m_count; ++place) {
        if (!isFinite(points[place])) {
            m_strays.push_back(place);
            continue;
        }
        const Cell cell = cellOf(points[place].x, points[place].z);
        cells[place] = cell.z * m_columns + cell.x;
        ++m_firstOfCell[cells[place] + 1];
    }
    for (std::size_t cell = 1; cell < m_firstOfCell.size(); ++cell)
        m_firstOfCell[cell] += m_firstOfCell[cell - 1];
    m_places.resize(m_count - m_strays.size());
    std::vector<std::uint32_t> next(m_firstOfCell.begin(), m_firstOfCell.end() - 1);
    for (std::uint32_t place = 0; place < m_count; ++place)
        if (isFinite(points[place]))
            m_places[next[cells[place]]++] = place;
}

std::uint32_t PlaneGrid::columnOf(float offset, std::uint32_t count) const {
    // Clamped before the cast; what lies off the grid falls into its edge cells, which are searched for it.
    const float column = std::floor(offset / m_cellSize);
    if (!(column > 0.0f))
        return 0;
    return column >= static_cast<float>(count - 1) ? count - 1 : static_cast<std::uint32_t>(column);
}

PlaneGrid::Cell PlaneGrid::cellOf(float x, float z) const {
    return {columnOf(x - m_minX, m_columns), columnOf(z - m_minZ, m_rows)};
}

void PlaneGrid::findNear(const vector3& centre, float reach, std::vector<std::uint32_t>& out) const {
    out.clear();
    // The cells' places are marked in a bit for each point and read out in order, which costs less than a sort.
    clearMarks();
    if (!visitNear(centre, reach, [&](std::uint32_t place) { mark(place); })) {
        for (std::uint32_t place = 0; place < m_count; ++place)
            out.push_back(place);
        return;
    }
    readMarks(out);
}

void PlaneGrid::readMarks(std::vector<std::uint32_t>& out) const {
    for (std::size_t word = 0; word < m_marks.size(); ++word)
        for (std::uint64_t bits = m_marks[word]; bits != 0; bits &= bits - 1)
            out.push_back(static_cast<std::uint32_t>(word * kBitsPerWord + std::countr_zero(bits)));
}
