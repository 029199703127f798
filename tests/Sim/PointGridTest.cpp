#include "Sim/World/PointGrid.h"
#include "Sim/RandomStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kMax = std::numeric_limits<float>::max();

enum class Group { Kept, Aside, Erased };

/// What a search of the grid must give: every finite point left that the box of its group contains, as a plain walk
/// finds them.
std::vector<PointGrid::Index> walk(const std::vector<vector3>& points, const std::vector<Group>& groups,
                                   const AABB& box, const AABB& asideBox) {
    std::vector<PointGrid::Index> found;
    for (PointGrid::Index index = 0; index < points.size(); ++index)
        if (groups[index] != Group::Erased && points[index].isFinite() &&
            (groups[index] == Group::Aside ? asideBox : box).contains(points[index]))
            found.push_back(index);
    return found;
}

std::vector<PointGrid::Index> search(PointGrid& grid, const AABB& box, const AABB& asideBox) {
    const std::span<PointGrid::Index> found = grid.findInside(box, asideBox);
    std::vector<PointGrid::Index> sorted(found.begin(), found.end());
    std::ranges::sort(sorted);
    return sorted;
}

class PointGrids : public testing::Test {
protected:
    // Whole numbers, so that points often share a place or lie on the edge of a box or a cell.
    float number(int most) {
        return static_cast<float>(random.randRange(0, 2 * static_cast<std::uint32_t>(most))) - static_cast<float>(most);
    }
    vector3 point(int most) { return {number(most), number(most), number(most)}; }

    /// Boxes of every size round points of the spread, and those that hold all, nothing or cannot be placed.
    std::vector<AABB> boxes(int most) {
        std::vector<AABB> made{{vector3::all(-kInfinity), vector3::all(kInfinity)},
                               {vector3::all(-kMax), vector3::all(kMax)},
                               AABB::empty(),
                               {{kNaN, 0, 0}, {kInfinity, kInfinity, kInfinity}},
                               {vector3::all(-kInfinity), {kInfinity, kInfinity, kNaN}},
                               {{1, 0, 0}, {0, 1, 1}}};
        for (int i = 0; i < 40; ++i) {
            const vector3 centre = point(2 * most);
            const float reach = static_cast<float>(random.randRange(0, most));
            made.push_back(AABB::fromSphere(centre, reach));
        }
        return made;
    }

    /// Searches with every box, and with each box and the next for the points set aside, then takes out about a fifth
    /// of the points left and sets aside about a fifth (some of them again), and again until none is left.
    void expectExactSearches(const std::vector<vector3>& points, int most) {
        PointGrid grid(points);
        expectExactSearches(grid, points, most);
    }
    void expectExactSearches(PointGrid& grid, const std::vector<vector3>& points, int most) {
        std::vector<Group> groups(points.size(), Group::Kept);
        const AABB everywhere{vector3::all(-kInfinity), vector3::all(kInfinity)};
        for (;;) {
            const std::vector<PointGrid::Index> all = walk(points, groups, everywhere, everywhere);
            const std::vector<AABB> made = boxes(most);
            for (std::size_t i = 0; i < made.size(); ++i) {
                const AABB& box = made[i];
                const AABB& next = made[(i + 1) % made.size()];
                ASSERT_EQ(search(grid, box, box), walk(points, groups, box, box)) << all.size() << " left";
                ASSERT_EQ(search(grid, box, next), walk(points, groups, box, next)) << all.size() << " left";
            }
            if (all.empty())
                return;
            for (const PointGrid::Index index : all) {
                const std::uint32_t roll = random.randRange(0, 9);
                if (roll < 2 || all.size() < 4) {
                    grid.erase(index);
                    groups[index] = Group::Erased;
                } else if (roll < 4) {
                    grid.setAside(index);
                    groups[index] = Group::Aside;
                }
            }
        }
    }

    RandomStream random;
};

}  // namespace

TEST_F(PointGrids, FindExactlyThePointsLeftInABox) {
    for (const int most : {1, 10, 5000}) {
        std::vector<vector3> points;
        for (int i = 0; i < 300; ++i)
            points.push_back(point(most));
        SCOPED_TRACE(most);
        expectExactSearches(points, most);
    }
}

TEST_F(PointGrids, KeepEveryPointOfAnOddSpread) {
    const struct {
        const char* name;
        std::vector<vector3> points;
    } spreads[] = {
        {"none", {}},
        {"one place", std::vector<vector3>(20, {3, -2, 7})},
        {"a line along z", {{0, 0, -9}, {0, 5, 0}, {0, -5, 3}, {0, 0, 9}}},
        {"too wide for a float", {{-kMax, 0, 0}, {kMax, 0, kMax}, {0, 0, 0}, {kMax, kMax, -kMax}}},
        {"far from the rest", {{1, 1, 1}, {2, 2, 2}, {1e30f, 0, 1e30f}, {-3, 0, 4}}},
        {"not finite", {{kNaN, 0, 0}, {1, 2, 3}, {0, kInfinity, 0}, {-1, -2, -3}, {0, 0, -kInfinity}}},
    };
    for (const auto& spread : spreads) {
        SCOPED_TRACE(spread.name);
        expectExactSearches(spread.points, 10);
    }
}

TEST_F(PointGrids, SearchAsANewGridOnceRebuilt) {
    // Each spread follows one that left the grid other cells, other sizes and points erased.
    const std::vector<std::pair<int, std::size_t>> spreads{{5000, 300}, {10, 40},    {1, 0},
                                                           {1, 25},     {5000, 500}, {10, 7}};
    PointGrid grid;
    for (const auto& [most, count] : spreads) {
        std::vector<vector3> points;
        for (std::size_t i = 0; i < count; ++i)
            points.push_back(point(most));
        if (count == 7)
            points[3] = {kNaN, 0, 0};
        SCOPED_TRACE(testing::Message() << most << " " << count);
        grid.rebuild(points);
        expectExactSearches(grid, points, most);
    }
}
