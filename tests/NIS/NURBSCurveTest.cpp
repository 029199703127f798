/*
 * Checks curve evaluation and arc length against shapes whose answers are known by hand or by
 * brute force. The helper builds a curve with every weight at 1, so the rational curve reduces to
 * a plain B-spline, and calls prepare() after the degree, points and knots are set. The tests then
 * go from a line to a corner, a cubic and degenerate input.
 */
#include "NIS/Curve/NURBSCurve.h"

#include <gtest/gtest.h>

namespace {

NURBSCurve curveOf(int degree, std::vector<vector3> points, std::vector<float> knots) {
    NURBSCurve curve;
    curve.setDegree(degree);
    for (const vector3& point : points)
        curve.addControlPoint({point, 1.0f});
    for (const float knot : knots)
        curve.addKnot(knot);
    curve.prepare();
    return curve;
}

TEST(NURBSCurve, AStraightLineIsMeasuredAndInvertedByLength) {
    const NURBSCurve line = curveOf(1, {{0, 0, 0}, {10, 0, 0}}, {0, 0, 1, 1});
    ASSERT_TRUE(line.isWellFormed());
    EXPECT_NEAR(line.totalLength(), 10.0f, 1e-3f);
    EXPECT_NEAR(line.parameterAtLength(5.0f), 0.5f, 1e-3f);
    // Lengths outside the curve clamp to its ends: 12 is past the total of 10, and -1 is before
    // the start.
    EXPECT_EQ(line.parameterAtLength(12.0f), line.knotMax());
    EXPECT_EQ(line.parameterAtLength(-1.0f), line.knotMin());

    vector3 point, tangent;
    line.evaluate(-1.0f, &point, &tangent);
    EXPECT_EQ(point, vector3(0, 0, 0));
    line.evaluate(2.0f, &point, &tangent);
    EXPECT_EQ(point, vector3(10, 0, 0));
    EXPECT_NEAR(tangent.x, 1.0f, 1e-5f);
    line.evaluateExact(0.25f, &point, &tangent);
    EXPECT_NEAR(point.x, 2.5f, 1e-4f);
    // x runs from 0 to 10 while the knot runs from 0 to 1, so the derivative is 10.
    EXPECT_NEAR(tangent.x, 10.0f, 1e-3f);  // the derivative, not a unit vector
}

TEST(NURBSCurve, ARepeatedInnerKnotIsNotCountedTwice) {
    // Two legs of 10 that meet at a corner, with the knot of the corner given twice.
    const NURBSCurve corner = curveOf(1, {{0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {10, 10, 0}}, {0, 0, 0.5f, 0.5f, 1, 1});
    EXPECT_NEAR(corner.totalLength(), 20.0f, 1e-3f);
    EXPECT_NEAR(corner.lengthBetween(0.0f, 1.0f), 20.0f, 1e-3f);
    // From 0.25, halfway along the first leg, 5 remain to the corner, and 0.75 lies 5 beyond it.
    EXPECT_NEAR(corner.lengthBetween(0.25f, 0.75f), 10.0f, 1e-3f);
    EXPECT_NEAR(corner.parameterAtLength(15.0f), 0.75f, 1e-3f);
}

TEST(NURBSCurve, ACubicIsSmoothAndItsLengthAgreesWithAFineWalk) {
    const NURBSCurve cubic =
        curveOf(3, {{0, 0, 0}, {100, 300, 0}, {400, 300, 50}, {500, 0, 0}}, {0, 0, 0, 0, 1, 1, 1, 1});
    float walked = 0.0f;
    vector3 previous, point;
    cubic.evaluateExact(0.0f, &previous, nullptr);
    for (int i = 1; i <= 2000; ++i) {
        cubic.evaluateExact(static_cast<float>(i) / 2000.0f, &point, nullptr);
        walked += (point - previous).length();
        previous = point;
    }
    // Chords never exceed the arc they span, so the walked sum can only fall slightly short, hence
    // the relative tolerance.
    EXPECT_NEAR(cubic.totalLength(), walked, walked * 1e-3f);
    const float middle = cubic.parameterAtLength(cubic.totalLength() / 2);
    EXPECT_NEAR(cubic.lengthBetween(0.0f, middle), cubic.totalLength() / 2, 0.02f);
}

TEST(NURBSCurve, OnePointAndBadShapesAreHandled) {
    NURBSCurve single;
    single.addControlPoint({3, 4, 5, 1});
    vector3 point, tangent{7, 7, 7};
    EXPECT_TRUE(single.evaluate(0.3f, &point, &tangent));
    EXPECT_EQ(point, vector3(3, 4, 5));
    // A single point has no direction, so the caller's tangent is left as it was.
    EXPECT_EQ(tangent, vector3(7, 7, 7));
    EXPECT_FALSE(NURBSCurve().evaluate(0.0f, &point, nullptr));

    EXPECT_FALSE(curveOf(0, {{0, 0, 0}, {1, 0, 0}}, {0, 0, 1, 1}).isWellFormed());
    EXPECT_FALSE(curveOf(3, {{0, 0, 0}, {1, 0, 0}}, {0, 0, 1, 1}).isWellFormed());
    EXPECT_FALSE(curveOf(1, {{0, 0, 0}, {1, 0, 0}}, {0, 1}).isWellFormed());
    // The count fits, 2 points + degree 1 + 1 = 4 knots, but they fall from 1 to 0.5.
    EXPECT_FALSE(curveOf(1, {{0, 0, 0}, {1, 0, 0}}, {0, 1, 0.5f, 1}).isWellFormed());
}

}  // namespace
