#pragma once

#include "Math/Shapes.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

/// A fixed set of points sorted into square cells across the map's plane (x and z), from which points can be taken
/// out one at a time: a search by box then reads only the cells the box covers and only the points still in them.
///
/// A point left can also be set aside, for the points that only a nearer look can still change: a search takes a
/// second box for them, mostly a smaller one, so that it reads fewer of them.
///
/// A search finds exactly the points left whose place the box of their group contains, in an order that depends on
/// the erasures and setting aside that came before: sort before acting where the order matters. A point that is not
/// finite is in no box, so it is left out from the start.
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
    /// Puts the point among those set aside, if it is not there yet. It must be one that a search can still find.
    void setAside(Index index);
    /// The indices of the points left that `box` contains, good until the next search.
    std::span<Index> findInside(const AABB& box) { return findInside(box, box); }
    /// The indices of the points left and not set aside that `box` contains, then of those set aside that `asideBox`
    /// contains, good until the next search.
    std::span<Index> findInside(const AABB& box, const AABB& asideBox);

private:
    /// A bit for each cell, in rows of kBitsInRow bits, four rows to a word.
    using CellBits = std::array<std::uint64_t, 4>;
    static constexpr std::uint32_t kBitsInRow = 16;

    /// Adds to what a search found the points from `begin` to `end` of each cell that `box` contains, in the cells
    /// that `filled` marks.
    std::size_t collect(const AABB& box, const CellBits& filled, const std::uint32_t* begin, const std::uint32_t* end,
                        std::size_t count);
    void moveEntry(std::uint32_t from, std::uint32_t to);
    void markFilled(CellBits& filled, std::uint32_t cell, bool isFilled) const;

    PlaneCells m_cells;
    // The points left and their indices, side by side: cell after cell, row after row; in a cell those not set aside,
    // then those set aside.
    std::vector<vector3> m_points;
    std::vector<Index> m_indices;
    std::vector<std::uint32_t> m_cellBegin;  // by cell: its first place, then one past the last cell's room
    std::vector<std::uint32_t> m_keptEnd;    // by cell: one past its last place not set aside
    std::vector<std::uint32_t> m_asideEnd;   // by cell: one past its last place left
    std::vector<std::uint32_t> m_cellOf;     // by index
    std::vector<std::uint32_t> m_placeOf;    // by index: its place
    CellBits m_keptCells{};                  // a bit for each cell that holds a point not set aside
    CellBits m_asideCells{};                 // a bit for each cell that holds a point set aside
    std::vector<Index> m_found;              // room for every point, for what a search finds
};
