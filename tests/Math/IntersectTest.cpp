/*
 * Checks intersection and closest-approach functions in two ways. Fixed cases have contacts worked
 * out by hand, while the tests on RandomShapes compare an answer with an independent route to it:
 * another function for the same question, the edges of two boxes, or a grid of sampled points. The
 * last test holds a grid lookup to a plain reference that rounds down.
 */
#include "Math/Intersect.h"

#include "Support/MathMatchers.h"

#include <cmath>
#include <limits>
#include <random>

namespace {

// Half extents of 1 make the box span -1 to 1 on each axis.
const OBB kUnitBox{{}, {}, {1, 1, 1}};
constexpr triangle kFloor = triangle::fromCorners({0, 0, 0}, {4, 0, 0}, {0, 0, 4});
constexpr int kTrials = 400;

/// Shapes near the origin, the same in every run, to compare with answers found the slow way.
class RandomShapes : public testing::Test {
protected:
    float number(float min, float max) { return std::uniform_real_distribution(min, max)(m_random); }
    vector3 point(float reach = 3) { return {number(-reach, reach), number(-reach, reach), number(-reach, reach)}; }
    lineSegment segment() { return {point(), point(5)}; }
    // The added 0.2 keeps each half extent above zero, so no box is flat.
    OBB box() { return {point(2), matrix3::fromEuler(point()), point(1).abs() + vector3::all(0.2f)}; }

private:
    // Google Test makes a new fixture for each test, so the sequence restarts from this seed
    // whichever tests ran before. Adding a draw changes the shapes that follow it.
    std::mt19937 m_random{1};
};

/// Two convex solids meet exactly when an edge of one meets the other.
bool anEdgeMeets(const OBB& a, const OBB& b) {
    const auto corners = a.corners();
    for (int i = 0; i < 4; ++i) {
        const int next = (i + 1) % 4;
        // Corners 0 to 3 go round one face and 4 to 7 lie opposite them, so each turn yields an
        // edge of either face and the one joining them, 12 in all. For i = 3 these are 3-0, 7-4
        // and 3-7.
        for (const auto& [from, to] : {std::pair(i, next), std::pair(i + 4, next + 4), std::pair(i, i + 4)}) {
            if (obbIntersectsSegment(b, lineSegment::between(corners[from], corners[to])))
                return true;
        }
    }
    return false;
}

}  // namespace

TEST(Intersect, ASegmentHitsEitherFaceOfATriangleButNotItsPlane) {
    // Falling 4 from a height of 1 meets the floor a quarter of the way along. Below, a fall of
    // 0.9 stops short, (3, 3) lies past the sloping edge since 3 + 3 > 4, and a segment within the
    // plane does not count.
    const auto hit = segmentIntersectsTriangle({{1, 1, 1}, {0, -4, 0}}, kFloor);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->t, 0.25f);
    EXPECT_EQ(hit->point, vector3(1, 0, 1));
    EXPECT_TRUE(segmentIntersectsTriangle({{1, -1, 1}, {0, 1, 0}}, kFloor));
    EXPECT_FALSE(segmentIntersectsTriangle({{1, 1, 1}, {0, -0.9f, 0}}, kFloor));
    EXPECT_FALSE(segmentIntersectsTriangle({{3, 1, 3}, {0, -2, 0}}, kFloor));
    EXPECT_FALSE(segmentIntersectsTriangle({{-1, 0, 1}, {9, 0, 0}}, kFloor));
}

TEST(Intersect, SegmentsCrossSpheresAndBoxesAtTheirSurfaces) {
    struct Case {
        float from, to;  // along X, through shapes that span -1 to 1
        std::vector<float> sphere, box;
    };
    // Each row gives the ends and then the crossings expected of the sphere and of the box. They
    // differ for a segment wholly inside: from -0.5 to 0.5 the sphere reports its surface at 1,
    // beyond the segment's end, and the box reports nothing.
    for (const Case& each : std::vector<Case>{{-3, 5, {-1, 1}, {-1, 1}},
                                              {-2, 0, {-1}, {-1}},
                                              {0, 2, {1}, {1}},
                                              {-0.5f, 0.5f, {1}, {}},
                                              {2, 4, {}, {}},
                                              {-4, -2, {}, {}},
                                              {3, 3, {}, {}}}) {
        const lineSegment segment = lineSegment::between({each.from, 0, 0}, {each.to, 0, 0});
        const auto alongX = [](const SurfaceCrossings& crossings) {
            std::vector<float> places;
            for (int i = 0; i < crossings.count; ++i)
                places.push_back(crossings.points[i].x);
            return places;
        };
        EXPECT_EQ(alongX(segmentIntersectsSphere(segment, {0, 0, 0, 1})), each.sphere) << each.from;
        EXPECT_EQ(alongX(segmentIntersectionsOBB(segment, kUnitBox)), each.box) << each.from;
    }
    // The result is a distance, not a fraction of the segment: from -3 to the face at -1 is 2. A
    // start inside gives 0.
    EXPECT_EQ(segmentEntersOBB({{-3, 0, 0}, {8, 0, 0}}, kUnitBox), 2.0f);
    EXPECT_EQ(segmentEntersOBB({{0, 0, 0}, {8, 0, 0}}, kUnitBox), 0.0f);
}

