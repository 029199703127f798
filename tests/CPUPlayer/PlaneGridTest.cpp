#include "CPUPlayer/PlaneGrid.h"

#include "Sim/RandomStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

float coordinate(RandomStream& random, float across) {
    return static_cast<float>(random.randRange(0, 1000000)) / 1000000.0f * across - across / 2.0f;
}

/// What a walk over every point finds: those whose x and z both lie within reach.
std::vector<std::uint32_t> walk(const std::vector<vector3>& points, const vector3& centre, float reach) {
    std::vector<std::uint32_t> near;
    for (std::uint32_t place = 0; place < points.size(); ++place) {
        const vector3& point = points[place];
        const bool finite = std::isfinite(point.x) && std::isfinite(point.z);
        if (!finite || (std::abs(point.x - centre.x) <= reach && std::abs(point.z - centre.z) <= reach))
            near.push_back(place);
    }
    return near;
}

}  // namespace

TEST(PlaneGrid, FindsAtLeastWhatAWalkFindsInTheListsOrder) {
    constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        float across;    // m, the side of the square the points lie in
        float cellSize;  // m
    };
    const Case cases[] = {
        {"a crowd in few cells", 20000.0f, 5000.0f},
        {"more cells than allowed", 60000.0f, 10.0f},
        {"all in one place", 0.0f, 100.0f},
        {"a cell size that is not a number", 8000.0f, kNan},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        RandomStream random;
        std::vector<vector3> points;
        for (int i = 0; i < 3000; ++i)
            points.push_back(
                {coordinate(random, test.across), coordinate(random, 700.0f), coordinate(random, test.across)});
        points[17].x = kNan;  // near everything, as it is in the exact tests the grid stands before
        points[1200].z = kInfinity;
        const PlaneGrid grid(points, test.cellSize);

        // A filtered search keeps what the test keeps of the plain one, in its order.
        const auto above = [&](std::uint32_t place) { return !(points[place].y < 0.0f); };
        std::vector<std::uint32_t> found, kept;
        // A search that tests whole runs of the cell order keeps the same, whatever runs it is handed.
        std::vector<std::uint32_t> keptInRuns;
        const auto keepRun = [&](std::uint32_t first, std::uint32_t end, auto&& keepAt) {
            ASSERT_LE(first, end);
            ASSERT_LE(end, grid.cellOrder().size());
            for (std::uint32_t i = first; i < end; ++i)
                if (above(grid.cellOrder()[i]))
                    keepAt(i);
        };
        // A visit of runs and strays meets what the plain search finds, each once.
        std::vector<std::uint32_t> met;
        const auto expectMetOnce = [&](const vector3& centre, float reach) {
            met.clear();
            grid.visitEachNear(
                centre, reach,
                [&](std::uint32_t first, std::uint32_t end) {
                    for (std::uint32_t i = first; i < end; ++i)
                        met.push_back(grid.cellOrder()[i]);
                },
                [&](std::uint32_t place) { met.push_back(place); });
            std::ranges::sort(met);
            EXPECT_EQ(met, found);
        };
        const auto expectFilteredAlike = [&](const vector3& centre, float reach) {
            expectMetOnce(centre, reach);
            grid.findNearWhere(centre, reach, above, kept);
            std::erase_if(found, [&](std::uint32_t place) { return !above(place); });
            EXPECT_EQ(kept, found);
            grid.findNearWhereInRuns(centre, reach, keepRun, above, keptInRuns);
            EXPECT_EQ(keptInRuns, found);
        };
        for (int query = 0; query < 200; ++query) {
            const vector3 centre{coordinate(random, 1.5f * test.across), 0.0f, coordinate(random, 1.5f * test.across)};
            const float reach = static_cast<float>(random.randRange(0, 12000));
            grid.findNear(centre, reach, found);
            ASSERT_TRUE(std::ranges::is_sorted(found));
            ASSERT_EQ(std::ranges::adjacent_find(found), found.end());
            ASSERT_TRUE(std::ranges::includes(found, walk(points, centre, reach))) << "query " << query;
            expectFilteredAlike(centre, reach);
        }
        if (test.across > 0.0f) {  // and it leaves out most of what lies far
            grid.findNear({}, 1.0f, found);
            EXPECT_LT(found.size(), points.size() / 2);
        }
        grid.findNear({kNan, 0.0f, 0.0f}, 10.0f, found);
        EXPECT_EQ(found.size(), points.size());
        expectFilteredAlike({kNan, 0.0f, 0.0f}, 10.0f);
        grid.findNear({}, kInfinity, found);
        EXPECT_EQ(found.size(), points.size());
        expectFilteredAlike({}, kInfinity);
    }
}

