#pragma once

#include "Math/Shapes.h"

#include <cmath>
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
    /// Holds no points.
    PlaneGrid() : PlaneGrid({}, 1.0f) {}

    /// Becomes what PlaneGrid(points, cellSize) would be, keeping the room it has, so that a grid made anew at every
    /// look at the map takes no memory after the first.
    void assign(std::span<const vector3> points, float cellSize);

    /// Replaces `out` with the places of at least every point whose x and z each lie within `reach` of the centre's,
    /// and perhaps of a few more, ascending. A point or centre that is not finite is near everything.
    void findNear(const vector3& centre, float reach, std::vector<std::uint32_t>& out) const;
    /// The same, less the places that `keep` refuses: what a walk over findNear() that tests each would keep, in its
    /// order, without listing the others first.
    template <class Keep>
    void findNearWhere(const vector3& centre, float reach, Keep&& keep, std::vector<std::uint32_t>& out) const;
    /// The same, where `keepRun(first, end, keepAt)` tests the points at cellOrder()[first] up to cellOrder()[end] at
    /// once and calls keepAt(i) for each i that it keeps, as `keep` would keep cellOrder()[i]; `keep` itself is asked
    /// only of the points that are not finite, and of every point when the search is not bounded.
    template <class KeepRun, class Keep>
    void findNearWhereInRuns(const vector3& centre, float reach, KeepRun&& keepRun, Keep&& keep,
                             std::vector<std::uint32_t>& out) const;

    /// Calls `visitRun(first, end)` for the points at cellOrder()[first] up to cellOrder()[end], and `visit(place)`
    /// for the points that are not finite, so that between them they meet each point that findNear() would give
    /// once, in no order; `visit` meets every point when the search is not bounded.
    template <class VisitRun, class Visit>
    void visitEachNear(const vector3& centre, float reach, VisitRun&& visitRun, Visit&& visit) const;

    /// The places of the finite points, cell after cell, each cell's ascending. A search reads each row of cells it
    /// covers as one run of these, so what a caller lays out in this order it can test side by side.
    std::span<const std::uint32_t> cellOrder() const { return m_places; }

private:
    struct Cell {
        std::uint32_t x = 0;
        std::uint32_t z = 0;
    };

    Cell cellOf(float x, float z) const;
    /// Calls `visit` for each place that findNear() would give, in no order; false when every place would do.
    template <class Visit>
    bool visitNear(const vector3& centre, float reach, Visit&& visit) const;
    /// The same, giving each row's finite places as a run of cellOrder(), `visitRun(first, end)`.
    template <class VisitRun, class Visit>
    bool visitRunsNear(const vector3& centre, float reach, VisitRun&& visitRun, Visit&& visitStray) const;
    void mark(std::uint32_t place) const { m_marks[place / kBitsPerWord] |= std::uint64_t{1} << place % kBitsPerWord; }
    /// Appends the marked places, ascending, and clears their marks for the next search.
    void readMarks(std::vector<std::uint32_t>& out) const;
    /// Runs `search`, which marks places and reads them out. Left by a throw before reading, it clears the marks
    /// itself, as the next search starts from none.
    template <class Search>
    void searchMarking(Search&& search) const;
    /// The places marked by a bounded search, or else every place that `keep` keeps.
    template <class Keep>
    void readFound(bool bounded, Keep& keep, std::vector<std::uint32_t>& out) const;

    static constexpr std::uint32_t kBitsPerWord = 64;

    PlaneCells m_cells;
    std::vector<std::uint32_t> m_firstOfCell;  // by cell, row after row, and one past the last
    std::vector<std::uint32_t> m_places;       // cell after cell, each ascending
    std::vector<std::uint32_t> m_strays;       // the points that are not finite
    std::uint32_t m_count = 0;
    std::vector<std::uint32_t> m_cellOfPlace;    // only while assign() runs
    std::vector<std::uint32_t> m_nextInCell;     // likewise
    mutable std::vector<std::uint64_t> m_marks;  // one bit for each place, set only while a search runs
};

template <class VisitRun, class Visit>
bool PlaneGrid::visitRunsNear(const vector3& centre, float reach, VisitRun&& visitRun, Visit&& visitStray) const {
    if (!std::isfinite(centre.x) || !std::isfinite(centre.z) || !std::isfinite(reach))
        return false;
    const Cell low = cellOf(centre.x - reach, centre.z - reach);
    const Cell high = cellOf(centre.x + reach, centre.z + reach);
    for (std::uint32_t z = low.z; z <= high.z; ++z) {
        const std::size_t row = std::size_t{z} * m_cells.columns;
        visitRun(m_firstOfCell[row + low.x], m_firstOfCell[row + high.x + 1]);
    }
    for (const std::uint32_t place : m_strays)
        visitStray(place);
    return true;
}

template <class VisitRun, class Visit>
void PlaneGrid::visitEachNear(const vector3& centre, float reach, VisitRun&& visitRun, Visit&& visit) const {
    if (visitRunsNear(centre, reach, visitRun, visit))
        return;
    for (std::uint32_t place = 0; place < m_count; ++place)
        visit(place);
}

template <class Visit>
bool PlaneGrid::visitNear(const vector3& centre, float reach, Visit&& visit) const {
    return visitRunsNear(
        centre, reach,
        [&](std::uint32_t first, std::uint32_t end) {
            for (std::uint32_t i = first; i < end; ++i)
                visit(m_places[i]);
        },
        visit);
}

template <class Search>
void PlaneGrid::searchMarking(Search&& search) const {
    try {
        search();
    } catch (...) {
        m_marks.assign(m_marks.size(), 0);
        throw;
    }
}

template <class Keep>
void PlaneGrid::readFound(bool bounded, Keep& keep, std::vector<std::uint32_t>& out) const {
    if (bounded) {
        readMarks(out);
        return;
    }
    for (std::uint32_t place = 0; place < m_count; ++place) {
        if (keep(place))
            out.push_back(place);
    }
}

template <class Keep>
void PlaneGrid::findNearWhere(const vector3& centre, float reach, Keep&& keep, std::vector<std::uint32_t>& out) const {
    out.clear();
    searchMarking([&] {
        const bool bounded = visitNear(centre, reach, [&](std::uint32_t place) {
            if (keep(place))
                mark(place);
        });
        readFound(bounded, keep, out);
    });
}

template <class KeepRun, class Keep>
void PlaneGrid::findNearWhereInRuns(const vector3& centre, float reach, KeepRun&& keepRun, Keep&& keep,
                                    std::vector<std::uint32_t>& out) const {
    out.clear();
    const auto keepAt = [&](std::uint32_t i) { mark(m_places[i]); };
    searchMarking([&] {
        const bool bounded = visitRunsNear(
            centre, reach, [&](std::uint32_t first, std::uint32_t end) { keepRun(first, end, keepAt); },
            [&](std::uint32_t place) {
                if (keep(place))
                    mark(place);
            });
        readFound(bounded, keep, out);
    });
}
