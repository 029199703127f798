/*
 * Feeds a pacer made-up buffer depths, one per update, and checks the two things that follow from
 * them: the period of the task and the target depth. The pacer writes the period into the task it
 * was given, so the tests read the result there. What an update does depends on the samples before
 * it, so the number and the order of the updates in each case matter.
 */
#include "Net/FramePacer.h"
#include "Sim/Task/Task.h"

#include <gtest/gtest.h>

namespace {

/// Stands for the running game's task, whose period the pacer sets.
class GameTask final : public Task {
public:
    explicit GameTask(float period) { setPeriod(period); }
    int execute(float) override { return kContinue; }
};

constexpr float kNominal = 0.1f;

}  // namespace

TEST(FramePacer, AtTheTargetDepthThePeriodReturnsToTheNominalOne) {
    GameTask task(0.12f);
    FramePacer pacer(task, kNominal);
    pacer.update(FramePacer::kStartDepth);
    EXPECT_FLOAT_EQ(task.getPeriod(), 0.11f);  // the difference halves each tick
    for (int i = 0; i < 30; ++i) {
        pacer.update(FramePacer::kStartDepth);
    }
    EXPECT_NEAR(task.getPeriod(), kNominal, 1e-6f);
}

TEST(FramePacer, ADryBufferSlowsTheGameToItsLimitWithoutMovingTheTarget) {
    GameTask task(kNominal);
    FramePacer pacer(task, kNominal);
    pacer.update(0);
    // One dry sample moves the period only a quarter of the way towards 1.06 times the nominal
    // one: from 0.1 to 0.1015.
    EXPECT_FLOAT_EQ(task.getPeriod(), 0.25f * kNominal * 1.06f + 0.75f * kNominal);
    for (int i = 0; i < 200; ++i) {
        pacer.update(0);
    }
    EXPECT_FLOAT_EQ(task.getPeriod(), pacer.upperLimit());
    EXPECT_FLOAT_EQ(pacer.upperLimit(), kNominal * 1.333f);
    EXPECT_EQ(pacer.targetDepth(), FramePacer::kStartDepth);
}

TEST(FramePacer, TheTargetRisesWhenTheBufferRunsDryAfterItWasFull) {
    GameTask task(kNominal);
    FramePacer pacer(task, kNominal);
    // Six samples at 3 and then a dry one are enough to judge by, so the target goes from 3 to 4.
    for (int i = 0; i < 6; ++i) {
        pacer.update(3);
    }
    pacer.update(0);
    EXPECT_EQ(pacer.targetDepth(), 4);
    for (int i = 0; i < 5; ++i) {
        pacer.update(4);
    }
    pacer.update(0);  // only five samples since the last change: too few to judge
    EXPECT_EQ(pacer.targetDepth(), 4);
}

TEST(FramePacer, AComfortablyFullBufferLowersTheTargetButNeverBelowTwo) {
    GameTask task(kNominal);
    FramePacer pacer(task, kNominal);
    for (int i = 0; i < 99; ++i) {
        pacer.update(3);
    }
    EXPECT_EQ(pacer.targetDepth(), 3);
    // The hundredth sample tips it: after 99 the target is still 3.
    pacer.update(3);
    EXPECT_EQ(pacer.targetDepth(), 2);
    for (int i = 0; i < 300; ++i) {
        pacer.update(5);
    }
    EXPECT_EQ(pacer.targetDepth(), 2);

    FramePacer spoiled(task, kNominal);
    for (int i = 0; i < 100; ++i) {
        spoiled.update(i == 50 ? 2 : 6);  // one sample at 2 means the reserve was needed
    }
    EXPECT_EQ(spoiled.targetDepth(), 3);
}

TEST(FramePacer, AFullBufferSpeedsTheGameUpWithinItsLimit) {
    GameTask task(kNominal);
    FramePacer pacer(task, kNominal);
    pacer.update(20);
    EXPECT_FLOAT_EQ(task.getPeriod(), 0.955f * kNominal);
    for (int i = 0; i < 50; ++i) {
        pacer.update(20);
    }
    EXPECT_FLOAT_EQ(task.getPeriod(), pacer.lowerLimit());
    EXPECT_FLOAT_EQ(pacer.lowerLimit(), kNominal * 0.8f);
}
