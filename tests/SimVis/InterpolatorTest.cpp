/*
 * Checks the clock that places drawn frames between simulation steps: stepTaken opens an interval
 * and frameRendered moves the fraction through it towards 1.
 */
#include "SimVis/View/Interpolator.h"

#include <gtest/gtest.h>

TEST(Interpolator, TheBlendReachesTheNewestStateAsTheNextStepIsDue) {
    Interpolator clock;
    for (int step = 0; step < 3; ++step) {
        clock.stepTaken(0.1f);
        for (int frame = 1; frame <= 6; ++frame) {
            clock.frameRendered(1.0f / 60.0f);
            EXPECT_NEAR(clock.getSimulationFraction(), frame / 6.0f, 1e-3f);
        }
    }
    clock.stepTaken(0.1f);
    // Longer than the step of 0.1 s, so the fraction stops at 1.
    clock.frameRendered(0.3f);
    EXPECT_NEAR(clock.getSimulationFraction(), 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(clock.getRenderTime(), 0.1f);
}

TEST(Interpolator, StepsWithoutAFrameBetweenThemAreBlendedAsOne) {
    Interpolator clock;
    clock.stepTaken(0.1f);
    clock.frameRendered(0.1f);
    // Together they span 0.2 s, so a frame of 0.1 s lands at 0.5.
    clock.stepTaken(0.1f);
    clock.stepTaken(0.1f);
    clock.frameRendered(0.1f);
    EXPECT_FLOAT_EQ(clock.getOldTime(), 0.1f);
    EXPECT_NEAR(clock.getSimulationFraction(), 0.5f, 1e-5f);
}
