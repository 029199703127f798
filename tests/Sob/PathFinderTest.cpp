#include "Sob/PathFinding/PathFinder.h"

#include "Sob/PathFinding/ObstacleMemory.h"

#include "Support/MathMatchers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <span>
#include <thread>
#include <utility>

/// Asks a finder's search for the first hit among all its obstacles, listed as they would be near a plan.
struct PathFinderProbe {
    static const PathFinderObstacleOBB* firstHitNear(const PathFinder& finder, const vector3& a, const vector3& b,
                                                     const std::vector<const PathFinderObstacleOBB*>& ignored) {
        PathFinder::NearPlan all;
        for (std::uint32_t i = 0; i < finder.m_obstacles.size(); ++i) {
            all.obstacles.push_back(i);
            all.reaches.push(finder.m_reaches[i]);
        }
        all.listed = true;
        return finder.findFirstHitNear(all, a, b, ignored);
    }
    /// The same among the obstacles whose reaches meet the segment's bounds, as near a plan's first leg.
    static const PathFinderObstacleOBB* firstHitAmong(const PathFinder& finder, const vector3& a, const vector3& b) {
        AABB bounds{a, a};
        bounds.include(b);
        std::vector<std::uint32_t> candidates;
        for (std::uint32_t i = 0; i < finder.m_obstacles.size(); ++i)
            if (finder.m_reaches[i].overlaps(bounds))
                candidates.push_back(i);
        return finder.findFirstHitAmong(candidates, a, b).obstacle;
    }
    /// The same among all the finder's obstacles, as after a leg that strays from the plan's list.
    static const PathFinderObstacleOBB* firstHit(const PathFinder& finder, const vector3& a, const vector3& b,
                                                 const std::vector<const PathFinderObstacleOBB*>& ignored) {
        return finder.findFirstHit(a, b, ignored).obstacle;
    }
    /// The obstacles listed near a leg, as after an end has moved; nothing when the leg's bounds do not hold its ends.
    static std::optional<std::vector<std::uint32_t>> listNear(const PathFinder& finder, const vector3& from,
                                                              const vector3& to) {
        std::vector<std::uint32_t> near;
        if (!finder.listNear(from, to, near))
            return std::nullopt;
        return near;
    }
    /// The obstacles listed near the first leg, which holds while neither end moves, and near the plan round them.
    struct Listed {
        std::optional<std::vector<std::uint32_t>> firstLeg;
        std::vector<std::uint32_t> plan;
        AABB planBounds;
    };
    static Listed listNearPlan(const PathFinder& finder, const vector3& from, const vector3& to) {
        vector3 movedFrom = from;
        vector3 movedTo = to;
        PathFinder::Path path;
        std::vector<std::uint32_t> firstLeg;
        if (!finder.moveEndsOutListingNear(movedFrom, movedTo, path, firstLeg))
            return {};
        PathFinder::NearPlan near;
        finder.listNearPlan(firstLeg, from, to, near);
        return {firstLeg, near.obstacles, near.bounds};
    }
    static const std::vector<PathFinderObstacleOBB>& obstacles(const PathFinder& finder) { return finder.m_obstacles; }
    static const std::vector<AABB>& reaches(const PathFinder& finder) { return finder.m_reaches; }
};

namespace {

using testing::ElementsAre;

/// Numbers and places drawn from a seeded stream, in a fixed order, for tests over many random cases.
class RandomDraws {
public:
    explicit RandomDraws(unsigned seed) : m_random(seed) {}
    float between(float low, float high) { return std::uniform_real_distribution(low, high)(m_random); }
    /// A point in the cube of that half size round the origin, its coordinates drawn x first.
    vector3 somewhere(float size) {
        const float x = between(-size, size);
        const float y = between(-size, size);
        const float z = between(-size, size);
        return {x, y, z};
    }

private:
    std::mt19937 m_random;
};

using Leg = std::pair<vector3, vector3>;

/// For each of the first `count` reaches, a leg from a random start within `spread` that runs along one axis or in
/// one plane, by up to `length` along each, and a leg from the same start to a corner of that reach (every
/// `cornerEvery`th) or to a point on its face.
std::vector<Leg> legsOntoReaches(RandomDraws& draws, std::span<const AABB> reaches, int count, float spread,
                                 float length, int cornerEvery) {
    std::vector<Leg> legs;
    for (int i = 0; i < count; ++i) {
        const vector3 a = draws.somewhere(spread);
        vector3 b = a;
        b[i % 3] += draws.between(-length, length);
        if (i % 2 == 0)
            b[(i + 1) % 3] += draws.between(-length, length);
        legs.emplace_back(a, b);
        const AABB& reach = reaches[static_cast<std::size_t>(i)];
        legs.emplace_back(a, i % cornerEvery == 0 ? reach.min : vector3(reach.max.x, reach.min.y, a.z));
    }
    return legs;
}

/// The box that, enlarged by a fifth, makes an obstacle of this half size.
OBB cube(const vector3& centre, float halfSize, const matrix3& axes = {}) {
    return {centre, axes, vector3::all(halfSize / 1.2f)};
}

TEST(PathFinderObstacle, GrowsByTheMoverTheMarginAndTheSweep) {
    const PathFinderObstacleOBB obstacle({{}, {}, {10, 20, 30}}, {1, 2, 3}, {100, 0, 0}, 5);
    EXPECT_THAT(obstacle.getBox().centre, IsNear(vector3(50, 0, 0)));
    EXPECT_THAT(obstacle.getBox().halfExtents, IsNear(vector3(12 + 1 + 5 + 50, 24 + 2 + 5, 36 + 3 + 5)));
}

// Turned, the box grows along its own axes by the mover's size and the sweep as seen along each of them.
TEST(PathFinderObstacle, GrowsAlongItsOwnAxesWhenTurned) {
    const PathFinderObstacleOBB obstacle({{}, matrix3::rotationY(degToRad(90.0f)), {10, 20, 30}}, {1, 2, 3},
                                         {0, 0, 100}, 5);
    EXPECT_THAT(obstacle.getBox().centre, IsNear(vector3(0, 0, 50)));
    EXPECT_THAT(obstacle.getBox().halfExtents, IsNear(vector3(12 + 3 + 5 + 50, 24 + 2 + 5, 36 + 1 + 5)));
}

/// Random boxes, turned every way, and the movers, sweeps and margins that plans and steering give them.
struct RandomObstacleInput {
    OBB box;
    vector3 agentHalfSize;
    vector3 sweep;
    float margin = 0.0f;
};

std::vector<RandomObstacleInput> randomObstacleInputs(unsigned seed, int count) {
    RandomDraws draws(seed);
    std::vector<RandomObstacleInput> inputs;
    for (int i = 0; i < count; ++i) {
        const matrix3 axes = matrix3::fromEuler(draws.between(-4, 4), draws.between(-4, 4), draws.between(-4, 4));
        inputs.push_back({{draws.somewhere(1e5f), axes, draws.somewhere(500).abs()},
                          draws.somewhere(300),
                          draws.somewhere(400),
                          i % 2 == 0 ? 0.0f : draws.between(0, 50)});
    }
    return inputs;
}

// Peers must agree to the bit on every obstacle. Each half extent is the sum for its axis written out alone, in this
// order; the reach is the box's spread along each world axis and the slack, in this order.
TEST(PathFinderObstacle, WorksOutItsBoxAndReachAsTheSumsForEachAxis) {
    for (const RandomObstacleInput& in : randomObstacleInputs(5, 500)) {
        const PathFinderObstacleOBB obstacle(in.box, in.agentHalfSize, in.sweep, in.margin);
        const OBB& box = obstacle.getBox();
        vector3 half;
        for (int k = 0; k < 3; ++k) {
            const vector3 axis = in.box.axes.column(k);
            half[k] = 1.2f * in.box.halfExtents[k] + dot(in.agentHalfSize.abs(), axis.abs()) + in.margin +
                      0.5f * std::abs(dot(axis, in.sweep));
        }
        ASSERT_EQ(box.centre, in.box.centre + in.sweep * 0.5f);
        ASSERT_EQ(box.axes, in.box.axes);
        ASSERT_EQ(box.halfExtents, half);

        vector3 spread;
        for (int row = 0; row < 3; ++row)
            for (int k = 0; k < 3; ++k)
                spread[row] += std::abs(box.axes(row, k)) * std::abs(box.halfExtents[k]);
        const vector3 size = box.halfExtents.abs() + box.centre.abs();
        const float slack = 1.0f + 1e-4f * std::max({size.x, size.y, size.z});
        const AABB reach{box.centre - spread - vector3::all(slack), box.centre + spread + vector3::all(slack)};
        ASSERT_EQ(obstacle.getReach(), reach);
    }
}

// Whichever way the box is turned, its reach holds every corner, and no more than the slack lies between them and it.
// An obstacle that has taken in another keeps to this too.
TEST(PathFinderObstacle, ReachHoldsEveryCornerAndLittleMore) {
    const std::vector<RandomObstacleInput> inputs = randomObstacleInputs(9, 400);
    for (std::size_t i = 0; i + 1 < inputs.size(); i += 2) {
        const RandomObstacleInput& in = inputs[i];
        const RandomObstacleInput& other = inputs[i + 1];
        PathFinderObstacleOBB obstacle(in.box, in.agentHalfSize, in.sweep, in.margin);
        for (const bool joined : {false, true}) {
            if (joined)
                obstacle.enclose({{in.box.centre + other.box.centre * 1e-3f, other.box.axes, other.box.halfExtents},
                                  other.agentHalfSize,
                                  other.sweep,
                                  other.margin});
            AABB corners = AABB::empty();
            for (const vector3& corner : obstacle.getBox().corners())
                corners.include(corner);
            const AABB& reach = obstacle.getReach();
            const float slack =
                2.0f + 2e-4f * (obstacle.getBox().centre.abs() + obstacle.getBox().halfExtents).length();
            for (int axis = 0; axis < 3; ++axis) {
                ASSERT_LE(reach.min[axis], corners.min[axis]) << "box " << i << ", joined " << joined;
                ASSERT_GE(reach.max[axis], corners.max[axis]) << "box " << i << ", joined " << joined;
                ASSERT_GT(reach.min[axis], corners.min[axis] - slack) << "box " << i << ", joined " << joined;
                ASSERT_LT(reach.max[axis], corners.max[axis] + slack) << "box " << i << ", joined " << joined;
            }
        }
    }
}

template <class T>
bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// A remembered obstacle is the one that its inputs make, to the bit, whatever was asked before. Each variant differs
// from the first in one input by one bit or one sign of zero, or holds a value that is not a number; variants of the
// box, sweep and margin share a place in the table for each owner, and two owners ask in turn.
TEST(ObstacleMemory, GivesTheObstacleThatItsInputsMake) {
    const RandomObstacleInput first = randomObstacleInputs(7, 1).front();
    const auto nudged = [](float value) { return std::nextafter(value, std::numeric_limits<float>::infinity()); };
    std::vector<RandomObstacleInput> variants(10, first);
    variants[1].box.centre.x = nudged(first.box.centre.x);
    variants[2].box.axes = {};
    variants[3].box.axes = {};
    variants[3].box.axes(2, 1) = -0.0f;
    variants[4].box.halfExtents.y = nudged(first.box.halfExtents.y);
    variants[5].sweep.z = nudged(first.sweep.z);
    variants[6].sweep = {0.0f, -0.0f, 0.0f};
    variants[7].agentHalfSize.x = nudged(first.agentHalfSize.x);
    variants[8].margin = nudged(first.margin);
    variants[9].sweep.x = std::numeric_limits<float>::quiet_NaN();
    // Each value of the box and the sweep nudged alone, as the memory reads them in runs of several.
    for (std::size_t value = 0; value < sizeof(OBB) / sizeof(float); ++value) {
        std::array<float, sizeof(OBB) / sizeof(float)> values;
        std::memcpy(values.data(), &first.box, sizeof(OBB));
        values[value] = nudged(values[value]);
        std::memcpy(&variants.emplace_back(first).box, values.data(), sizeof(OBB));
    }
    for (int axis = 0; axis < 3; ++axis) {
        RandomObstacleInput& variant = variants.emplace_back(first);
        variant.sweep[axis] = nudged(first.sweep[axis]);
    }
    for (const RandomObstacleInput& random : randomObstacleInputs(8, 20))
        variants.push_back(random);

    ObstacleMemory memory;
    const int owners[2] = {};
    std::mt19937 picks(11);
    for (int ask = 0; ask < 4000; ++ask) {
        const std::size_t pick = picks() % variants.size();
        const RandomObstacleInput& in = variants[pick];
        const int* const owner = &owners[picks() % 2];
        const PathFinderObstacleOBB& remembered =
            memory.forMover(in.agentHalfSize, in.margin).obstacleOf(owner, in.box, in.sweep);
        const PathFinderObstacleOBB made(in.box, in.agentHalfSize, in.sweep, in.margin);
        ASSERT_TRUE(sameBits(remembered.getBox(), made.getBox())) << "ask " << ask << ", variant " << pick;
        ASSERT_TRUE(sameBits(remembered.getReach(), made.getReach())) << "ask " << ask << ", variant " << pick;
    }
}

// The tests that rule out most obstacles ask four reaches at once; each answer must be the one that the reach asked
// alone gets, for reaches and legs that touch, that do not move along an axis, that are points, that lie far off or
// that hold values that are not numbers, and in the lanes past the last reach, which meet nothing.
TEST(ReachBlocks, AnswerForEachReachAsItWouldAlone) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    RandomDraws draws(3);
    const auto boxAround = [](const vector3& centre, const vector3& half) {
        return AABB{centre - half, centre + half};
    };

