/*
 * Checks how StatMonitor sums timers within a frame and how its sample history wraps.
 */
#include "Util/StatMonitor.h"

#include <gtest/gtest.h>
#include <thread>

TEST(StatMonitor, TimersAddUpWithinAFrameUnderTheirParent) {
    StatMonitor monitor("GAME", 0, 0, 1, 1);
    for (int i = 0; i < 2; ++i) {
        const StatMonitor::Timer whole(&monitor, "update", 0, 50);
        const StatMonitor::Timer share(&monitor, "fog", 0, 50, "update");
        // A timer without a monitor adds no channel, which the count of two below confirms.
        const StatMonitor::Timer off(nullptr, "ignored", 0, 50);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(std::distance(monitor.begin(), monitor.end()), 2);
    EXPECT_EQ(monitor.channel(1).parent, &monitor.channel(0));
    // The two passes sleep at least 2 ms each, so their sum is at least 4.
    EXPECT_GE(monitor.channel(1).samples[0], 4.0f);
    // `whole` is constructed before `share` and destroyed after it, so its span encloses the
    // other.
    EXPECT_GE(monitor.channel(0).samples[0], monitor.channel(1).samples[0]);
}

TEST(StatMonitor, HistoryWrapsOntoACleanSample) {
    StatMonitor monitor("RENDER", 0, 0, 1, 1);
    for (unsigned frame = 0; frame < StatMonitorChannel::kHistoryLength; ++frame) {
        monitor.logValue(0, 60);
        monitor.nextFrame();
    }
    // After kHistoryLength frames the index is back at 0, where the first 60 must be gone.
    EXPECT_EQ(monitor.frameIndex(), 0u);
    EXPECT_EQ(monitor.channel(0).samples.front(), 0);
    EXPECT_EQ(monitor.channel(0).samples.back(), 60);
}