TEST(PlaneGrid, AnEmptyListFindsNothing) {
    for (const PlaneGrid& grid : {PlaneGrid({}, 100.0f), PlaneGrid()}) {
        std::vector<std::uint32_t> found{7};
        grid.findNear({}, 1000.0f, found);
        EXPECT_TRUE(found.empty());
    }
}

TEST(PlaneGrid, AGridRefilledFindsWhatAFreshOneFinds) {
    constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
    RandomStream random;
    const auto scatter = [&](int count, float across) {
        std::vector<vector3> points;
        for (int i = 0; i < count; ++i)
            points.push_back({coordinate(random, across), 0.0f, coordinate(random, across)});
        return points;
    };
    // From many points over a wide map with strays, to few in a small one without, and back to an empty list.
    std::vector<vector3> before = scatter(2000, 50000.0f);
    before[3].z = kNan;
    const std::vector<vector3> lists[] = {scatter(40, 3000.0f), {}};
    PlaneGrid grid(before, 500.0f);
    for (const std::vector<vector3>& points : lists) {
        grid.assign(points, 200.0f);
        const PlaneGrid fresh(points, 200.0f);
        EXPECT_TRUE(std::ranges::equal(grid.cellOrder(), fresh.cellOrder()));
        std::vector<std::uint32_t> found, expected;
        for (const vector3& centre : {vector3{}, vector3{1000.0f, 0.0f, -500.0f}, vector3{kNan, 0.0f, 0.0f}}) {
            grid.findNear(centre, 400.0f, found);
            fresh.findNear(centre, 400.0f, expected);
            EXPECT_EQ(found, expected);
        }
    }
}

TEST(PlaneGrid, ASearchLeftByAThrowLeavesNothingToTheNext) {
    RandomStream random;
    std::vector<vector3> points;
    for (int i = 0; i < 500; ++i)
        points.push_back({coordinate(random, 4000.0f), 0.0f, coordinate(random, 4000.0f)});
    const PlaneGrid grid(points, 100.0f);
    const PlaneGrid fresh(points, 100.0f);
    struct Thrown {};
    // Each throws once some places are marked, and from a search that is bounded.
    int asked = 0;
    const auto keepThenThrow = [&](std::uint32_t) {
        if (++asked > 50)
            throw Thrown{};
        return true;
    };
    const auto keepRunThenThrow = [&](std::uint32_t first, std::uint32_t end, auto&& keepAt) {
        for (std::uint32_t i = first; i < end; ++i)
            keepAt(i);
        if (++asked > 3)
            throw Thrown{};
    };
    const auto keepAll = [](std::uint32_t) { return true; };
    std::vector<std::uint32_t> found, expected;
    const auto expectFreshAfter = [&](auto&& search) {
        asked = 0;
        EXPECT_THROW(search(), Thrown);
        // Searches away from where the thrown one marked: a mark left behind would come out of them.
        for (const float reach : {10.0f, 300.0f}) {
            grid.findNear({1500.0f, 0.0f, 1500.0f}, reach, found);
            fresh.findNear({1500.0f, 0.0f, 1500.0f}, reach, expected);
            EXPECT_EQ(found, expected) << reach;
            grid.findNearWhere({1500.0f, 0.0f, 1500.0f}, reach, keepAll, found);
            EXPECT_EQ(found, expected) << reach;
        }
    };
    expectFreshAfter([&] { grid.findNearWhere({-1500.0f, 0.0f, -1500.0f}, 1000.0f, keepThenThrow, found); });
    expectFreshAfter([&] {
        grid.findNearWhereInRuns({-1500.0f, 0.0f, -1500.0f}, 1000.0f, keepRunThenThrow, keepAll, found);
    });
}