    std::vector<AABB> reaches;
    for (int i = 0; i < 300; ++i)
        reaches.push_back(boxAround(draws.somewhere(1000), draws.somewhere(300).abs()));
    reaches.push_back({{0, 0, 0}, {0, 0, 0}});
    reaches.push_back({{-0.0f, 0, 0}, {0, -0.0f, 0}});
    reaches.push_back({{kNaN, 0, 0}, {10, 10, 10}});
    reaches.push_back({{0, 0, 0}, {10, 10, kNaN}});
    reaches.push_back({{-kInfinity, 0, 0}, {kInfinity, 10, 10}});
    reaches.push_back({{100, 100, 100}, {-100, -100, -100}});
    reaches.push_back({{1e30f, 0, 0}, {2e30f, 1, 1}});

    std::vector<Leg> legs;
    for (int i = 0; i < 200; ++i)
        legs.emplace_back(draws.somewhere(1500), draws.somewhere(1500));
    // Along one axis or in one plane, and ending on a reach's corner or face.
    std::ranges::copy(legsOntoReaches(draws, reaches, 40, 1500, 2000, 4), std::back_inserter(legs));
    const vector3 point = draws.somewhere(500);
    legs.emplace_back(point, point);
    legs.emplace_back(vector3{kNaN, 0, 0}, vector3{10, 10, 10});
    legs.emplace_back(vector3{0, 0, 0}, vector3{kInfinity, 10, 10});
    legs.emplace_back(vector3{0, 0, 0}, vector3{0, -0.0f, 3e38f});
    legs.emplace_back(vector3{-3e38f, 0, 0}, vector3{3e38f, 1, 0});

    for (const std::size_t count : {std::size_t{1}, std::size_t{6}, reaches.size()}) {
        ReachBlocks blocks;
        for (std::size_t i = 0; i < count; ++i)
            blocks.push(reaches[i]);
        ASSERT_EQ(blocks.size(), count);
        ASSERT_EQ(blocks.blocks().size(), (count + 3) / 4);
        for (std::size_t leg = 0; leg < legs.size(); ++leg) {
            const auto& [a, b] = legs[leg];
            AABB bounds{a, a};
            bounds.include(b);
            const BoundsLanes meetsBounds(bounds);
            const LegThroughBoxes through(a, b);
            for (std::size_t block = 0; block < blocks.blocks().size(); ++block) {
                const unsigned meeting = meetsBounds.meeting(blocks.blocks()[block]);
                const unsigned passing = through.mayPassThroughEach(blocks.blocks()[block]);
                for (std::size_t lane = 0; lane < 4; ++lane) {
                    const std::size_t i = block * 4 + lane;
                    const bool meets = (meeting >> lane & 1) != 0;
                    if (i >= count) {
                        ASSERT_FALSE(meets) << "leg " << leg << ", lane " << lane << " past " << count;
                        continue;
                    }
                    ASSERT_EQ(meets, reaches[i].overlaps(bounds)) << "leg " << leg << ", reach " << i;
                    ASSERT_EQ((passing >> lane & 1) != 0, through.mayPassThrough(reaches[i]))
                        << "leg " << leg << ", reach " << i;
                }
            }
        }
    }
}

// Blocks made four reaches at a time must hold the bits that pushing the reaches one by one leaves, -0 and values that
// are not numbers too, whatever the list held before and however many are left over for a last block.
TEST(ReachBlocks, MadeFourAtATimeAsOneByOne) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    RandomDraws draws(5);
    std::vector<AABB> reaches;
    for (int i = 0; i < 12; ++i) {
        const vector3 centre = draws.somewhere(1000);
        reaches.push_back({centre - draws.somewhere(50).abs(), centre + draws.somewhere(50).abs()});
    }
    reaches.push_back({{-0.0f, 1, 2}, {3, -0.0f, 4}});
    reaches.push_back({{kNaN, 0, 0}, {10, 10, -kNaN}});
    // Taken out of order, one twice, as a list of places picks them.
    const std::vector<std::uint32_t> places = {13, 2, 7, 0, 12, 5, 5, 11, 1, 9, 3, 8, 6};

    for (std::size_t before = 0; before < 4; ++before) {
        for (std::size_t count = 0; count <= places.size(); ++count) {
            ReachBlocks oneByOne;
            ReachBlocks fourAtATime;
            for (std::size_t i = 0; i < before; ++i) {
                oneByOne.push(reaches[10 - i]);
                fourAtATime.push(reaches[10 - i]);
            }
            for (std::size_t k = 0; k < count; ++k)
                oneByOne.push(reaches[places[k]]);
            fourAtATime.pushEach(reaches.data(), count, [&](std::size_t k) { return places[k]; });
            ASSERT_EQ(fourAtATime.size(), before + count);
            ASSERT_EQ(fourAtATime.blocks().size(), oneByOne.blocks().size());
            EXPECT_TRUE(std::ranges::equal(std::as_bytes(std::span(fourAtATime.blocks())),
                                           std::as_bytes(std::span(oneByOne.blocks()))))
                << before << " before, " << count << " pushed";
        }
    }
}

