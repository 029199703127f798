/*
 * Checks how the time since a start is written as hours, minutes, seconds and frames.
 */
#include "Sim/TimecodeText.h"

#include <gtest/gtest.h>

TEST(TimecodeText, ShowsTheTimeSinceItsStart) {
    TimecodeText timecode;
    timecode.setStartTime(10.0f);
    EXPECT_EQ(timecode.getText(3735.5f), "01:02:05:15");
    EXPECT_EQ(timecode.getText(3.0f), "00:00:00:00");
    EXPECT_EQ(timecode.getText(360010.0f), "100:00:00:00");

    timecode.setFrameRate(25.0f);
    timecode.setFormat("[%s] %s%n");
    // 0.999 s at 25 frames a second is 24.975, cut to 24; only the first %s is filled in.
    EXPECT_EQ(timecode.getText(10.999f), "[00:00:00:24] %s%n");
}
