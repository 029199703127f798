/*
 * Pins the conventions of the maths library with worked values, from float-to-integer conversion
 * through vectors, matrices and quaternions to a timed ramp. The tests share no state, so they can
 * run in any order. Clamps, ties and fallbacks are compared exactly, while results that gather
 * rounding mostly get a tolerance.
 */
#include "Math/FloatRamp.h"
#include "Math/Quaternion.h"
#include "Support/MathMatchers.h"

// In C++ a plain cast of NaN or of a float outside the integer's range is undefined, so toInt has
// to settle both: NaN gives 0 and the rest stops at the nearer limit. 300 becomes 255 in eight
// bits, not the 44 that wrapping would leave.
TEST(Scalar, CastsToIntegersAreDefinedForEveryValue) {
    EXPECT_EQ(toInt(-2.9f), -2);
    EXPECT_EQ(toInt(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(toInt(2147483648.0f), INT32_MAX);
    EXPECT_EQ(toInt(-std::numeric_limits<double>::infinity()), INT32_MIN);
    EXPECT_EQ(toInt<std::uint32_t>(-5.0), 0u);
    EXPECT_EQ(toInt<std::uint8_t>(300.0f), 255);
    EXPECT_EQ(floorToInt(-0.5f), -1);
    EXPECT_EQ(roundToInt(-2.5f), -3);
}

// Values at and either side of each limit, where a cast that is taken too far or stops too short shows.
TEST(Scalar, CastsNearTheLimitsKeepWhatFitsAndClampTheRest) {
    struct Case {
        std::int64_t got;
        std::int64_t expected;
    };
    // Floats are 128 apart just below 2^31 and 256 apart just above it, so 2147483520 and
    // -2147483904 are the nearest neighbours of the limits. INT32_MAX itself is no float, which is
    // why the cases around it are doubles.
    const Case cases[] = {
        {toInt(2147483520.0f), 2147483520},  // the largest float below 2^31
        {toInt(-2147483648.0f), INT32_MIN},
        {toInt(-2147483904.0f), INT32_MIN},
        {toInt(-0.0f), 0},
        {toInt(std::numeric_limits<float>::infinity()), INT32_MAX},
        {toInt(-std::numeric_limits<float>::quiet_NaN()), 0},
        {toInt(2147483646.9), 2147483646},
        {toInt(2147483647.0), INT32_MAX},
        {toInt(2147483647.5), INT32_MAX},
        {toInt(-2147483648.5), INT32_MIN},
        {toInt<std::int8_t>(126.9f), 126},
        {toInt<std::int8_t>(127.0f), 127},
        {toInt<std::int8_t>(-128.0f), -128},
        {toInt<std::int8_t>(-127.9f), -127},
        {toInt<std::int8_t>(-200.0f), -128},
        {toInt<std::int64_t>(9223371487098961920.0f), 9223371487098961920},  // the largest float below 2^63
        {toInt<std::int64_t>(9223372036854775808.0f), INT64_MAX},
        {toInt<std::int64_t>(-9223372036854775808.0), INT64_MIN},
        {toInt<std::uint8_t>(255.5f), 255},
        {toInt<std::uint8_t>(-0.5f), 0},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].got, cases[i].expected) << "case " << i;
}

TEST(Scalar, TranscendentalsAreAccurate) {
    // x stays between 0 and 1, where acos is defined and the inverse root is finite. The sine gets
    // about 5 to 95 radians, so reduction over many turns is covered too.
    for (float x = 0.05f; x < 1.0f; x += 0.1f) {
        EXPECT_FLOAT_EQ(Math::sin(x * 100), std::sin(x * 100));
        EXPECT_FLOAT_EQ(Math::cos(x), std::cos(x));
        EXPECT_FLOAT_EQ(Math::acos(x), std::acos(x));
        EXPECT_FLOAT_EQ(Math::atan2(x, -2.0f), std::atan2(x, -2.0f));
        EXPECT_DOUBLE_EQ(Math::pow(double{x}, 2.5), std::pow(double{x}, 2.5));
        EXPECT_NEAR(fastInvSqrt(x) * std::sqrt(x), 1.0f, 1e-5f);
    }
    // Rounding can push a cosine just past 1, where std::acos returns NaN.
    EXPECT_EQ(safeAcos(1.0001f), 0.0f);
    EXPECT_EQ(Math::pow(2.0, 10.0), 1024.0);
}

TEST(Vector, OneWithNoLengthPointsForward) {
    EXPECT_EQ(vector3().normalized(), vector3(0, 0, 1));
    vector3 v;
    v.clampLength(5, 10);
    EXPECT_EQ(v, vector3(0, 0, 5));
    // The length is 50, so the clamp to 10 scales by 0.2 and keeps the direction.
    v = {30, 0, 40};
    v.clampLength(5, 10);
    EXPECT_THAT(v, IsNear(vector3(6, 0, 8)));
}

TEST(Vector, TiesAreSettledTheSameWayEverywhere) {
    // Size counts without its sign, and of equal components the later axis wins.
    EXPECT_EQ(vector3(1, -1, 0.5f).largestAxis(), 1);
    EXPECT_EQ(vector3(1, 0, -1).largestAxis(), 2);

    vector3 v{-9, 1.5f, 9};
    // The bounds are crossed on purpose: the lower one, 2, is above the upper one, 1. The lower
    // bound wins, so even 9 comes out as 2.
    v.clampComponents(2, 1);
    EXPECT_EQ(v, vector3::all(2));

    vector3 p, q;
    makePerpendicularAxes(vector3::unitZ(), p, q);
    EXPECT_EQ(p, vector3::unitX());
    EXPECT_EQ(q, -vector3::unitY());
    makePerpendicularAxes(vector3(1, 0, 1).normalized(), p, q);
    EXPECT_THAT(p, IsNear(vector3(-1, 0, 1).normalized()));
}

TEST(Matrix, EulerAnglesTurnBackwardsAboutXThenYThenZ) {
    EXPECT_THAT(matrix3::rotationX(kHalfPi) * vector3::unitY(), IsNear(-vector3::unitZ()));
    EXPECT_THAT(matrix3::rotationY(kHalfPi) * vector3::unitZ(), IsNear(-vector3::unitX()));
    EXPECT_THAT(matrix3::rotationZ(kHalfPi) * vector3::unitX(), IsNear(-vector3::unitY()));
    // The X turn is applied first: Y goes to -Z, the Y turn takes that to X, and the Z turn takes
    // X to -Y. The next line stops after the second step.
    EXPECT_THAT(matrix3::fromEuler(kHalfPi, kHalfPi, kHalfPi) * vector3::unitY(), IsNear(-vector3::unitY()));
    EXPECT_THAT(matrix3::fromEuler(kHalfPi, kHalfPi, 0) * vector3::unitY(), IsNear(vector3::unitX()));
}

TEST(Matrix, EveryHeadingGivesATrueOrientation) {
    // Straight up, straight down and no heading at all are the cases where a cross product with
    // the up axis vanishes and a substitute is needed.
    for (const vector3& heading : {vector3(3, 1, -2), vector3(0, 5, 0), vector3(0, -5, 0), vector3()}) {
        const matrix3 orientation = orientationFromHeading(heading);
        EXPECT_EQ(orientation.forward(), heading.normalized());
        // A determinant of 1 rules out a mirrored set of axes, which the product with the
        // transpose would let through.
        EXPECT_NEAR(orientation.determinant(), 1.0f, 1e-5f);
        EXPECT_THAT(orientation * orientation.transposed(), IsNear(matrix3::identity()));
    }
    const matrix3 level = orientationFromHeading({3, 1, -2});
    EXPECT_THAT(matrix3::fromDirectionAndUp({3, 1, -2}, {0, 7, 0}), IsNear(level.transposed()));
    EXPECT_THAT(orientationFromHeadingAndUp(level.forward(), level.up()), IsNear(level));
    EXPECT_THAT(orientationFromForwardAndRight(level.forward(), level.right()), IsNear(level));
}

TEST(Matrix, InversesUndoPlacementsAndProjections) {
    matrix4 placement = matrix4::fromMatrix3(matrix3::fromEuler(0.3f, -1.1f, 2.0f), {10, -20, 30});
    placement.scaleRows({2, 3, 0.5f});
    const matrix4 projection{{1.5f, 0, 0, 0, 0, 2, 0, 0, 0, 0, -1.2f, -1, 0, 0, -2.2f, 0}};
    // Swapping Y and Z leaves zeros on the diagonal, also in the product with the projection, so
    // an inversion that divided by diagonal entries without exchanging rows would fail here.
    const matrix4 lookingDown = matrix4::fromMatrix3(matrix3::fromRows({1, 0, 0}, {0, 0, -1}, {0, 1, 0}));
    for (const matrix4& matrix : {placement, projection, projection * lookingDown})
        EXPECT_THAT(matrix * matrix.inverted(), IsNear(matrix4::identity()));

    const matrix3 block = placement.getMatrix3();
    EXPECT_THAT(block.inverted() * block, IsNear(matrix3::identity()));

    matrix4 twice = placement;
    // Both operands are the same object, so the product must be complete before any element is
    // overwritten.
    twice *= twice;
    EXPECT_THAT(twice * vector3(1, 2, 3), IsNear(placement * (placement * vector3(1, 2, 3))));
}

TEST(Matrix, ASingularOneInvertsToTheIdentity) {
    // The determinant is 0.0005, not zero: a matrix this close to singular already counts as one.
    EXPECT_EQ(matrix3::fromColumns({0.0005f, 0, 0}, {0, 1, 0}, {0, 0, 1}).inverted(), matrix3::identity());
    matrix4 flat = matrix4::fromTranslation({1, 2, 3});
    flat.scaleRows({1, 0, 1});
    EXPECT_EQ(flat.inverted(), matrix4::identity());
    // Scaling by 0 removed the only entry that used Y, so the matrix stays singular whatever this
    // element holds.
    flat[3] = 0.5f;
    EXPECT_EQ(flat.inverted(), matrix4::identity());
}

TEST(Quaternion, RoundTripsThroughAMatrixAboutEveryAxis) {
    // The last three sets turn nearly half way round about one axis each. There w is small, about
    // cos(1.5) = 0.07, and a conversion that divided by w alone would lose precision.
    for (const vector3& angles :
         {vector3(0.3f, 0.2f, 0.1f), vector3(3, 0.2f, 0.1f), vector3(0.1f, 3, 0.2f), vector3(0.2f, 0.1f, 3)}) {
        const matrix3 rotation = matrix3::fromEuler(angles);
        EXPECT_THAT(quaternion::fromMatrix3(rotation).toMatrix3(), IsNear(rotation));
    }
}

TEST(Quaternion, BlendsAlongTheShorterArc) {
    const quaternion turn = quaternion::fromMatrix3(matrix3::rotationY(2.0f));
    const quaternion sameTurn{-turn.w, -turn.x, -turn.y, -turn.z};
    EXPECT_THAT(quaternion::slerp({}, turn, 0.25f).toMatrix3(), IsNear(matrix3::rotationY(0.5f)));
    // A quaternion and its negative are the same rotation. With w = -cos(1) the blend starts on
    // the far side and must flip a sign to take the short way, a quarter of 2 radians; at the end
    // it still returns sameTurn with its own signs.
    EXPECT_THAT(quaternion::slerp({}, sameTurn, 0.25f).toMatrix3(), IsNear(matrix3::rotationY(0.5f)));
    EXPECT_EQ(quaternion::slerp({}, sameTurn, 1.0f), sameTurn);
    // The angle between equal quaternions is 0, so its sine cannot be a divisor.
    EXPECT_EQ(quaternion::slerp(turn, turn, 0.5f), turn);
}

TEST(FloatRamp, StopsAtItsTargetInEitherDirection) {
    floatRamp ramp;
    // The second argument is the time to get there: 10 over 2 seconds gives 2.5 after half a
    // second. A step past the end is held at the target.
    ramp.setTarget(10, 2);
    ramp.update(0.5f);
    EXPECT_EQ(ramp.current, 2.5f);
    ramp.update(5);
    EXPECT_EQ(ramp.current, 10);
    ramp.setTarget(4, 1);
    ramp.update(0.5f);
    EXPECT_EQ(ramp.current, 7);
    ramp.update(5);
    EXPECT_EQ(ramp.current, 4);
    // With no time to take, the target is reached without an update.
    ramp.setTarget(-1, 0);
    EXPECT_EQ(ramp.current, -1);
}