// The walks over all of a finder's obstacles list, in order, those whose reaches meet a leg's bounds or a plan's, as
// AABB::overlaps() finds them: reaches that touch the bounds on a face or a corner, reaches of boxes that are points,
// lie far off or hold values that are not numbers, and legs that are points, run along an axis, cross -0 or are
// enormous.
TEST(PathFinder, ListsTheObstaclesWhoseReachesMeetTheBounds) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    RandomDraws draws(11);
    PathFinder finder(10);
    for (int i = 0; i < 120; ++i)
        finder.addObstacle({draws.somewhere(2000), matrix3::fromEuler(draws.between(0, 3), draws.between(0, 3), 0),
                            draws.somewhere(150).abs()},
                           {}, {}, 0);
    finder.addObstacle({{0, 0, 0}, {}, {}}, {}, {}, 0);
    finder.addObstacle({{kNaN, 0, 0}, {}, {10, 10, 10}}, {}, {}, 0);
    finder.addObstacle({{0, 0, 0}, {}, {10, kNaN, 10}}, {}, {}, 0);
    finder.addObstacle({{1e30f, 0, 0}, {}, {10, 10, 10}}, {}, {}, 0);
    const std::vector<AABB>& reaches = PathFinderProbe::reaches(finder);

    std::vector<Leg> legs;
    for (int i = 0; i < 100; ++i)
        legs.emplace_back(draws.somewhere(2500), draws.somewhere(2500));
    // Along one axis or in one plane, and ending on a reach's corner or face, or just short of it.
    const std::vector<Leg> onto = legsOntoReaches(draws, reaches, 60, 2500, 3000, 3);
    std::ranges::copy(onto, std::back_inserter(legs));
    for (std::size_t i = 0; i < onto.size() / 2; ++i) {
        const vector3& a = onto[2 * i].first;
        legs.emplace_back(a, vector3(std::nextafter(reaches[i].max.x, kFloatMax), a.y, a.z));
    }
    const vector3 point = draws.somewhere(500);
    legs.emplace_back(point, point);
    legs.emplace_back(vector3{-0.0f, 0, 0}, vector3{0, -0.0f, 0});
    legs.emplace_back(vector3{-3e38f, 0, 0}, vector3{3e38f, 1, 0});
    legs.emplace_back(vector3{kNaN, 0, 0}, vector3{10, 10, 10});

    const auto meeting = [&](const AABB& bounds) {
        std::vector<std::uint32_t> listed;
        for (std::uint32_t i = 0; i < reaches.size(); ++i)
            if (reaches[i].overlaps(bounds))
                listed.push_back(i);
        return listed;
    };
    int movedOrRefused = 0;
    for (std::size_t leg = 0; leg < legs.size(); ++leg) {
        const auto& [from, to] = legs[leg];
        AABB bounds{from, from};
        bounds.include(to);
        const bool holdsEnds =
            bounds.min.x <= bounds.max.x && bounds.min.y <= bounds.max.y && bounds.min.z <= bounds.max.z;
        const std::optional<std::vector<std::uint32_t>> near = PathFinderProbe::listNear(finder, from, to);
        ASSERT_EQ(near.has_value(), holdsEnds) << "leg " << leg;
        if (near)
            ASSERT_EQ(*near, meeting(bounds)) << "leg " << leg;
        const PathFinderProbe::Listed listed = PathFinderProbe::listNearPlan(finder, from, to);
        if (!listed.firstLeg) {
            ++movedOrRefused;
            continue;
        }
        ASSERT_EQ(*listed.firstLeg, meeting(bounds)) << "leg " << leg;
        ASSERT_EQ(listed.plan, meeting(listed.planBounds)) << "leg " << leg;
    }
    // Most legs keep their ends, so that both lists are asked.
    EXPECT_LT(movedOrRefused, static_cast<int>(legs.size()) / 2);
}

TEST(PathFinderObstacle, PushesOutThroughTheNearestFace) {
    const PathFinderObstacleOBB obstacle(cube({}, 100), {}, {}, 0);
    EXPECT_THAT(obstacle.pushOut({}, 1), IsNear(vector3(101, 0, 0)));
    EXPECT_THAT(obstacle.pushOut({10, -90, 20}, 1), IsNear(vector3(10, -101, 20)));
}

// A leg is blocked when either end lies in the box or it enters it, whichever way the box is turned.
TEST(PathFinderObstacle, BlocksALegThatEntersOrHasAnEndInside) {
    const PathFinderObstacleOBB level(cube({}, 100), {}, {}, 0);
    const PathFinderObstacleOBB turned(cube({500, 0, 0}, 100, matrix3::rotationY(degToRad(45.0f))), {}, {}, 0);
    struct Leg {
        const PathFinderObstacleOBB& obstacle;
        vector3 a, b;
        bool blocked;
    };
    const Leg legs[] = {
        {level, {-300, 0, 0}, {300, 0, 0}, true},       // through
        {level, {-300, 0, 0}, {0, 0, 0}, true},         // ends inside
        {level, {0, 0, 0}, {300, 0, 0}, true},          // starts inside
        {level, {-50, 0, 0}, {50, 0, 0}, true},         // wholly inside
        {level, {-300, 150, 0}, {300, 150, 0}, false},  // passes above
        {level, {-300, 0, 0}, {-150, 0, 0}, false},     // stops short
        {turned, {500, 0, -300}, {500, 0, 300}, true},
        {turned, {500 + 130, 0, -300}, {500 + 130, 0, 300}, true},   // within the corner's reach once turned
        {turned, {500 + 150, 0, -300}, {500 + 150, 0, 300}, false},  // beyond it
    };
    for (std::size_t i = 0; i < std::size(legs); ++i) {
        const Leg& leg = legs[i];
        const bool exact = leg.obstacle.contains(leg.a) || leg.obstacle.contains(leg.b) ||
                           leg.obstacle.intersectSegment(leg.a, leg.b).has_value();
        EXPECT_EQ(leg.obstacle.blocks(leg.a, leg.b), leg.blocked) << "leg " << i;
        EXPECT_EQ(exact, leg.blocked) << "leg " << i;
        // The finder asks the reach once and then the tests that skip it: they must answer alike.
        AABB bounds{leg.a, leg.a};
        bounds.include(leg.b);
        if (leg.obstacle.getReach().overlaps(bounds)) {
            EXPECT_EQ(leg.obstacle.blocksInReach(leg.a, leg.b), leg.blocked) << "leg " << i;
            EXPECT_EQ(leg.obstacle.blocksInReach(leg.obstacle.legStartOf(leg.a), leg.b), leg.blocked) << "leg " << i;
            EXPECT_EQ(leg.obstacle.intersectSegmentInReach(leg.a, leg.b), leg.obstacle.intersectSegment(leg.a, leg.b))
                << "leg " << i;
            for (const vector3& end : {leg.a, leg.b})
                if (leg.obstacle.getReach().contains(end))
                    EXPECT_EQ(leg.obstacle.containsInReach(end), leg.obstacle.contains(end)) << "leg " << i;
        }
    }
}

/// Whether the leg is blocked by the tests that find where it enters, which a plan's search asks.
bool blockedAsSearched(const PathFinderObstacleOBB& obstacle, const vector3& a, const vector3& b) {
    return obstacle.contains(a) || obstacle.contains(b) || obstacle.intersectSegment(a, b).has_value();
}

// Smoothing asks whether legs enter without asking where: it must answer as the search does, also for legs that run
// along a face or an edge, through a corner, end on the surface, have no length, or ends that are not numbers.
TEST(PathFinderObstacle, SmoothingBlocksTheLegsThatTheSearchFindsBlocked) {
    const PathFinderObstacleOBB level(cube({}, 100), {}, {}, 0);
    const vector3 h = level.getBox().halfExtents;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::pair<vector3, vector3> edgeLegs[] = {
        {{-3 * h.x, h.y, 0}, {3 * h.x, h.y, 0}},           // in the top face's plane
        {{-3 * h.x, h.y, h.z}, {3 * h.x, h.y, h.z}},       // along an edge
        {{-3 * h.x, 0, 0}, {-h.x, 0, 0}},                  // ends on a face
        {{-h.x, 0, 0}, {-3 * h.x, 0, 0}},                  // leaves from a face
        {-h * 3, h * 3},                                   // through two corners
        {-h * 3, -h},                                      // ends on a corner
        {{-3 * h.x, 3 * h.y, 0}, {3 * h.x, -3 * h.y, 0}},  // through an edge, slanting
        {{-3 * h.x, 2 * h.y, 0}, {0, 0, 0}},
        {{0, 3 * h.y, 0}, {0, -3 * h.y, 0}},  // down through the top and the bottom
        {{0, 0, -3 * h.z}, {0, 0, 3 * h.z}},
        {{-2 * h.x, 0, 0}, {-2 * h.x, 0, 0}},  // no length
        {{-h.x, 0, 0}, {-h.x, 0, 0}},
        {{nan, 0, 0}, {3 * h.x, 0, 0}},
        {{-3 * h.x, 0, 0}, {0, nan, 0}},
        {{-inf, 0, 0}, {inf, 0, 0}},
        {{-3 * h.x, 0, 0}, {inf, 0, 0}},
    };
    for (std::size_t i = 0; i < std::size(edgeLegs); ++i) {
        const auto& [a, b] = edgeLegs[i];
        EXPECT_EQ(level.blocksInReach(level.legStartOf(a), b), blockedAsSearched(level, a, b)) << "leg " << i;
        EXPECT_EQ(level.blocks(a, b), blockedAsSearched(level, a, b)) << "leg " << i;
    }

    // Turned boxes, and legs between their corners and points round them, which meet faces, edges and corners.
    RandomDraws draws(17);
    int blocked = 0;
    int asked = 0;
    for (const RandomObstacleInput& in : randomObstacleInputs(13, 300)) {
        const PathFinderObstacleOBB obstacle(in.box, in.agentHalfSize, in.sweep, in.margin);
        const OBB& box = obstacle.getBox();
        const float size = box.halfExtents.length();
        std::vector<vector3> ends;
        for (const vector3& corner : box.corners())
            ends.push_back(corner);
        for (int k = 0; k < 12; ++k)
            ends.push_back(box.centre + draws.somewhere(2 * size));
        for (const vector3& a : ends) {
            for (const vector3& b : ends) {
                AABB bounds{a, a};
                bounds.include(b);
                if (!obstacle.getReach().overlaps(bounds))
                    continue;
                const bool expected = blockedAsSearched(obstacle, a, b);
                ASSERT_EQ(obstacle.blocksInReach(obstacle.legStartOf(a), b), expected);
                blocked += expected;
                ++asked;
            }
        }
    }
    // Both answers are common among the legs asked.
    EXPECT_GT(blocked, asked / 10);
    EXPECT_LT(blocked, asked - asked / 10);
}

