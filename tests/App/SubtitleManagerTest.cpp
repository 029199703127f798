/*
 * Tests the subtitles: how lines enter a region, fade, wait, end and are stopped. The fixture
 * reads two themes and two regions from a script and puts a timer of fixed steps on top of the
 * manager's own, so that each update() moves the lines on by exactly `step` seconds. A line's text
 * is in its region as soon as it is added, but time, fades and a stop take effect only in
 * update(). The tests therefore add lines, run a counted number of frames and then look at the
 * region.
 */
#include "App/Subtitle/SubtitleManager.h"
#include "Sim/Universe.h"
#include "Sound/SoundManager.h"
#include "Support/Game/TestGame.h"

#include <gmock/gmock.h>

#include <thread>

namespace {

/// Frames of a fixed time, so that a line's progress can be followed.
class StepTimer final : public SubtitleManager::TimerProxy {
public:
    // The timer keeps a reference, not a copy, so it reads the fixture's `step` anew at each
    // frame; the float has to outlive it.
    explicit StepTimer(const float& seconds) : m_seconds(seconds) {}
    float elapsed() const override { return m_seconds; }

private:
    const float& m_seconds;
};

// Theme 1 fades in and out over half a second each, theme 2 not at all, so its lines are at full
// strength at once. Of the regions only 1 and 5 are defined, and some tests use others on purpose.
constexpr std::string_view kDefinitions = "addTheme(1, {255, 128, 0}, 0.5, 0.5, 0, 'none#', 0)\n"
                                          "addTheme(2, {255, 255, 255}, 0, 0, 0, 'none#', 0)\n"
                                          "addRegion(1, 'txtSpeech', 'imgSpeech', 'txtSpeechAlt')\n"
                                          "addRegion(5, 'txtMessage', '', '')\n";

class Subtitles : public testing::Test {
protected:
    void SetUp() override {
        game.start();
        ASSERT_TRUE(manager.readDefinitions(kDefinitions));
        manager.pushTimer(std::make_unique<StepTimer>(step));
    }

    /// Runs frames of `step` seconds for the time given.
    void run(float seconds) {
        // The small margin keeps rounding in the summed steps from adding a frame: 0.3 s in steps
        // of 0.1 s is three updates.
        for (float t = 0.0f; t < seconds - 1e-4f; t += step)
            manager.update();
    }

    Subtitle_Region& speech() { return manager.getRegion(1); }

