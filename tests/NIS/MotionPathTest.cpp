/*
 * Checks how a motion path turns a time into a position on its curve, and how a motion node takes
 * values from animation curves attached to it. The path runs along a straight line, so the
 * expected position is plain proportion. The node starts from known values, which shows what an
 * update writes and what it leaves.
 */
#include "NIS/Motion/MotionPath.h"
#include "Math/AnimCurve.h"
#include "NIS/Curve/NURBSCurve.h"
#include "NIS/Motion/MotionNode.h"

#include <gtest/gtest.h>

namespace {

NURBSCurve lineFromTo(const vector3& from, const vector3& to) {
    NURBSCurve curve;
    curve.setDegree(1);
    curve.addControlPoint({from, 1.0f});
    curve.addControlPoint({to, 1.0f});
    for (const float knot : {0.0f, 0.0f, 1.0f, 1.0f})
        curve.addKnot(knot);
    curve.prepare();
    return curve;
}

TEST(MotionPath, APathOfNoDurationStandsAtItsStartAndOneTimeIsWorkedOutOnce) {
    const NURBSCurve line = lineFromTo({0, 0, 100}, {0, 0, 900});
    MotionPath path;
    // The path keeps a pointer to the curve, so the curve is declared first and outlives it.
    path.setCurve(&line);
    path.setTimes(2.0f, 2.0f);
    vector3 position;
    matrix3 orientation;
    path.evaluate(5.0f, position, orientation);
    EXPECT_EQ(position, vector3(0, 0, 100));

    path.setTimes(0.0f, 4.0f);
    path.evaluate(1.0f, position, orientation);
    const float evaluations = curveStat(0);
    path.evaluate(1.0f, position, orientation);
    EXPECT_EQ(curveStat(0), evaluations) << "the same time again comes from the path's cache";
    // One second of four is a quarter of the way: 100 + 800 / 4 = 300.
    EXPECT_NEAR(position.z, 300.0f, 0.05f);
}

TEST(MotionNode, ACurveOnOneAxisLeavesTheOthersAsTheyWere) {
    MotionLeader node;
    node.setTranslation({1, 2, 3});
    node.setRotation({0.1f, 0.2f, 0.3f});
    auto turn = std::make_unique<AnimCurve>();
    // The curve rises from 0 to 1 within one second, so at 0.5 s it gives 0.5 in place of the 0.2
    // set above.
    turn->addKey(0, 0, 1, 1, 1, 1);
    turn->addKey(1, 1, 1, 1, 1, 1);
    ASSERT_TRUE(node.setCurve("rotateY", std::move(turn)));
    EXPECT_FALSE(node.setCurve("scaleY", std::make_unique<AnimCurve>()));

    node.update(0.5f);
    EXPECT_EQ(node.translation(), vector3(1, 2, 3));
    EXPECT_EQ(node.rotation().x, 0.1f);
    EXPECT_NEAR(node.rotation().y, 0.5f, 1e-5f);
    EXPECT_EQ(node.rotation().z, 0.3f);
}

}  // namespace