// Within the distances that plans span, a leg that an obstacle's reach rules out is one that its exact test finds
// clear too: legs just beyond a face of the reach, by the least step of a float, along it, across the rest of it and
// far off, from boxes turned every way up to 100 km out.
TEST(PathFinderObstacle, SmoothingFindsClearTheLegsThatTheReachRulesOut) {
    RandomDraws draws(29);
    int asked = 0;
    for (const RandomObstacleInput& in : randomObstacleInputs(31, 300)) {
        const PathFinderObstacleOBB obstacle(in.box, in.agentHalfSize, in.sweep, in.margin);
        const AABB& reach = obstacle.getReach();
        const float size = obstacle.getBox().halfExtents.length();
        // Both ends beyond the same face of the reach, anywhere across it and a little to either side.
        const auto beyondFace = [&](int axis, bool above, float offBy) {
            vector3 point = obstacle.getBox().centre + draws.somewhere(2 * size);
            point[axis] = above ? std::nextafter(reach.max[axis] + offBy, kFloatMax)
                                : std::nextafter(reach.min[axis] - offBy, -kFloatMax);
            return point;
        };
        for (int axis = 0; axis < 3; ++axis) {
            for (const bool above : {false, true}) {
                for (const float offBy : {0.0f, 0.5f, draws.between(0, size), 1e4f}) {
                    const vector3 a = beyondFace(axis, above, offBy);
                    const vector3 b = beyondFace(axis, above, draws.between(0, 2 * size));
                    AABB bounds{a, a};
                    bounds.include(b);
                    ASSERT_FALSE(reach.overlaps(bounds));
                    ASSERT_FALSE(obstacle.blocksInReach(obstacle.legStartOf(a), b));
                    ASSERT_FALSE(obstacle.blocksInReach(obstacle.legStartOf(b), a));
                    ++asked;
                }
            }
        }
    }
    EXPECT_EQ(asked, 300 * 3 * 2 * 4);
}

TEST(PathFinderObstacle, DetoursTakeTheShortestWayOverTheFaces) {
    const PathFinderObstacleOBB obstacle(cube({}, 100), {}, {}, 0);
    // The search hands on where it found the segment entering: the detour from there is the same to the bit.
    const auto detour = [&](const vector3& from, const vector3& to) {
        std::vector path{from, to};
        obstacle.insertDetour(path, 0);
        if (const std::optional<PathFinderObstacleOBB::Hit> hit = obstacle.hitInReach(from, to)) {
            std::vector fromHit{from, to};
            obstacle.insertDetour(fromHit, 0, *hit);
            EXPECT_TRUE(fromHit.size() == path.size() &&
                        std::memcmp(fromHit.data(), path.data(), path.size() * sizeof(vector3)) == 0);
        }
        return std::vector(path.begin() + 1, path.end());
    };
    const auto at = [](float x, float y, float z) { return IsNear(vector3(x, y, z), 0.01f); };

    EXPECT_THAT(detour({300, 0, 0}, {-300, 0, 0}),
                ElementsAre(at(100, 0, 0), at(100, 0, 100), at(-100, 0, 100), at(-300, 0, 0)));
    EXPECT_THAT(detour({300, -80, 0}, {-300, -80, 0}),
                ElementsAre(at(100, -80, 0), at(100, -100, 0), at(-100, -100, 0), at(-300, -80, 0)));
    EXPECT_THAT(detour({150, 0, 0}, {0, 150, 30}), ElementsAre(at(100, 50, 10), at(100, 100, 15), at(0, 150, 30)));
    EXPECT_THAT(detour({300, 0, 0}, {0, 0, 0}), ElementsAre(at(100, 0, 0)));  // ends inside
    EXPECT_THAT(detour({0, 0, 0}, {300, 0, 0}), ElementsAre(at(300, 0, 0)));  // starts inside
}

TEST(PathFinder, LeavesAClearWayAlone) {
    PathFinder finder;
    finder.addObstacle(cube({500, 0, 0}, 100), {}, {}, 0);
    const PathFinder::Path path = finder.findPath({0, 0, -1000}, {0, 0, 1000});
    EXPECT_FALSE(path.changed);
    EXPECT_EQ(path.points.size(), 2u);
    EXPECT_FALSE(finder.nextPoint({0, 0, -1000}, {0, 0, 1000}));
}

// Finders on one thread hand their lists on to the next: none may see another's obstacles, whether it lives after it,
// beside it or is a copy.
TEST(PathFinder, StartsWithNoObstaclesWhateverCameBefore) {
    const auto blocked = [] {
        PathFinder finder;
        finder.addObstacle(cube({}, 100), {}, {}, 0);
        return finder;
    };
    const vector3 from{-500, 0, 0};
    const vector3 to{500, 0, 0};
    for (int round = 0; round < 3; ++round) {
        const PathFinder before = blocked();
        ASSERT_TRUE(before.isSegmentBlocked(from, to));
        {
            PathFinder finder;
            EXPECT_FALSE(finder.hasObstacles()) << "round " << round;
            EXPECT_FALSE(finder.isSegmentBlocked(from, to)) << "round " << round;
            finder.addObstacle(cube({0, 1000, 0}, 100), {}, {}, 0);
            const PathFinder copy = finder;
            EXPECT_FALSE(copy.findPath(from, to).changed) << "round " << round;
        }
        EXPECT_TRUE(before.findPath(from, to).changed) << "round " << round;
        EXPECT_FALSE(PathFinder().hasObstacles()) << "round " << round;
    }
}

// A finder kept for the next plan starts it as a new one would: without the last plan's obstacles, whose reaches
// would still block, and with the new margin, which the moved end shows.
TEST(PathFinder, ARestartedFinderPlansAsANewOne) {
    const vector3 from{90, 0, 0};
    const vector3 to{500, 0, 0};
    PathFinder finder(10);
    for (int i = 0; i < 20; ++i)
        finder.addObstacle(cube({300, 0, 50.0f * i}, 100), {}, {}, 0);
    ASSERT_TRUE(finder.findPath(from, to).changed);
    finder.restart(30);
    EXPECT_FALSE(finder.hasObstacles());
    EXPECT_FALSE(finder.isSegmentBlocked(from, to));
    PathFinder fresh(30);
    for (PathFinder* each : {&finder, &fresh})
        each->addObstacle(cube({}, 100), {}, {}, 0);
    const PathFinder::Path path = finder.findPath(from, to);
    EXPECT_THAT(path.points, ElementsAre(from, IsNear(vector3(130, 0, 0)), to));
    EXPECT_EQ(path.points, fresh.findPath(from, to).points);
}

