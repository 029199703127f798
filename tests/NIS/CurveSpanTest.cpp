#include "NIS/Curve/NURBSCurve.h"

#include <gtest/gtest.h>

#include <limits>

// A parameter that is not a number, as a search along a badly made path may reach, lies in no span: it is taken as
// the first, and the curve answers without reading outside its points.
TEST(NURBSCurveSpan, AParameterThatIsNoNumberFallsInTheFirstSpan) {
    NURBSCurve curve;
    curve.setDegree(3);
    for (const float x : {0.0f, 1.0f, 2.0f, 3.0f})
        curve.addControlPoint({x, 0.0f, 0.0f, 1.0f});
    for (const float knot : {0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f})
        curve.addKnot(knot);
    curve.prepare();
    ASSERT_TRUE(curve.isWellFormed());
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(curve.findSpan(nan), curve.degree());
    curve.derivative(nan, 1);
    EXPECT_EQ(curve.findSpan(0.5f), 3);
}
