#pragma once

#include "Math/Shapes.h"

#include <cstdint>
#include <span>
#include <vector>

/// A fixed set of points sorted into square cells across the map's plane (x and z), from which points can be taken
/// out one at a time: a search by box then reads only the cells the box covers and only the points still in them.
///
/// A search finds exactly the points left whose place the box contains, in an order that depends on the erasures
/// that came before: sort before acting where the order matters. A point that is not finite is in no box, so it is
/// left out from the start.
class PointGrid {
public:
    /// A point's index is its place in the list the grid was made from.
    using Index = std::uint32_t;

    PointGrid() : PointGrid(std::span<const vector3>{}) {}
    explicit PointGrid(std::span<const vector3> points);

    /// Becomes the grid of `points`, as a new one would, in the room that the lists already have.
    void rebuild(std::span<const vector3> points);

    /// Takes the point out of every later search. It must be one that a search can still find.
    void erase(Index index);
    /// The indices of the points left that `box` contains, good until the next search.
    std::span<Index> findInside(const AABB& box);

private:
    PlaneCells m_cells;
    // The points left and their indices, side by side: cell after cell, row after row.
    std::vector<vector3> m_points;
    std::vector<Index> m_indices;
    std::vector<std::uint32_t> m_cellBegin;    // by cell: its first place
    std::vector<std::uint32_t> m_cellEnd;      // by cell: one past its last place left
    std::vector<std::uint32_t> m_cellOf;       // by index
    std::vector<std::uint32_t> m_placeOf;      // by index: its place
    std::vector<std::uint32_t> m_filledInRow;  // by row: a bit for each of its cells that holds a point left
    std::vector<Index> m_found;                // room for every point, for what a search finds
};