// The searches of one thread work in the same lists, each after the last. Whatever ran before it, a search comes out
// as it does first on a new thread, bit for bit: plans through a crowd, listed near their first leg and round their
// detours and smoothed four reaches at a time, one of them from inside a box; a steering point; a plan among a few
// boxes; and smoothing alone, long and short. A list left as the last search had it would be read here as its own.
TEST(PathFinder, SearchesOnOneThreadDependOnNothingBefore) {
    RandomDraws draws(31);
    // Two crowds, so that a search among one would meet the other's obstacles in a list left over.
    std::array<std::vector<OBB>, 2> crowds;
    for (std::vector<OBB>& crowd : crowds)
        for (int i = 0; i < 48; ++i)
            crowd.push_back({vector3(draws.between(-1500, 1500), draws.between(-300, 300), draws.between(-300, 300)),
                             matrix3::fromEuler(draws.between(0, 3), draws.between(0, 3), draws.between(0, 3)),
                             {draws.between(20, 100), draws.between(20, 500), draws.between(20, 100)}});
    const std::vector<OBB>& crowd = crowds[0];
    const auto crowdFinder = [&](std::size_t boxes, std::size_t which = 0) {
        PathFinder finder(10);
        for (std::size_t i = 0; i < boxes; ++i)
            finder.addObstacle(crowds[which][i], {}, {}, 0);
        return finder;
    };
    using Search = std::function<std::vector<vector3>()>;
    const std::vector<Search> searches{
        [&] {
            return crowdFinder(48).findPath({-2000, 5, -5}, {2000, -5, 5}).points;
        },
        [&] {
            return crowdFinder(48).findPath(crowd[3].centre, {2000, 0, 0}).points;
        },
        [&] {
            return crowdFinder(20).findPath({-2000, 0, 0}, {2000, 0, 0}).points;
        },
        [&] {
            return crowdFinder(48, 1).findPath({-2000, -5, 5}, {2000, 5, -5}).points;
        },
        [&] {
            const std::optional<vector3> next = crowdFinder(48).nextPoint({-2000, 0, 0}, {2000, 0, 0});
            return next ? std::vector<vector3>{*next} : std::vector<vector3>{};
        },
        [&] {
            return crowdFinder(3).findPath({-2000, 0, 0}, {2000, 0, 0}).points;
        },
        [&] {
            std::vector<vector3> points;
            for (int i = 0; i < 12; ++i)
                points.emplace_back(-2000.0f + 360.0f * static_cast<float>(i), i % 2 == 0 ? 400.0f : -400.0f, 0.0f);
            crowdFinder(48).smoothPath(points);
            return points;
        },
        [&] {
            std::vector<vector3> points{{-2000, 0, 0}, {0, 600, 0}, {2000, 0, 0}};
            crowdFinder(5).smoothPath(points);
            return points;
        },
    };
    std::vector<std::vector<vector3>> alone(searches.size());
    for (std::size_t i = 0; i < searches.size(); ++i)
        std::thread([&] { alone[i] = searches[i](); }).join();
    ASSERT_GT(alone[0].size(), 3u);  // the crowd's plans go round several boxes
    ASSERT_GT(alone[1].size(), 3u);
    ASSERT_GT(alone[3].size(), 3u);
    ASSERT_EQ(alone[4].size(), 1u);
    ASSERT_LT(alone[6].size(), 12u);
    // On a thread of their own too, so that what ran before this test cannot hide a list left over.
    std::vector<std::pair<std::size_t, std::vector<vector3>>> inTurn;
    std::thread([&] {
        for (const bool backwards : {false, true, false})
            for (std::size_t turn = 0; turn < searches.size(); ++turn) {
                const std::size_t i = backwards ? searches.size() - 1 - turn : turn;
                inTurn.emplace_back(i, searches[i]());
            }
    }).join();
    for (std::size_t turn = 0; turn < inTurn.size(); ++turn)
        ASSERT_EQ(inTurn[turn].second, alone[inTurn[turn].first])
            << "search " << inTurn[turn].first << " in turn " << turn;
}

// A plan adds the obstacles it gathered in turns, some of which give none, after any it holds already, in room made for
// them at once: the same list and reaches, in the same order, as adding each alone, and so the same paths.
TEST(PathFinder, ObstaclesAddedInTurnsAreThoseAddedOneByOne) {
    RandomDraws draws(23);
    std::vector<PathFinderObstacleOBB> made;
    for (int i = 0; i < 60; ++i)
        made.emplace_back(OBB{draws.somewhere(1500), matrix3::fromEuler(draws.between(0, 3), 0, draws.between(0, 3)),
                              draws.somewhere(150).abs() + vector3::all(10)},
                          vector3(20, 10, 20), draws.somewhere(50), 0.0f);
    for (const std::size_t before : {0, 1, 7}) {
        PathFinder inTurns(10);
        PathFinder oneByOne(10);
        for (std::size_t i = 0; i < before; ++i)
            for (PathFinder* each : {&inTurns, &oneByOne})
                each->addObstacle(cube(vector3(0, 2000, 300.0f * static_cast<float>(i)), 100), {}, {}, 0);
        const auto given = [&](std::size_t turn) { return turn % 3 == 1 ? nullptr : &made[turn]; };
        inTurns.addObstacles(made.size(), given);
        for (std::size_t turn = 0; turn < made.size(); ++turn)
            if (given(turn))
                oneByOne.addObstacle(*given(turn));
        const std::vector<PathFinderObstacleOBB>& got = PathFinderProbe::obstacles(inTurns);
        const std::vector<PathFinderObstacleOBB>& wanted = PathFinderProbe::obstacles(oneByOne);
        ASSERT_EQ(got.size(), before + 40);
        ASSERT_EQ(got.size(), wanted.size());
        const std::vector<AABB>& gotReaches = PathFinderProbe::reaches(inTurns);
        const std::vector<AABB>& wantedReaches = PathFinderProbe::reaches(oneByOne);
        ASSERT_EQ(gotReaches.size(), got.size());
        ASSERT_EQ(wantedReaches.size(), got.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            ASSERT_EQ(std::memcmp(&got[i], &wanted[i], sizeof(PathFinderObstacleOBB)), 0) << "obstacle " << i;
            ASSERT_EQ(std::memcmp(&gotReaches[i], &wantedReaches[i], sizeof(AABB)), 0) << "reach " << i;
        }
        for (int trial = 0; trial < 20; ++trial) {
            const vector3 from = draws.somewhere(2500);
            const vector3 to = draws.somewhere(2500);
            ASSERT_EQ(inTurns.findPath(from, to).points, oneByOne.findPath(from, to).points) << "trial " << trial;
        }
    }
}

TEST(PathFinder, MovesEndsThatLieInsideAnObstacle) {
    PathFinder finder(10);
    finder.addObstacle(cube({}, 100), {}, {}, 0);
    const PathFinder::Path out = finder.findPath({90, 0, 0}, {500, 0, 0});
    EXPECT_TRUE(out.startMoved);
    EXPECT_THAT(out.points, ElementsAre(vector3(90, 0, 0), IsNear(vector3(110, 0, 0)), vector3(500, 0, 0)));
    EXPECT_EQ(finder.nextPoint({90, 0, 0}, {500, 0, 0}), vector3(500, 0, 0));
    EXPECT_THAT(finder.findPath({500, 0, 0}, {90, 0, 0}).points.back(), IsNear(vector3(110, 0, 0)));
}

// The end lies in the lower box and is moved out over its top, where the box listed before it stands in the way: the
// leg to the moved end must go round it, though the leg to the end as it was came nowhere near it.
TEST(PathFinder, GoesRoundWhatStandsBeforeAnEndMovedOut) {
    const OBB above{{-35, 114, 0}, {}, vector3(15, 8, 5) / 1.2f};
    PathFinder finder(10);
    finder.addObstacle(above, {}, {}, 0);
    finder.addObstacle(cube({}, 100), {}, {}, 0);
    for (int i = 0; i < 20; ++i)  // far off, as in a crowded battle
        finder.addObstacle(cube({5000, 0, 300.0f * i}, 100), {}, {}, 0);
    PathFinder core;
    core.addObstacle({above.centre, {}, above.halfExtents * 0.99f}, {}, {}, 0);
    const vector3 start{-1000, 50, 0};
    const vector3 end{0, 95, 0};
    ASSERT_TRUE(core.isSegmentBlocked(start, {0, 110, 0}));
    ASSERT_FALSE(core.isSegmentBlocked(start, end));

    const std::vector<vector3> points = finder.findPath(start, end).points;
    EXPECT_THAT(points.back(), IsNear(vector3(0, 110, 0)));
    for (std::size_t i = 1; i < points.size(); ++i)
        EXPECT_FALSE(core.isSegmentBlocked(points[i - 1], points[i])) << "leg " << i;
}

TEST(PathFinder, NoPathEntersAnyOfARowOfTurnedBoxes) {
    RandomDraws draws(7);
    for (int trial = 0; trial < 200; ++trial) {
        PathFinder finder(10);
        PathFinder cores;  // a little smaller, as paths touch the surface
        for (float z : {1000.0f, 2000.0f, 3000.0f}) {
            const vector3 centre{draws.between(-50, 50), draws.between(-50, 50), z};
            const matrix3 axes = matrix3::fromEuler(draws.between(0, 3), draws.between(0, 3), draws.between(0, 3));
            finder.addObstacle(cube(centre, 150, axes), {}, {}, 0);
            cores.addObstacle(cube(centre, 149, axes), {}, {}, 0);
        }
        const std::vector<vector3> points = finder.findPath({}, {0, 0, 4000}).points;
        ASSERT_EQ(points.back(), vector3(0, 0, 4000));
        ASSERT_GT(points.size(), 2u);
        for (std::size_t i = 1; i < points.size(); ++i)
            ASSERT_FALSE(cores.isSegmentBlocked(points[i - 1], points[i])) << "trial " << trial << ", leg " << i;
    }
}

/// From each point kept, the farthest point that a clear leg reaches is the next one kept.
std::vector<vector3> greedilySmoothed(const PathFinder& finder, const std::vector<vector3>& points) {
    std::vector<vector3> kept{points.front()};
    for (std::size_t anchor = 0; anchor + 1 < points.size();) {
        std::size_t farthest = points.size() - 1;
        while (farthest > anchor + 1 && finder.isSegmentBlocked(points[anchor], points[farthest]))
            --farthest;
        kept.push_back(points[farthest]);
        anchor = farthest;
    }
    return kept;
}

// The first anchor cannot see past the box, the second can: what the first found must not answer for the second.
TEST(PathFinder, SmoothingAsksEachAnchorAfresh) {
    PathFinder finder(10);
    finder.addObstacle(cube({0, 0, 500}, 100), {}, {}, 0);
    std::vector<vector3> points{{0, 0, 0}, {200, 0, 300}, {150, 0, 700}, {0, 0, 1000}};
    ASSERT_TRUE(finder.isSegmentBlocked(points[0], points[2]));
    ASSERT_FALSE(finder.isSegmentBlocked(points[1], points[3]));
    finder.smoothPath(points);
    EXPECT_THAT(points, ElementsAre(vector3(0, 0, 0), vector3(200, 0, 300), vector3(0, 0, 1000)));
}

