/*
 * Checks that adding one set of seven counts to another works field by field and returns the left
 * side.
 */
#include "Rules/MilitaryValues.h"

#include <gtest/gtest.h>

#include <array>

namespace {

std::array<std::int32_t, 7> countsOf(const MilitaryValues& v) {
    return {v.fighter, v.corvette, v.frigate, v.neutral, v.antiFighter, v.antiCorvette, v.antiFrigate};
}

}  // namespace

TEST(MilitaryValues, ASumAddsEachCountToItsOwnAndLeavesTheAddendAlone) {
    MilitaryValues sum{1, 2, 3, 4, 5, 6, 7};
    // No two addends are equal, so a count added to the wrong field would show. The last one takes
    // its sum below zero: 7 - 640 = -633.
    const MilitaryValues more{10, 20, 40, 80, 160, 320, -640};
    MilitaryValues& result = (sum += more);
    EXPECT_EQ(&result, &sum);
    EXPECT_EQ(countsOf(sum), (std::array<std::int32_t, 7>{11, 22, 43, 84, 165, 326, -633}));
    EXPECT_EQ(countsOf(more), (std::array<std::int32_t, 7>{10, 20, 40, 80, 160, 320, -640}));
    // Adding a sum to itself must double each count, though both sides are the same object.
    sum += sum;
    EXPECT_EQ(countsOf(sum), (std::array<std::int32_t, 7>{22, 44, 86, 168, 330, 652, -1266}));
}
