#include "Math/Shapes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>

namespace {

/// The box of an OBB as the walk of its corners gives it, each one taken in turn.
AABB walkCorners(const OBB& box) {
    AABB bounds = AABB::empty();
    for (const vector3& corner : box.corners())
        bounds.include(corner);
    return bounds;
}

void expectSameBits(const OBB& box) {
    const AABB expected = walkCorners(box);
    const AABB found = AABB::fromOBB(box);
    EXPECT_EQ(std::memcmp(&expected, &found, sizeof(AABB)), 0)
        << "centre " << box.centre.x << ' ' << box.centre.y << ' ' << box.centre.z << " half extents "
        << box.halfExtents.x << ' ' << box.halfExtents.y << ' ' << box.halfExtents.z << ": min " << found.min.x << ' '
        << found.min.y << ' ' << found.min.z << " max " << found.max.x << ' ' << found.max.y << ' ' << found.max.z;
}

}  // namespace

// The box is compared by bits: the sign of a zero bound, and what a bound is where the corners are not numbers, must
// be those of the walk, which every world box was made by.
TEST(AABBFromOBB, GivesTheBitsOfTheCornerWalk) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float big = std::numeric_limits<float>::max();
    const matrix3 turned = matrix3::fromEuler({0.3f, -1.2f, 2.5f});
    const OBB cases[] = {
        {{}, {}, {1, 1, 1}},
        {{}, {}, {}},                                   // a point at the origin
        {{-0.0f, 0.0f, -0.0f}, {}, {}},                 // zeros of both signs
        {{-0.0f, -0.0f, -0.0f}, {}, {0.0f, -0.0f, 0}},  // and half extents of both
        {{-0.0f, 5, 0}, turned, {0, 0, 0}},
        {{3, -2, 1}, {}, {3, 2, 1}},              // bounds that come to zero
        {{1, 2, 3}, turned, {0, 2, 0}},           // a flat box
        {{1e30f, -1e30f, 0}, turned, {4, 5, 6}},  // extents lost to rounding
        {{big, -big, 0}, {}, {big, big, 1}},      // sums that overflow
        {{inf, 0, 0}, {}, {1, 1, 1}},
        {{0, 0, 0}, {}, {inf, 1, 1}},
        {{nan, 0, 0}, turned, {1, 1, 1}},
        {{0, 0, 0}, turned, {1, nan, 1}},
        {{2, 2, 2}, {}, {-1, -2, -3}},  // negative half extents
    };
    for (const OBB& box : cases)
        expectSameBits(box);

    std::mt19937 random{7};
    const auto number = [&random](float reach) { return std::uniform_real_distribution(-reach, reach)(random); };
    for (int trial = 0; trial < 2000; ++trial) {
        const float reach = trial % 2 ? 10.0f : 5000.0f;
        const OBB box{{number(reach), number(reach), number(reach)},
                      matrix3::fromEuler({number(4), number(4), number(4)}),
                      vector3{number(reach), number(reach), number(reach)}.abs()};
        expectSameBits(box);
    }
}