TEST(Intersect, TouchingCountsExceptForASphereOnATriangle) {
    EXPECT_EQ(segmentIntersectsSphere({{-2, 1, 0}, {4, 0, 0}}, {0, 0, 0, 1}).count, 1);
    EXPECT_TRUE(capsuleIntersectsCapsule({{{0, 0, 0}, {4, 0, 0}}, 1}, {{{1, 3, 0}, {4, 0, 0}}, 2}));
    EXPECT_TRUE(capsuleIntersectsCapsule({{{0, 0, 0}, {4, 0, 0}}, 1}, capsule::fromSphere({2, 3, 0, 2}, {})));
    EXPECT_TRUE(obbIntersectsSphere(kUnitBox, {3, 0, 0, 2}));
    // The sphere is within 2.8 of the box on each axis taken alone, but the nearest edge is the
    // root of 8, about 2.83, away.
    EXPECT_FALSE(obbIntersectsSphere(kUnitBox, {3, 3, 0, 2.8f}));
    EXPECT_TRUE(segmentIntersectsAABB(AABB::fromOBB(kUnitBox), {{1, 0, 0}, {5, 5, 5}}));
    // The centre is exactly one radius above the floor, which here is still a miss.
    EXPECT_FALSE(sphereIntersectsTriangle({1, 2, 1, 2}, kFloor));
    EXPECT_TRUE(sphereIntersectsTriangle({1, 2, 1, 2.01f}, kFloor));
}

TEST(Intersect, TheRoughSphereTestReachesTwiceTheRadius) {
    const AABB box = AABB::fromOBB(kUnitBox);
    // The box ends at 1 and the radius is 1, so the reach is 1 + 2 = 3. At (2.9, 2.9) each axis
    // alone is within it, but the distance to the edge, about 2.69, exceeds 2.
    EXPECT_TRUE(sphereIntersectsAABB(box, {0, -2.9f, 0, 1}));
    EXPECT_FALSE(sphereIntersectsAABB(box, {0, -3.1f, 0, 1}));
    EXPECT_FALSE(sphereIntersectsAABB(box, {2.9f, 0, 2.9f, 1}));
    EXPECT_EQ(aabbOutcode(box, {-2, 2, 2}), 0b101001u);
}

TEST_F(RandomShapes, TheThreeTestsOfASegmentAgainstABoxAgree) {
    for (int i = 0; i < kTrials; ++i) {
        const OBB shape = box();
        const lineSegment line = segment();
        // The start is a position and needs the centre taken off; the delta is a direction and is
        // only turned.
        const lineSegment local{shape.axes.toLocal(line.start - shape.centre), shape.axes.toLocal(line.delta)};
        const AABB bounds{-shape.halfExtents, shape.halfExtents};
        const bool meets = segmentEntersOBB(line, shape) || bounds.contains(local.start);
        EXPECT_EQ(obbIntersectsSegment(shape, line), meets);
        EXPECT_EQ(segmentIntersectsAABB(bounds, local), meets);
    }
}

TEST_F(RandomShapes, BoxesOverlapWhenAnEdgeOfOneMeetsTheOther) {
    for (int i = 0; i < 5 * kTrials; ++i) {
        const OBB a = box(), b = box();
        // Both orders are needed, since an edge of one box can pierce a face of the other while no
        // edge goes the opposite way.
        EXPECT_EQ(obbIntersectsOBB(a, b), anEdgeMeets(a, b) || anEdgeMeets(b, a));
    }
}

