#include "CPUPlayer/PlaneGrid.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

namespace {

/// Enough to cut a search to a few cells, few enough to be made anew at every look at the map.
constexpr std::uint32_t kMostCellsAcross = 128;

bool isFinite(const vector3& point) {
    return std::isfinite(point.x) && std::isfinite(point.z);
}

}  // namespace

PlaneGrid::PlaneGrid(std::span<const vector3> points, float cellSize) {
    assign(points, cellSize);
}

void PlaneGrid::assign(std::span<const vector3> points, float cellSize) {
    m_count = static_cast<std::uint32_t>(points.size());
    m_cells = {};
    const PlaneSpread spread = planeSpreadOf(points, isFinite);
    m_cells.minX = spread.minX;
    m_cells.minZ = spread.minZ;
    const float widest = std::max(spread.maxX - spread.minX, spread.maxZ - spread.minZ);
    m_cells.size = std::max({std::isfinite(cellSize) ? cellSize : 0.0f, widest / kMostCellsAcross, 1.0f});
    m_cells.columns = m_cells.lineOf(spread.maxX - spread.minX, kMostCellsAcross - 1) + 1;
    m_cells.rows = m_cells.lineOf(spread.maxZ - spread.minZ, kMostCellsAcross - 1) + 1;

    // Counting sort: each cell's places stay ascending.
    std::vector<std::uint32_t>& cells = m_cellOfPlace;
    cells.assign(points.size(), 0);
    m_strays.clear();
    m_firstOfCell.assign(m_cells.count() + 1, 0);
    for (std::uint32_t place = 0; place < m_count; ++place) {
        if (!isFinite(points[place])) {
            m_strays.push_back(place);
            continue;
        }
        const Cell cell = cellOf(points[place].x, points[place].z);
        cells[place] = cell.z * m_cells.columns + cell.x;
        ++m_firstOfCell[cells[place] + 1];
    }
    for (std::size_t cell = 1; cell < m_firstOfCell.size(); ++cell)
        m_firstOfCell[cell] += m_firstOfCell[cell - 1];
    m_places.resize(m_count - m_strays.size());
    std::vector<std::uint32_t>& next = m_nextInCell;
    next.assign(m_firstOfCell.begin(), m_firstOfCell.end() - 1);
    for (std::uint32_t place = 0; place < m_count; ++place)
        if (isFinite(points[place]))
            m_places[next[cells[place]]++] = place;
    // Clear from here on: each search clears the marks it reads.
    m_marks.assign(m_count / kBitsPerWord + 1, 0);
}

PlaneGrid::Cell PlaneGrid::cellOf(float x, float z) const {
    return {m_cells.columnOf(x), m_cells.rowOf(z)};
}

void PlaneGrid::findNear(const vector3& centre, float reach, std::vector<std::uint32_t>& out) const {
    out.clear();
    // The cells' places are marked in a bit for each point and read out in order, which costs less than a sort.
    searchMarking([&] {
        if (!visitNear(centre, reach, [&](std::uint32_t place) { mark(place); })) {
            for (std::uint32_t place = 0; place < m_count; ++place)
                out.push_back(place);
            return;
        }
        readMarks(out);
    });
}

void PlaneGrid::readMarks(std::vector<std::uint32_t>& out) const {
    for (std::size_t word = 0; word < m_marks.size(); ++word)
        for (std::uint64_t bits = std::exchange(m_marks[word], 0); bits != 0; bits &= bits - 1)
            out.push_back(static_cast<std::uint32_t>(word * kBitsPerWord + std::countr_zero(bits)));
}
