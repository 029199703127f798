/*
 * Reads a grid of cells over a mesh's box and gathers the triangles near a sphere. read() joins
 * the id lists of all cells into one, with the start of each, and has to succeed before collect()
 * is used. collect() turns the sphere's box into a range of cells and marks ids so that each is
 * added once. As it writes those marks although it is const, two threads must not query one grid
 * at the same time.
 */
#include "BattleScar/Decal/TriangleGrid.h"

#include "Orvask/ByteReader.h"

#include <algorithm>

bool TriangleGrid::read(ByteReader& chunk, const AABB& box) {
    *this = {};
    m_box = box;
    chunk.read(m_dimensions);
    std::size_t cellCount = 1;
    for (const std::uint32_t dimension : m_dimensions) {
        cellCount *= dimension;
        // Each cell needs at least its four-byte count, so the data left limits the number of
        // cells. Testing after each factor stops a zero or oversized dimension before it is
        // multiplied further.
        if (cellCount == 0 || !chunk.canRead(cellCount, sizeof(std::uint32_t)))
            return false;
    }

    std::vector<std::uint16_t> ids;
    m_cellStarts = {0};
    for (std::size_t cell = 0; cell < cellCount; ++cell) {
        if (!chunk.readArray(ids, chunk.get<std::uint32_t>()) || !chunk.ok())
            return false;
        m_flat.insert(m_flat.end(), ids.begin(), ids.end());
        m_cellStarts.push_back(static_cast<std::uint32_t>(m_flat.size()));
    }
    if (!m_flat.empty())
        m_marks.resize(*std::max_element(m_flat.begin(), m_flat.end()) + 1u);
    return true;
}

TriangleGrid::Cell TriangleGrid::cellOf(const vector3& point) const {
    Cell cell{};
    for (int axis = 0; axis < 3; ++axis) {
        const float extent = m_box.max[axis] - m_box.min[axis];
        const float fraction = extent > 0.0f ? (point[axis] - m_box.min[axis]) / extent : 0.0f;
        const std::uint32_t dimension = m_dimensions[axis];
        // With 4 cells on an axis, a point on the far face has fraction 1 and gives 4, which is
        // drawn back to cell 3.
        cell[axis] = std::min(toInt<std::uint32_t>(fraction * static_cast<float>(dimension)), dimension - 1);
    }
    return cell;
}

std::span<const std::uint16_t> TriangleGrid::getCell(const Cell& cell) const {
    // With dimensions 4, 3, 2, cell (1, 2, 1) has index 1 + (2 + 1 * 3) * 4 = 21.
    const std::size_t index = cell[0] + (cell[1] + std::size_t{cell[2]} * m_dimensions[1]) * m_dimensions[0];
    return std::span(m_flat).subspan(m_cellStarts[index], m_cellStarts[index + 1] - m_cellStarts[index]);
}

void TriangleGrid::collect(const vector3& centre, float radius, std::vector<std::uint16_t>& out) const {
    const AABB reach = AABB::fromSphere(centre, radius);
    if (m_flat.empty() || !m_box.overlaps(reach))
        return;
    const auto addOnce = [&](std::uint16_t id) {
        if (!m_marks[id])
            out.push_back(id);
        m_marks[id] = true;
    };

    const std::size_t firstAdded = out.size();
    const Cell low = cellOf(reach.min);
    const Cell high = cellOf(reach.max);
    for (std::uint32_t z = low[2]; z <= high[2]; ++z) {
        for (std::uint32_t y = low[1]; y <= high[1]; ++y) {
            for (std::uint32_t x = low[0]; x <= high[0]; ++x)
                std::ranges::for_each(getCell({x, y, z}), addOnce);
        }
    }
    // Only ids added by this call were marked, so clearing these is enough and spares a sweep over
    // all marks.
    for (const std::uint16_t id : std::span(out).subspan(firstAdded))
        m_marks[id] = false;
}
