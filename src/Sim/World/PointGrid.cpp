#include "Sim/World/PointGrid.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

/// Cells along the longer side of the points' spread: a search over a sensor's reach reads a few dozen of them.
constexpr std::uint32_t kCellsAlongLongerSide = 16;
static_assert(kCellsAlongLongerSide <= 16, "a row's cells are marked in sixteen bits of a word of four rows");
/// Multiplies a row's bits into the same bits of each of a word's four rows.
constexpr std::uint64_t kInEachRowOfAWord = 0x0001'0001'0001'0001;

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
    m_keptCells = {};
    m_asideCells = {};
    for (std::uint32_t cell = 0; cell < cells; ++cell)
        if (m_cellBegin[cell + 1] != 0)
            markFilled(m_keptCells, cell, true);
    for (std::size_t cell = 1; cell <= cells; ++cell)
        m_cellBegin[cell] += m_cellBegin[cell - 1];
    m_points.resize(m_cellBegin[cells]);
    m_indices.resize(m_cellBegin[cells]);
    m_keptEnd.assign(m_cellBegin.begin(), m_cellBegin.end() - 1);
    m_found.resize(m_points.size());
    for (Index index = 0; index < count; ++index) {
        if (!points[index].isFinite())
            continue;
        const std::uint32_t place = m_keptEnd[m_cellOf[index]]++;
        m_points[place] = points[index];
        m_indices[place] = index;
        m_placeOf[index] = place;
    }
    m_asideEnd = m_keptEnd;
}

void PointGrid::moveEntry(std::uint32_t from, std::uint32_t to) {
    m_points[to] = m_points[from];
    m_indices[to] = m_indices[from];
    m_placeOf[m_indices[to]] = to;
}

void PointGrid::markFilled(CellBits& filled, std::uint32_t cell, bool isFilled) const {
    const std::uint32_t row = cell / m_cells.columns;
    const std::uint64_t bit = std::uint64_t{1} << (row % 4 * kBitsInRow + cell % m_cells.columns);
    std::uint64_t& word = filled[row / 4];
    word = isFilled ? word | bit : word & ~bit;
}

void PointGrid::erase(Index index) {
    // Each group's last entry takes the place that leaves it, so that a cell holds only the points left.
    std::uint32_t place = m_placeOf[index];
    const std::uint32_t cell = m_cellOf[index];
    if (place < m_keptEnd[cell]) {
        const std::uint32_t lastKept = --m_keptEnd[cell];
        moveEntry(lastKept, place);
        if (lastKept == m_cellBegin[cell])
            markFilled(m_keptCells, cell, false);
        // The place left free is now the first of those set aside, and still holds a copy of the entry moved.
        place = lastKept;
    }
    const std::uint32_t last = --m_asideEnd[cell];
    if (last != place)
        moveEntry(last, place);
    if (last == m_keptEnd[cell])
        markFilled(m_asideCells, cell, false);
}

void PointGrid::setAside(Index index) {
    const std::uint32_t place = m_placeOf[index];
    const std::uint32_t cell = m_cellOf[index];
    if (place >= m_keptEnd[cell])
        return;
    // Changes places with the last entry not set aside, whose place then starts those set aside.
    const std::uint32_t last = --m_keptEnd[cell];
    const vector3 point = m_points[place];
    moveEntry(last, place);
    m_points[last] = point;
    m_indices[last] = index;
    m_placeOf[index] = last;
    if (last == m_cellBegin[cell])
        markFilled(m_keptCells, cell, false);
    markFilled(m_asideCells, cell, true);
}

std::span<PointGrid::Index> PointGrid::findInside(const AABB& box, const AABB& asideBox) {
    const std::size_t count = collect(box, m_keptCells, m_cellBegin.data(), m_keptEnd.data(), 0);
    return {m_found.data(), collect(asideBox, m_asideCells, m_keptEnd.data(), m_asideEnd.data(), count)};
}

std::size_t PointGrid::collect(const AABB& box, const CellBits& filled, const std::uint32_t* begin,
                               const std::uint32_t* end, std::size_t count) {
    // Such a box contains no point, and one that is not a number in any way cannot be placed on the grid.
    if (!(box.min.x <= box.max.x && box.min.y <= box.max.y && box.min.z <= box.max.z))
        return count;
    // Rounding keeps the order of places, so a point that the box contains lies in a cell between these.
    const std::uint32_t lowColumn = m_cells.columnOf(box.min.x);
    const std::uint32_t highColumn = m_cells.columnOf(box.max.x);
    const std::uint32_t lowRow = m_cells.rowOf(box.min.z);
    const std::uint32_t highRow = m_cells.rowOf(box.max.z);
    // The box's columns in each of a word's four rows. A sensor's reach spans most of the grid, whose cells the
    // points left often fill only here and there.
    const std::uint64_t columns =
        (((std::uint64_t{2} << highColumn) - 1) & ~((std::uint64_t{1} << lowColumn) - 1)) * kInEachRowOfAWord;
    // The box's corners and the lists are held apart: each index written could overwrite them for all the compiler
    // knows, and it would read them again for every point.
    const vector3 low = box.min;
    const vector3 high = box.max;
    const vector3* const points = m_points.data();
    const Index* const indices = m_indices.data();
    Index* const found = m_found.data();
    // What AABB::contains() asks, with no order among the six tests, so that the compiler may order them.
    const auto inside = [&low, &high](const vector3& point) {
        return (low.x <= point.x) & (high.x >= point.x) & (low.y <= point.y) & (high.y >= point.y) &
               (low.z <= point.z) & (high.z >= point.z);
    };
    for (std::uint32_t word = lowRow / 4; word <= highRow / 4; ++word) {
        // The bits of the rows from lowRow to highRow in this word.
        const std::uint32_t firstBit = (std::max(lowRow, 4 * word) - 4 * word) * kBitsInRow;
        const std::uint32_t lastBit = (std::min(highRow, 4 * word + 3) - 4 * word) * kBitsInRow + kBitsInRow - 1;
        const std::uint64_t rows = ((std::uint64_t{2} << lastBit) - 1) & ~((std::uint64_t{1} << firstBit) - 1);
        for (std::uint64_t cells = filled[word] & columns & rows; cells != 0; cells &= cells - 1) {
            const auto bit = static_cast<std::uint32_t>(std::countr_zero(cells));
            const std::size_t cell = std::size_t{4 * word + bit / kBitsInRow} * m_cells.columns + bit % kBitsInRow;
            for (std::uint32_t place = begin[cell], last = end[cell]; place < last; ++place)
                if (inside(points[place]))
                    found[count++] = indices[place];
        }
    }
    return count;
}