TEST_F(RandomShapes, NoSampledPointIsCloserThanTheClosestApproach) {
    constexpr int kSteps = 24;
    for (int i = 0; i < kTrials; ++i) {
        const lineSegment a = segment();
        // Every fourth pair is parallel, and every eighth triangle has both sides along one line,
        // the cases where the general solution would divide by zero.
        const lineSegment b = i % 4 ? segment() : lineSegment{point(), a.delta * number(-1, 1)};
        const triangle face{b.start, b.delta, i % 8 ? point() : b.delta * 2};
        const ClosestApproach lines = distanceSqSegmentSegment(a, b);
        const ClosestApproach toFace = distanceSqPointTriangle(a.start, face);
        ASSERT_TRUE(lines.s >= 0 && lines.s <= 1 && lines.t >= 0 && lines.t <= 1);
        ASSERT_TRUE(toFace.s >= 0 && toFace.t >= 0 && toFace.s + toFace.t <= 1.0001f);

        float sampledLines = kFloatMax, sampledFace = kFloatMax;
        for (int j = 0; j <= kSteps; ++j) {
            for (int k = 0; k <= kSteps; ++k) {
                const float s = float(j) / kSteps, t = float(k) / kSteps;
                sampledLines = std::min(sampledLines, distanceSq(a.pointAt(s), b.pointAt(t)));
                // Scaling t by 1 - s keeps the sample inside the triangle: s = 0.5 and t = 1
                // become 0.5 and 0.5, on its far edge.
                sampledFace = std::min(sampledFace, distanceSq(a.start, face.pointAt(s, t * (1 - s))));
            }
        }
        // A sample can only be as far as the true minimum or farther, so the check is one-sided;
        // the margin is for rounding.
        EXPECT_LE(lines.distanceSq, sampledLines + 1e-3f) << i;
        EXPECT_LE(toFace.distanceSq, sampledFace + 1e-3f) << i;
    }
}

/// Two segments crossing one above the other come closest at their middles, however short they are.
TEST(Intersect, ShortSegmentsCrossingComeClosestAtTheirMiddles) {
    struct Case {
        float length;
        float angle;  // between the two, in radians
    };
    for (const Case& each :
         {Case{0.002f, 1.5f}, Case{0.05f, 0.5f}, Case{0.05f, 0.05f}, Case{1, 0.5f}, Case{50, 0.5f}}) {
        // Height and tolerance scale with the length, so short segments are held to the same
        // relative accuracy. A fixed threshold for calling lines parallel would fail here: at
        // 0.002 the product of the squared lengths is only 1.6e-11.
        const float height = 0.01f * each.length;
        const vector3 direction{std::cos(each.angle), std::sin(each.angle), 0};
        const lineSegment below{{-each.length / 2, 0, 0}, {each.length, 0, 0}};
        const lineSegment above{direction * (-each.length / 2) + vector3{0, 0, height}, direction * each.length};
        const ClosestApproach closest = distanceSqSegmentSegment(below, above);
        EXPECT_NEAR(std::sqrt(closest.distanceSq), height, 1e-3f * height) << each.length << " " << each.angle;
        EXPECT_NEAR(closest.s, 0.5f, 1e-3f) << each.length << " " << each.angle;
        EXPECT_NEAR(closest.t, 0.5f, 1e-3f) << each.length << " " << each.angle;
    }
}

// A grid's row or column for an offset is the whole number of cells in it, held between the first and the last, as
// rounding the quotient down would give, also for offsets that are not numbers, infinite, negative or on a boundary.
TEST(PlaneCells, AnOffsetFallsInTheLineThatRoundingDownGives) {
    constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    const auto roundedDown = [](const PlaneCells& cells, float offset, std::uint32_t last) -> std::uint32_t {
        const float line = std::floor(offset / cells.size);
        // Written as a negation so that NaN, which fails every comparison, also gives the first
        // line.
        if (!(line > 0.0f))
            return 0;
        // The limit is tested before the cast because casting infinity or an oversized float to an
        // integer is undefined.
        return line >= static_cast<float>(last) ? last : static_cast<std::uint32_t>(line);
    };
    for (const float size : {1.0f, 0.3f, 2500.0f, 1e-3f}) {
        PlaneCells cells;
        cells.size = size;
        // 1u << 25 lies beyond 2^24, where floats stop holding every whole number, and above 3e7,
        // so that offset is not clamped to it.
        for (const std::uint32_t last : {0u, 1u, 127u, 1u << 25}) {
            for (const float cellsIn : {-kInfinity, -3.5f, -1.0f, -0.0f, 0.0f, 1e-7f, 0.999f, 1.0f, 1.0001f, 2.5f,
                                        126.0f, 126.99f, 127.0f, 127.5f, 3e7f, 1e30f, kInfinity, kNan}) {
                const float offset = cellsIn * size;
                EXPECT_EQ(cells.lineOf(offset, last), roundedDown(cells, offset, last))
                    << "offset " << offset << ", size " << size << ", last " << last;
            }
        }
    }
}
