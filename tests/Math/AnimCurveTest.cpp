/*
 * Builds small keyed curves and compares their values with ones worked out by hand: between keys,
 * beyond them, after an edit and with weighted tangents. The helper ramp supplies a straight line
 * whose values are easy to predict, and the last tests cover channel names and a set of three
 * curves driving a vector.
 */
#include "Math/AnimCurve.h"

#include "Support/MathMatchers.h"

namespace {

/// A straight line from 0 at one second to 4 at three.
AnimCurve ramp(AnimInfinity beyond = AnimInfinity::Constant) {
    AnimCurve curve;
    // The last four arguments are the tangents in and out. Both are (1, 2), a slope of 2 that
    // matches the rise of 4 over two seconds, so the cubic is a straight line.
    curve.addKey(1, 0, 1, 2, 1, 2);
    curve.addKey(3, 4, 1, 2, 1, 2);
    curve.setPreInfinity(beyond);
    curve.setPostInfinity(beyond);
    return curve;
}

}  // namespace

TEST(AnimCurve, EasesBetweenFlatKeysAndHoldsAStepInAnyOrderOfTimes) {
    AnimCurve curve;
    EXPECT_EQ(curve.evaluate(1), 0);
    curve.addKey(0, 0, 1, 0, 1, 0);
    // An outgoing tangent of (0, 0) makes a step, which holds 8 until the key at 4. Before it the
    // flat tangents ease: at 0.5 a quarter of the time has gone, and 8 * (3/16 - 2/64) = 1.25.
    curve.addKey(2, 8, 1, 0, 0, 0);
    curve.addKey(4, 20, 1, 0, 1, 0);
    for (const auto& [time, value] :
         std::vector<std::pair<float, float>>{{0.5f, 1.25f}, {1, 4}, {3, 8}, {4, 20}, {3.9f, 8}, {2, 8}, {1.5f, 6.75f}})
        EXPECT_NEAR(curve.evaluate(time), value, 1e-4f) << time;
}

TEST(AnimCurve, GoesOnBeyondItsKeysAsItsModeSays) {
    struct Case {
        AnimInfinity mode;
        vector4 values;  // in the second and first cycles before the keys, and the first and second after
    };
    for (const auto& [mode, values] :
         {Case{AnimInfinity::Constant, {0, 0, 4, 4}}, Case{AnimInfinity::Linear, {-5, -1, 5, 9}},
          Case{AnimInfinity::Cycle, {3, 3, 1, 1}}, Case{AnimInfinity::CycleRelative, {-5, -1, 5, 9}},
          Case{AnimInfinity::Oscillate, {3, 1, 3, 1}}, Case{AnimInfinity(77), {0, 0, 0, 0}}}) {
        // At 5.5, in the second cycle after the keys, Cycle repeats time 1.5 and gives 1,
        // CycleRelative adds two rises of 4 to that and gives 9, and Linear follows the slope to
        // the same 9. A mode outside the enum gives 0.
        const AnimCurve curve = ramp(mode);
        EXPECT_THAT(vector4(curve.evaluate(-1.5f), curve.evaluate(0.5f), curve.evaluate(3.5f), curve.evaluate(5.5f)),
                    IsNear(values))
            << int(mode);

        // One key spans no time, so there is no cycle length to divide by; its value holds in each
        // mode.
        AnimCurve single;
        single.addKey(1, 7, 1, 1, 1, 1);
        single.setPostInfinity(mode);
        EXPECT_EQ(single.evaluate(9), 7);
    }
}

TEST(AnimCurve, ChangingTheLastKeyReshapesItsSegment) {
    AnimCurve curve = ramp();
    curve.setLastKeyValue(10);
    // The equal end slopes cancel at the midpoint, leaving the mean of 0 and 10. A segment kept
    // from before the change would still give 2.
    EXPECT_NEAR(curve.evaluate(2), 5, 1e-4f);
}

TEST(AnimCurve, LongWeightedTangentsHoldTheValueBackWithoutTurningTime) {
    for (float length : {1.0f, 2.7f, 30.0f}) {
        AnimCurve curve;
        curve.addKey(0, 0, 1, 0, length, 0);
        curve.addKey(1, 1, 1, 0, 1, 0);
        const float unweighted = curve.evaluate(0.5f);
        curve.setWeighted(true);
        if (length == 1.0f)
            EXPECT_NEAR(curve.evaluate(0.5f), unweighted, 1e-4f);
        else
            EXPECT_LT(curve.evaluate(0.5f), 0.2f);
        // Values that never fall from step to step show that time does not fold back, even when
        // the tangent of 30 reaches far past the next key at 1.
        for (int step = 0; step < 20; ++step)
            EXPECT_LE(curve.evaluate(step / 20.0f), curve.evaluate((step + 1) / 20.0f));
    }
}

TEST(AnimCurve, NamesEndInTheirChannel) {
    EXPECT_EQ(AnimCurve::channelFromName("gun_base_rotateY"), AnimChannel::RotateY);
    EXPECT_EQ(AnimCurve::channelFromName("_translateX"), AnimChannel::TranslateX);
    // The channel needs an underscore before it, even when nothing else comes first.
    EXPECT_EQ(AnimCurve::channelFromName("translateX"), AnimChannel::None);
    EXPECT_EQ(AnimCurve::channelFromName(""), AnimChannel::None);
}

TEST(AnimCurveTriple, LeavesTheComponentsThatHaveNoCurve) {
    AnimCurveTriple triple;
    triple.set(1, std::make_unique<AnimCurve>(ramp()));
    // Only indices 0 to 2 name a component, so this curve is not kept. In evaluateInto below, 3 is
    // a time.
    triple.set(3, std::make_unique<AnimCurve>(ramp()));
    vector3 position{7, 7, 7};
    triple.evaluateInto(3, position);
    EXPECT_EQ(position, vector3(7, 4, 7));
    EXPECT_EQ(triple.get(3), nullptr);
}
