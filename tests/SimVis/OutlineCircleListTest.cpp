// The sensors view's outlines: overlapping circles are drawn as one outline.
#include "SimVis/Graphics/OutlineCircleList.h"
#include "Math/Scalar.h"

#include <gmock/gmock.h>

namespace {

constexpr vector4 kWhite{1, 1, 1, 1};

float visibleAngle(const OutlineCircle& circle) {
    float sum = 0.0f;
    for (const OutlineArc& arc : circle.arcs)
        if (arc.visible && arc.start < arc.end)
            sum += arc.end - arc.start;
    return sum;
}

}  // namespace

TEST(OutlineCircles, TwoEqualCirclesOneRadiusApartEachLoseAThirdFacingTheOther) {
    OutlineCircleList list;
    list.addCircle({100, 0, 0}, 10, kWhite);  // added second by x, so the sort must put it last
    list.addCircle({90, 0, 0}, 10, kWhite);
    list.clipOverlaps();
    ASSERT_EQ(list.circles().size(), 2u);
    EXPECT_EQ(list.circles()[0].centre.x, 90.0f);
    for (const OutlineCircle& circle : list.circles())
        EXPECT_NEAR(visibleAngle(circle), kTwoPi - kTwoPi / 3.0f, 1e-4f);
    // The left circle keeps the points away from the right one: the arc facing +x is gone.
    for (const OutlineArc& arc : list.circles()[0].arcs)
        if (arc.visible && arc.start < arc.end)
            EXPECT_TRUE(arc.start >= kPi / 3.0f - 1e-4f && arc.end <= 5.0f * kPi / 3.0f + 1e-4f);
}

TEST(OutlineCircles, InsideConcentricAndTouchingCircles) {
    struct Case {
        vector3 second;
        float radius;
        float firstAngle, secondAngle;
    };
    const Case cases[] = {
        {{2, 0, 0}, 3, kTwoPi, 0.0f},        // inside the first: wholly hidden
        {{0.01f, 0, 0}, 5, kTwoPi, kTwoPi},  // concentric: both whole
        {{20, 0, 0}, 10, kTwoPi, kTwoPi},    // just touching: not cut
    };
    for (const Case& c : cases) {
        OutlineCircleList list;
        list.addCircle({0, 0, 0}, 10, kWhite);
        list.addCircle(c.second, c.radius, kWhite);
        list.clipOverlaps();
        EXPECT_NEAR(visibleAngle(list.circles()[0]), c.firstAngle, 1e-4f) << c.radius;
        EXPECT_NEAR(visibleAngle(list.circles()[1]), c.secondAngle, 1e-4f) << c.radius;
    }
}

TEST(OutlineCircles, ACutThatWrapsThroughZeroRemovesBothEnds) {
    OutlineCircleList list;
    list.addCircle({}, 1, kWhite);
    OutlineCircle circle = list.circles().front();
    circle.cutArc(5.0f, 1.0f);
    EXPECT_NEAR(visibleAngle(circle), 4.0f, 1e-5f);
    for (const OutlineArc& arc : circle.arcs)
        if (arc.visible && arc.start < arc.end) {
            EXPECT_GE(arc.start, 1.0f);
            EXPECT_LE(arc.end, 5.0f);
        }
}

TEST(OutlineCircles, APlaneThatOnlyTouchesASphereAddsNoCircle) {
    OutlineCircleList list;
    list.addSphereSlice({0, 10, 0}, 10, kWhite, 0.0f);
    EXPECT_TRUE(list.circles().empty());
    list.addSphereSlice({3, 6, 4}, 10, kWhite, 0.0f);
    ASSERT_EQ(list.circles().size(), 1u);
    EXPECT_FLOAT_EQ(list.circles()[0].radius, 8.0f);
    EXPECT_EQ(list.circles()[0].centre, (vector3{3, 0, 4}));
}

TEST(OutlineCircles, AWholeCircleIsDrawnWithItsEndsAndSixtyFourGridPoints) {
    OutlineCircleList list;
    list.addCircle({}, 2, kWhite);
    const auto points = OutlineCircleList::arcPoints(list.circles()[0], list.circles()[0].arcs[0]);
    EXPECT_EQ(points.size(), 66u);
    EXPECT_NEAR(points.front().x, 2.0f, 1e-5f);
    EXPECT_NEAR(points[points.size() - 2].x, 2.0f, 1e-4f);  // the last grid point falls on 2π
    EXPECT_NEAR(points[16].z, 2.0f, 1e-5f);                 // a quarter of the way round
}