// Points among a crowd of turned boxes, some of them inside one, so that legs from one anchor meet different boxes.
TEST(PathFinder, SmoothingKeepsThePointsThatTheGreedyRuleKeeps) {
    RandomDraws draws(11);
    const auto anywhere = [&] {
        return vector3(draws.between(-1000, 1000), draws.between(-300, 300), draws.between(-1000, 1000));
    };
    int shortened = 0;
    for (int trial = 0; trial < 300; ++trial) {
        PathFinder finder(10);
        for (int i = 0; i < 12; ++i)
            finder.addObstacle(cube(anywhere(), draws.between(50, 250),
                                    matrix3::fromEuler(draws.between(0, 3), draws.between(0, 3), 0)),
                               {}, {}, 0);
        std::vector<vector3> points;
        for (int i = 0; i < 7; ++i)
            points.push_back(anywhere());
        const std::vector<vector3> expected = greedilySmoothed(finder, points);
        finder.smoothPath(points);
        ASSERT_EQ(points, expected) << "trial " << trial;
        shortened += expected.size() > 2 ? 1 : 0;
    }
    EXPECT_GT(shortened, 30);  // the crowd blocks enough legs for anchors to try several
}

// Long paths that wind through a crowd, whose legs from one anchor are blocked by one box, then another, then the
// first again: whichever boxes smoothing asks first, it keeps the points that the greedy rule keeps.
TEST(PathFinder, SmoothingAWindingPathKeepsThePointsThatTheGreedyRuleKeeps) {
    RandomDraws draws(23);
    int shortened = 0;
    for (int trial = 0; trial < 200; ++trial) {
        PathFinder finder(10);
        for (int i = 0; i < 40; ++i)
            finder.addObstacle(cube({draws.between(-1500, 1500), draws.between(-100, 100), draws.between(-1500, 1500)},
                                    draws.between(50, 200), matrix3::rotationY(draws.between(0, 3))),
                               {}, {}, 0);
        std::vector<vector3> points;
        for (int i = 0; i < 16; ++i) {
            const float side = i % 2 == 0 ? 1.0f : -1.0f;
            points.push_back(
                {-1500.0f + 200.0f * static_cast<float>(i), draws.between(-50, 50), side * draws.between(100, 700)});
        }
        const std::vector<vector3> expected = greedilySmoothed(finder, points);
        finder.smoothPath(points);
        ASSERT_EQ(points, expected) << "trial " << trial;
        shortened += expected.size() > 4 ? 1 : 0;
    }
    EXPECT_GT(shortened, 40);  // many paths keep several points, each found after several blocked legs
}

// A leg from a point that is not a number meets no obstacle's reach, and so is clear, also to a point inside the box
// that blocked the leg before it; a leg from a point inside a box to such a point is blocked.
TEST(PathFinder, SmoothingAsksLegsWithAnEndThatIsNotANumberAsTheGreedyRuleDoes) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    PathFinder finder(10);
    finder.addObstacle(cube({0, 0, 0}, 100), {}, {}, 0);
    finder.addObstacle(cube({0, 0, 400}, 100), {}, {}, 0);
    const std::vector<vector3> paths[] = {
        {{0, 0, 0}, {0, 300, 0}, {nan, 0, 0}},                                 // from inside
        {{nan, 0, 0}, {0, 300, 0}, {0, 0, 0}},                                 // to inside
        {{-300, 0, 0}, {0, 0, 0}, {0, 300, 0}, {0, 0, 0}, {0, nan, 400}},      // after legs that the box blocked
        {{-300, 0, 400}, {0, 0, 400}, {300, 0, 400}, {0, 0, nan}, {0, 0, 0}},  // then inside the other
        {{-300, 0, 0}, {300, 0, 0}, {300, 0, 400}, {-300, 0, 400}},            // numbers only
    };
    for (std::size_t i = 0; i < std::size(paths); ++i) {
        std::vector<vector3> points = paths[i];
        const std::vector<vector3> expected = greedilySmoothed(finder, points);
        finder.smoothPath(points);
        ASSERT_EQ(points.size(), expected.size()) << "path " << i;
        for (std::size_t k = 0; k < points.size(); ++k)
            EXPECT_TRUE(std::memcmp(&points[k], &expected[k], sizeof(vector3)) == 0) << "path " << i << ", point " << k;
    }
}

// A leg whose bounds miss an obstacle's reach is clear of it, also where its ends lie so far off that the exact test,
// worked out in the box's frame, rounds the leg onto a face: each leg here ends on the plane of the face that it runs
// towards, beyond the box's side, from a start a hundred times the box's size or more up that side.
TEST(PathFinder, SmoothingFindsClearALongLegWhoseBoundsMissTheReach) {
    for (const float far : {1e4f, 1e6f, 1e8f, 1e10f, 1e20f, 1e30f}) {
        PathFinder finder(10);
        finder.addObstacle(cube({}, 100), {}, {}, 0);
        const PathFinderObstacleOBB& obstacle = PathFinderProbe::obstacles(finder).front();
        const float face = obstacle.getBox().halfExtents.x;
        const float beside = std::nextafter(obstacle.getReach().max.y, kFloatMax);
        std::vector<vector3> points{{face + 100, far, 0}, {face + 50, 0, 0}, {face, beside, 0}};
        const std::vector<vector3> expected = greedilySmoothed(finder, points);
        ASSERT_EQ(expected.size(), 2u) << far;
        finder.smoothPath(points);
        EXPECT_EQ(points, expected) << far;
    }
}

/// The plan by the plain rule, asking every obstacle in the order added: the ends moved out, then the way led round the
/// nearest obstacle hit and not yet gone round, the first added of equals, at most `mostDetours` times, then smoothed
/// greedily.
struct PlainPlan {
    std::vector<vector3> points;
    bool changed = false;
    bool startMoved = false;
};

PlainPlan plainPlan(const PathFinder& finder, const std::vector<PathFinderObstacleOBB>& obstacles, const vector3& start,
                    const vector3& end, float margin, std::size_t mostDetours) {
    vector3 from = start;
    vector3 to = end;
    for (const PathFinderObstacleOBB& obstacle : obstacles) {
        if (obstacle.contains(from))
            from = obstacle.pushOut(from, margin);
        if (obstacle.contains(to))
            to = obstacle.pushOut(to, margin);
    }
    PlainPlan plan{{start}, from != start || to != end, from != start};
    if (plan.startMoved)
        plan.points.push_back(from);
    plan.points.push_back(to);
    std::vector<bool> passed(obstacles.size());
    for (std::size_t detour = 0; detour < std::min(obstacles.size(), mostDetours); ++detour) {
        std::optional<std::size_t> nearest;
        float nearestDistance = kFloatMax;
        for (std::size_t i = 0; i < obstacles.size(); ++i) {
            const std::optional<float> hit = obstacles[i].intersectSegment(plan.points.end()[-2], plan.points.back());
            if (!passed[i] && hit && *hit < nearestDistance) {
                nearest = i;
                nearestDistance = *hit;
            }
        }
        if (!nearest)
            break;
        obstacles[*nearest].insertDetour(plan.points, margin);
        passed[*nearest] = true;
        plan.changed = true;
    }
    if (plan.points.size() >= 3)
        plan.points = greedilySmoothed(finder, plan.points);
    return plan;
}