    TestGame game;
    SubtitleManager manager;
    float step = 0.1f;
};

TEST_F(Subtitles, AShortLineStaysForTheShortestTimeOnlyDefinedRegionsShowAndTheThemeGivesTheColour) {
    manager.addSubtitle(2, {}, "Incoming", 0.5f, 1);
    EXPECT_FALSE(manager.isRegionIdle(1));
    EXPECT_THAT(speech().text, testing::Eq(u"Incoming"));
    // At 1.1 s the line is past the 0.5 s it asked for but short of 1.2 s; the 0.3 s after that
    // takes it to 1.4 s and past its end.
    run(1.1f);
    EXPECT_FALSE(manager.isRegionIdle(1)) << "0.5 s is raised to the shortest time, 1.2 s";
    run(0.3f);
    EXPECT_TRUE(manager.isRegionIdle(1));
    EXPECT_FLOAT_EQ(manager.getTheme(1).colour.y, 128.0f / 255.0f);

    manager.addSubtitle(2, {}, "Nowhere", 2.0f, 2);
    run(0.2f);
    EXPECT_FALSE(manager.isRegionIdle(2)) << "an undefined region keeps its line";
    EXPECT_EQ(manager.getRegion(2).lines.front().elapsed, 0.0f) << "but never shows or advances it";
}

TEST_F(Subtitles, ALineFadesInAndOutOverItsThemesTimes) {
    manager.addSubtitle(1, {}, "Hold the line", 2.0f, 1);
    run(0.2f);
    // 0.2 s of a fade of 0.5 s gives 0.2 / 0.5 = 0.4.
    EXPECT_NEAR(speech().shownAlpha, 0.4f, 1e-4f);
    run(0.6f);
    EXPECT_FLOAT_EQ(speech().shownAlpha, 1.0f);
    run(0.9f);
    // 1.7 s of the line's 2 s have passed by now, so 0.3 / 0.5 = 0.6 of its strength is left.
    EXPECT_NEAR(speech().shownAlpha, 0.6f, 1e-4f) << "0.3 s before its end, in a fade-out of 0.5 s";
}

TEST_F(Subtitles, AMarkerEndsTheTextAndAPlusHoldsItUntilTheWaitIsCleared) {
    manager.addSubtitle(2, {}, "Hello#+ and more", 0.5f, 1);
    EXPECT_THAT(speech().text, testing::Eq(u"Hello"));
    EXPECT_TRUE(speech().waitForInput);
    // Two seconds is well past the shortest time of 1.2 s, so only the wait can be holding the
    // line.
    run(2.0f);
    EXPECT_TRUE(speech().waitForInput) << "it waits after its time";
    // Clearing the wait ends the overdue line at once, with no update in between.
    manager.clearInputWait();
    EXPECT_FALSE(speech().waitForInput);
    EXPECT_TRUE(manager.isRegionIdle(1));

    // A backslash ends the shown text as the # does, and without a plus the line does not wait.
    manager.addSubtitle(2, {}, "Stop\\here", 1.0f, 1);
    EXPECT_THAT(speech().text, testing::Eq(u"Stop"));
    EXPECT_FALSE(speech().waitForInput);
}

TEST_F(Subtitles, StoppingDropsTheLinesAndWhileSkippingNothingShows) {
    manager.addSubtitle(2, {}, "Going", 5.0f, 1);
    manager.stop();
    manager.update();
    EXPECT_TRUE(manager.isRegionIdle(1));

    // While the universe is skipping, a new line does not occupy its region at all. The flag
    // belongs to the universe and not to the manager, so the test sets it back itself.
    Universe::instance().setSkipping(true);
    manager.addSubtitle(2, {}, "Unseen", 5.0f, 5);
    EXPECT_TRUE(manager.isRegionIdle(5));
    Universe::instance().setSkipping(false);
}

// A line that cuts the last ones short: the stop and the new line come in one frame, before the update.
TEST_F(Subtitles, AStopDropsTheLinesShownThenAndALineGivenRightAfterShowsAndIsHeard) {
    SoundManager& sound = *SoundManager::instance();
    sound.setSpeechSubtitlePath("data:sound/speech/nis/m01");
    manager.addSubtitle(2, "4201", "Going", 5.0f, 1);
    manager.addSubtitle(2, {}, "Also going", 5.0f, 5);
    manager.update();
    manager.stop();
    manager.addSubtitle(2, "4202", "Coming", 5.0f, 5);
    manager.update();
    EXPECT_TRUE(manager.isRegionIdle(1)) << "the line of before the stop went";
    ASSERT_FALSE(manager.isRegionIdle(5)) << "the line given after it stays";
    EXPECT_THAT(manager.getRegion(5).text, testing::Eq(u"Coming"));
    EXPECT_FLOAT_EQ(manager.getRegion(5).lines.front().elapsed, step) << "and is timed from this update on";
    if (sound.hasDevice()) {
        // The sound runs on real time and not on the fixture's timer, so the test has to sleep
        // here rather than run frames.
        std::this_thread::sleep_for(std::chrono::milliseconds(400));  // longer than a stopped line's fade
        sound.update();
        EXPECT_EQ(sound.getSubtitle(), "Flagship, reserve wing in position. Frigate Hollen stands with you.")
            << "its speech goes on";
    }
    run(0.5f);
    EXPECT_FALSE(manager.isRegionIdle(5));
}

// A stop is spent by the update after it: a line in a region that is disabled then is not dropped, and plays on from
// where it was once the region is enabled again.
TEST_F(Subtitles, ALineInARegionDisabledAtAStopPlaysOnWhenTheRegionIsEnabledAgain) {
    manager.addSubtitle(2, {}, "Going", 5.0f, 1);
    manager.addSubtitle(2, {}, "Held", 5.0f, 5);
    Subtitle_Region& message = manager.getRegion(5);
    run(0.5f);
    message.enabled = false;
    manager.stop();
    // The first of these three updates spends the stop on region 1. Nothing of it is left over for
    // region 5 when that is enabled again.
    run(0.3f);
    EXPECT_TRUE(manager.isRegionIdle(1)) << "the shown line goes at the stop";
    message.enabled = true;
    manager.update();
    ASSERT_FALSE(manager.isRegionIdle(5)) << "dropped by a stop that came while its region was disabled";
    EXPECT_THAT(message.text, testing::Eq(u"Held"));
    // That is 0.5 s before the region was disabled and one step of 0.1 s after; had the time gone
    // on meanwhile, it would be 0.9 s.
    EXPECT_NEAR(message.lines.front().elapsed, 0.6f, 1e-4f) << "its time stood while the region was disabled";
}

TEST_F(Subtitles, TheCounterShowsInItsRegionUntilClearedAndTheLastTimerStays) {
    // The counter has a region of its own, 4, which works although the definitions do not name it.
    manager.showCounter(nullptr);
    EXPECT_THAT(manager.getRegion(4).text, testing::Eq(u"0.0"));
    EXPECT_FALSE(manager.isRegionIdle(4));
    manager.clearCounter();
    EXPECT_TRUE(manager.isRegionIdle(4));

    // Only one timer was pushed, in SetUp(), so the further pops meet a manager that has just its
    // default timer left.
    manager.popTimer();
    manager.popTimer();
    manager.popTimer();
    manager.addSubtitle(2, {}, "Still timed", 1.0f, 1);
    manager.update();  // the default timer remains, whatever was popped
    EXPECT_FALSE(manager.isRegionIdle(1));
}

TEST_F(Subtitles, AFileThatDoesNotLoadLeavesEveryRegionUndefined) {
    // A manager of its own is needed, as the fixture's has already read its definitions.
    SubtitleManager empty;
    game.expectReport("`)' expected");
    // The closing parenthesis is missing, so the script does not compile and no part of it runs.
    EXPECT_FALSE(empty.readDefinitions("addRegion(1, 'a', 'b'"));
    for (int i = 0; i < SubtitleManager::kRegionCount; ++i)
        EXPECT_FALSE(empty.getRegion(i).enabled);
}

}  // namespace