// Crowds large enough for the finder to list the obstacles near a plan, with moves through them that go round several
// and lead beyond the first leg's bounds, some from inside a box or to one; moves that graze a box; and two boxes that
// a move meets at the same distance. Each plan, and each point that steering makes for, is the plain rule's, bit for
// bit.
TEST(PathFinder, PlansThroughACrowdAreThePlainRules) {
    constexpr float kMargin = 10.0f;
    struct Crowd {
        std::vector<OBB> boxes;
        vector3 start;
        vector3 end;
    };
    std::vector<Crowd> crowds;
    RandomDraws draws(5);
    const auto anywhere = [&] {
        return vector3(draws.between(-1500, 1500), draws.between(-400, 400), draws.between(-400, 400));
    };
    const auto nearTheAxis = [&](float x) { return vector3(x, draws.between(-20, 20), draws.between(-20, 20)); };
    for (int trial = 0; trial < 300; ++trial) {
        // Moves mostly along one axis, whose first leg's bounds are thin and miss most of the crowd.
        Crowd crowd{{}, nearTheAxis(-2000), nearTheAxis(2000)};
        const int count = 16 + trial % 40;
        for (int i = 0; i < count; ++i)
            crowd.boxes.push_back({anywhere(),
                                   matrix3::fromEuler(draws.between(0, 3), draws.between(0, 3), draws.between(0, 3)),
                                   {draws.between(20, 100), draws.between(20, 700), draws.between(20, 100)}});
        if (trial % 5 == 0)
            crowd.start = crowd.boxes[trial % count].centre;
        if (trial % 7 == 0)
            crowd.end = crowd.boxes[(trial + 3) % count].centre;
        crowds.push_back(std::move(crowd));
    }
    // Far from the origin, where rounding is coarse, legs that graze a turned box's corners.
    for (int trial = 0; trial < 50; ++trial) {
        const vector3 centre{draws.between(-1e5f, 1e5f), draws.between(-1e4f, 1e4f), draws.between(-1e5f, 1e5f)};
        const OBB box{centre,
                      matrix3::fromEuler(draws.between(0, 3), draws.between(0, 3), draws.between(0, 3)),
                      {draws.between(20, 100), draws.between(20, 700), draws.between(20, 100)}};
        const vector3 corner = PathFinderObstacleOBB(box, {}, {}, 0).getBox().corners()[trial % 8];
        const vector3 way = vector3(draws.between(-1, 1), draws.between(-1, 1), draws.between(-1, 1)) * 3000.0f;
        Crowd crowd{{box}, corner - way, corner + way};
        for (int i = 0; i < 20; ++i)
            crowd.boxes.push_back(cube(centre + anywhere() * 4.0f, draws.between(40, 200)));
        crowds.push_back(std::move(crowd));
    }
    Crowd tie{{cube({500, 60, 0}, 100), cube({500, -60, 0}, 100)}, {0, 0, 0}, {1000, 0, 0}};
    for (int i = 0; i < 20; ++i)
        tie.boxes.push_back(cube({0, 5000, 300.0f * i}, 100));
    crowds.push_back(tie);

    constexpr std::size_t kAll = ~std::size_t{0};
    int wandering = 0;
    for (std::size_t trial = 0; trial < crowds.size(); ++trial) {
        const Crowd& crowd = crowds[trial];
        PathFinder finder(kMargin);
        std::vector<PathFinderObstacleOBB> obstacles;
        for (const OBB& box : crowd.boxes) {
            finder.addObstacle(box, {}, {}, 0);
            obstacles.emplace_back(box, vector3{}, vector3{}, 0.0f);
        }
        const std::vector<vector3> points = finder.findPath(crowd.start, crowd.end).points;
        ASSERT_EQ(points, plainPlan(finder, obstacles, crowd.start, crowd.end, kMargin, kAll).points)
            << "trial " << trial;
        // Steering goes round the nearest obstacle only, and smooths no farther than the point it steers for.
        const PlainPlan steering = plainPlan(finder, obstacles, crowd.start, crowd.end, kMargin, 1);
        const std::optional<vector3> next = finder.nextPoint(crowd.start, crowd.end);
        ASSERT_EQ(next.has_value(), steering.changed) << "trial " << trial;
        if (next)
            ASSERT_EQ(*next,
                      steering.points[std::min<std::size_t>(steering.startMoved ? 2 : 1, steering.points.size() - 1)])
                << "trial " << trial;
        AABB firstLeg{crowd.start, crowd.start};
        firstLeg.include(crowd.end);
        wandering += std::ranges::any_of(points, [&](const vector3& p) { return !firstLeg.contains(p); }) ? 1 : 0;
    }
    EXPECT_GT(wandering, 50);
}

// The searches among the obstacles listed near a plan or its first leg, which from their first hit on ask only about
// the part of the segment before it, and the search among all of them find the obstacle that asking each in turn finds:
// the nearest hit, the first listed of equals. Crowds of turned boxes, near the origin and far from it, rows whose hits
// lie a hair apart or at the same distance, boxes listed twice, and segments that are points, short, along an axis,
// from inside a box, enormous or hold values that are not numbers.
TEST(PathFinder, FirstHitAmongTheListedIsTheNearest) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    RandomDraws draws(17);
    const auto turned = [&] {
        return matrix3::fromEuler(draws.between(-4, 4), draws.between(-4, 4), draws.between(-4, 4));
    };
    struct Case {
        std::vector<OBB> boxes;
        std::vector<std::pair<vector3, vector3>> segments;
    };
    std::vector<Case> cases;
    for (const float offset : {0.0f, 1e4f, 3e5f, 1e7f}) {
        for (int crowd = 0; crowd < 30; ++crowd) {
            Case c;
            const vector3 centre = draws.somewhere(offset);
            const int count = 5 + crowd * 3;
            for (int i = 0; i < count; ++i)
                c.boxes.push_back(
                    {centre + draws.somewhere(1500), turned(), draws.somewhere(200).abs() + vector3::all(1)});
            for (int i = 0; i < 40; ++i)
                c.segments.emplace_back(centre + draws.somewhere(2500), centre + draws.somewhere(2500));
            // From inside a box, and to a box's corner.
            c.segments.emplace_back(c.boxes[0].centre, centre + draws.somewhere(2500));
            c.segments.emplace_back(centre + draws.somewhere(2500), c.boxes[1].corners()[crowd % 8]);
            cases.push_back(std::move(c));
        }
    }
    // Walls across a segment, of boxes that overlap, each a hair nearer or farther than the last, or as near, in either
    // order, met from near and from far; some boxes listed twice.
    for (const float step : {0.0f, 1e-3f, 0.1f, 2.0f}) {
        for (const float offset : {0.0f, 1e5f}) {
            Case c;
            const vector3 origin = vector3(offset, -offset, offset * 0.5f);
            for (int i = 0; i < 24; ++i) {
                const float x = 500.0f + step * static_cast<float>(i % 2 == 0 ? i : -i);
                c.boxes.push_back({origin + vector3(x, 0, 12.0f * static_cast<float>(i - 12)), {}, {50, 50, 20}});
            }
            c.boxes.push_back(c.boxes[5]);
            c.boxes.push_back(c.boxes[0]);
            for (int i = 0; i < 30; ++i) {
                const float from = i % 3 == 0 ? -2e4f : 0.0f;
                const vector3 to = origin + vector3(2000, draws.between(-20, 20), draws.between(-150, 150));
                c.segments.emplace_back(origin + vector3(from, draws.between(-20, 20), draws.between(-150, 150)), to);
                const float z = 10.0f * static_cast<float>(i - 15);
                c.segments.emplace_back(origin + vector3(1000 - step, 0, z), origin + vector3(step, 0, z));
            }
            cases.push_back(std::move(c));
        }
    }
    // Segments that are points, hardly longer, along an axis, enormous, or not numbers, among boxes round the origin.
    {
        Case c;
        for (int i = 0; i < 40; ++i)
            c.boxes.push_back({draws.somewhere(300), i % 3 == 0 ? matrix3{} : turned(), draws.somewhere(80).abs()});
        const vector3 point = draws.somewhere(300);
        const std::pair<vector3, vector3> odd[] = {
            {point, point},
            {point, point + vector3(1e-4f, 0, 0)},
            {point, point + vector3(2e-3f, -1e-3f, 1e-3f)},
            {{-1000, 1, 2}, {1000, 1, 2}},
            {{3, -1000, 4}, {3, 1000, 4}},
            {{-3e38f, 0, 0}, {3e38f, 1, 0}},
            {{-1e30f, -1e30f, 0}, {1e30f, 1e30f, 1}},
            {{-1000, 0, 0}, {kInfinity, 0, 0}},
            {{kNaN, 0, 0}, {1000, 0, 0}},
            {{-1000, 0, 0}, {1000, kNaN, 0}},
            {{-1000, 0.0f, 0}, {1000, -0.0f, 0}},
        };
        for (const auto& segment : odd)
            c.segments.push_back(segment);
        for (int i = 0; i < 100; ++i) {
            vector3 a = draws.somewhere(600);
            vector3 b = a;
            b[i % 3] += draws.between(-1500, 1500);
            c.segments.emplace_back(a, b);
        }
        cases.push_back(std::move(c));
    }

    int hits = 0;
    int nearerLater = 0;
    for (std::size_t number = 0; number < cases.size(); ++number) {
        const Case& c = cases[number];
        PathFinder finder(10);
        for (const OBB& box : c.boxes)
            finder.addObstacle(box, {}, {}, 0);
        const std::vector<PathFinderObstacleOBB>& obstacles = PathFinderProbe::obstacles(finder);
        for (std::size_t segment = 0; segment < c.segments.size(); ++segment) {
            const auto& [a, b] = c.segments[segment];
            for (const bool ignoring : {false, true}) {
                std::vector<const PathFinderObstacleOBB*> ignored;
                if (ignoring)
                    for (std::size_t i = segment % 3; i < obstacles.size(); i += 3)
                        ignored.push_back(&obstacles[i]);
                const PathFinderObstacleOBB* nearest = nullptr;
                const PathFinderObstacleOBB* firstListed = nullptr;
                float nearestDistance = kFloatMax;
                for (const PathFinderObstacleOBB& obstacle : obstacles) {
                    const std::optional<float> hit = obstacle.intersectSegment(a, b);
                    if (!hit || std::ranges::find(ignored, &obstacle) != ignored.end())
                        continue;
                    if (!firstListed)
                        firstListed = &obstacle;
                    if (*hit < nearestDistance) {
                        nearest = &obstacle;
                        nearestDistance = *hit;
                    }
                }
                ASSERT_EQ(PathFinderProbe::firstHitNear(finder, a, b, ignored), nearest)
                    << "case " << number << ", segment " << segment << ", ignoring " << ignoring;
                ASSERT_EQ(PathFinderProbe::firstHit(finder, a, b, ignored), nearest)
                    << "case " << number << ", segment " << segment << ", ignoring " << ignoring;
                if (!ignoring)
                    ASSERT_EQ(PathFinderProbe::firstHitAmong(finder, a, b), nearest)
                        << "case " << number << ", segment " << segment;
                hits += nearest ? 1 : 0;
                nearerLater += nearest != firstListed ? 1 : 0;
            }
        }
    }
    // Many hits are nearer than one listed before them, which the search must not rule out.
    EXPECT_GT(hits, 2000);
    EXPECT_GT(nearerLater, 150);
}

TEST(PathFinder, JoinedObstaclesBlockAllTheyCoverAndTheOthersStay) {
    // The way round the first runs into the second, which is taller: one box holds both, and more than either.
    PathFinder finder(10);
    finder.addObstacle({{-100, 0, 1000}, {}, vector3(150, 150, 300) / 1.2f}, {}, {}, 0);
    finder.addObstacle({{155, 0, 1000}, {}, vector3(150, 400, 320) / 1.2f}, {}, {}, 0);
    finder.addObstacle(cube({0, 0, 5000}, 100), {}, {}, 0);
    ASSERT_FALSE(finder.isSegmentBlocked({-200, 300, 990}, {-200, 300, 1010}));

    finder.joinObstaclesInTheWay({}, {0, 0, 2000});
    EXPECT_TRUE(finder.isSegmentBlocked({-200, 300, 990}, {-200, 300, 1010}));
    EXPECT_TRUE(finder.isSegmentBlocked({0, 0, 4990}, {0, 0, 5010}));
    EXPECT_FALSE(finder.isSegmentBlocked({0, 0, 3000}, {0, 0, 3500}));
}

// A steering finder is kept for the next ship's detour after it joined obstacles for this one: emptied, it steers as a
// new one, with neither the joined box nor a reach of it left behind.
TEST(PathFinder, AFinderEmptiedAfterJoiningSteersAsANewOne) {
    const auto addPair = [](PathFinder& finder) {
        finder.addObstacle({{-100, 0, 1000}, {}, vector3(150, 150, 300) / 1.2f}, {}, {}, 0);
        finder.addObstacle({{155, 0, 1000}, {}, vector3(150, 400, 320) / 1.2f}, {}, {}, 0);
    };
    PathFinder kept;
    addPair(kept);
    kept.joinObstaclesInTheWay({}, {0, 0, 2000});
    ASSERT_TRUE(kept.isSegmentBlocked({-200, 300, 990}, {-200, 300, 1010}));  // only the joined box covers it
    kept.clearObstacles();
    EXPECT_FALSE(kept.isSegmentBlocked({-200, 300, 990}, {-200, 300, 1010}));
    PathFinder fresh;
    for (PathFinder* each : {&kept, &fresh})
        addPair(*each);
    EXPECT_FALSE(kept.isSegmentBlocked({-200, 300, 990}, {-200, 300, 1010}));
    const std::optional<vector3> next = kept.nextPoint({}, {0, 0, 2000});
    ASSERT_TRUE(next);
    EXPECT_EQ(next, fresh.nextPoint({}, {0, 0, 2000}));
}

// A plan asks only about the obstacles whose reaches meet the bounds that it reports, so a finder given just those, in
// their order, finds the same path, bit for bit. So does a finder given only the obstacles that meet bounds round the
// move, whose search asked nothing beyond them, also where it stopped for want of obstacles to go round, before the
// leg that a finder with more would ask next: round a box into the boxes that stand beside it, out of the first leg's
// bounds, among few obstacles and among enough to be listed; out of a box and round it past one that stands beside the
// way round; and through random crowds that it winds round, from inside a box and to one, with ships' sweeps and a
// mover's size, near the origin and far from it.
TEST(PathFinder, APlanAmongTheObstaclesThatMeetWhatItAskedIsTheSame) {
    constexpr float kMargin = 10.0f;
    // How far round the move the bounds reach that a plan gathers its obstacles in.
    constexpr float kNearMove[] = {30.0f, 300.0f, 1500.0f};
    // The path, whether the asked bounds left any obstacle out, and how many of the searches among the obstacles near
    // the move that asked nothing beyond them left one out.
    struct Checked {
        std::vector<vector3> path;
        bool leftOut = false;
        int narrowedNearMove = 0;
    };
    const auto among = [&](const std::vector<PathFinderObstacleOBB>& obstacles, const AABB& bounds) {
        PathFinder finder(kMargin);
        for (const PathFinderObstacleOBB& obstacle : obstacles)
            if (obstacle.getReach().overlaps(bounds))
                finder.addObstacle(obstacle);
        return finder;
    };
    const auto expectThePath = [](const std::vector<vector3>& found, const std::vector<vector3>& expected, int trial,
                                  float nearMove) {
        EXPECT_EQ(found.size(), expected.size()) << "trial " << trial << ", near " << nearMove;
        for (std::size_t i = 0; i < std::min(found.size(), expected.size()); ++i)
            EXPECT_TRUE(sameBits(found[i], expected[i]))
                << "trial " << trial << ", near " << nearMove << ", point " << i;
    };
    const auto expectTheSame = [&](const std::vector<PathFinderObstacleOBB>& obstacles, const vector3& start,
                                   const vector3& end, int trial) {
        const AABB everywhere{vector3::all(-kFloatMax), vector3::all(kFloatMax)};
        const PathFinder all = among(obstacles, everywhere);
        const std::vector<vector3> expected = all.findPath(start, end).points;
        const AABB asked = all.askedBounds();
        expectThePath(among(obstacles, asked).findPath(start, end).points, expected, trial, 0.0f);
        const auto leavesOut = [&](const AABB& bounds) {
            return std::ranges::any_of(obstacles, [&](const PathFinderObstacleOBB& obstacle) {
                return !obstacle.getReach().overlaps(bounds);
            });
        };
        Checked checked{expected, leavesOut(asked)};
        AABB move{start, start};
        move.include(end);
        for (const float nearMove : kNearMove) {
            const AABB near{move.min - vector3::all(nearMove), move.max + vector3::all(nearMove)};
            const PathFinder narrowed = among(obstacles, near);
            const std::vector<vector3> found = narrowed.findPath(start, end).points;
            if (!near.encloses(narrowed.askedBounds()))
                continue;
            expectThePath(found, expected, trial, nearMove);
            checked.narrowedNearMove += leavesOut(near) ? 1 : 0;
        }
        return checked;
    };
    // A box on a move along the x axis, and beyond it a ring of four that the leg from the detour round it runs into,
    // which the first leg's bounds miss; and far boxes that make the finder list its obstacles.
    for (const int far : {0, 20}) {
        std::vector<PathFinderObstacleOBB> obstacles;
        for (const vector3& centre : {vector3{0, 0, 0}, vector3{250, 150, 0}, vector3{250, -150, 0},
                                      vector3{250, 0, 150}, vector3{250, 0, -150}})
            obstacles.emplace_back(cube(centre, 100), vector3{}, vector3{}, 0.0f);
        for (int i = 0; i < far; ++i)
            obstacles.emplace_back(cube({300.0f * static_cast<float>(i), 5000, 0}, 100), vector3{}, vector3{}, 0.0f);
        const Checked checked = expectTheSame(obstacles, {-1000, 0, 0}, {1000, 0, 0}, -1 - far);
        EXPECT_GT(checked.path.size(), 4u) << "it goes round a box of the ring too";
        EXPECT_TRUE(checked.leftOut || far == 0);
    }
    // A start inside a box, near the face away from the end: the way out leads back across the box and over its top,
    // and the leg from there to the end runs into a box beside the move that the bounds nearest the move leave out.
    // Among the box alone, the search goes round it, its one obstacle, and asks no leg after.
    {
        const std::vector<PathFinderObstacleOBB> obstacles{{cube({0, 0, 0}, 100), vector3{}, vector3{}, 0.0f},
                                                           {cube({-600, 0, 100}, 30), vector3{}, vector3{}, 0.0f}};
        const Checked checked = expectTheSame(obstacles, {90, 0, 0}, {-2000, 0, 0}, -100);
        EXPECT_TRUE(std::ranges::any_of(checked.path, [](const vector3& point) { return point.x < -300; }))
            << "it goes round the box beside the move too";
    }
    RandomDraws draws(11);
    int narrowed = 0;
    int narrowedNearMove = 0;
    for (int trial = 0; trial < 240; ++trial) {
        const vector3 origin = trial % 4 == 3 ? draws.somewhere(1e5f) : vector3{};
        const vector3 agent{draws.between(0, 60), draws.between(0, 30), draws.between(0, 60)};
        std::vector<PathFinderObstacleOBB> obstacles;
        const int count = 4 + trial % 60;
        for (int i = 0; i < count; ++i) {
            const OBB box{origin + draws.somewhere(3000),
                          matrix3::fromEuler(draws.between(0, 3), draws.between(0, 3), draws.between(0, 3)),
                          {draws.between(20, 300), draws.between(20, 300), draws.between(20, 300)}};
            const vector3 sweep = i % 3 == 0 ? draws.somewhere(400) : vector3{};
            obstacles.emplace_back(box, agent, sweep, 0.0f);
        }
        vector3 start = origin + draws.somewhere(3500);
        vector3 end = origin + draws.somewhere(3500);
        if (trial % 5 == 0)
            start = obstacles[0].getBox().centre;
        if (trial % 7 == 0)
            end = obstacles[1].getBox().centre;
        const Checked checked = expectTheSame(obstacles, start, end, trial);
        narrowed += checked.leftOut ? 1 : 0;
        narrowedNearMove += checked.narrowedNearMove;
    }
    EXPECT_GT(narrowed, 120);  // many plans leave obstacles out, or the test would prove nothing
    EXPECT_GT(narrowedNearMove, 120);
}

}  // namespace
