/*
 * Checks what the main screen lays over its picture and how it answers the pointer. The fade and
 * the letterbox are stepped by hand through their states, and the bar heights, colours, cursor
 * choices, edge scrolling and mark flags are plain results of their arguments. The tests of the
 * shared cursor, the tweaks and the timing chart start an app or a game first, since they use its
 * instances. The tweaks are shared as well, so the test that changes them puts the defaults back.
 */
#include "Lumenor/rndTable.h"
#include "MainUI/Cursor.h"
#include "MainUI/MainUI.h"
#include "MainUI/MainUIMarks.h"
#include "MainUI/MainUIRender.h"
#include "MainUI/ScreenEffects.h"
#include "Script/ScriptState.h"
#include "Scriptory/Scriptory.h"
#include "Support/Game/TestApp.h"
#include "Support/Game/TestGame.h"
#include "Util/StatMonitor.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace {

using Fade = ScreenEffects::FadeState;
using Box = ScreenEffects::LetterboxState;

// A fade takes a level and a time, and the caller's updates move it: half of the one second gives
// 0.5. The update returns true just at the step that arrives, so a caller can act on it once; the
// next one returns false while the level holds.
TEST(ScreenFade, ReachesItsLevelOverItsTimeAndHoldsIt) {
    ScreenEffects effects;
    effects.fade(1.0f, 1.0f);
    EXPECT_FALSE(effects.updateFade(0.5f));
    EXPECT_FLOAT_EQ(effects.getFadeLevel(), 0.5f);
    EXPECT_TRUE(effects.updateFade(0.5f)) << "the step that reaches the level reports it";
    EXPECT_EQ(effects.getFadeState(), Fade::Holding);
    EXPECT_FLOAT_EQ(effects.getFadeLevel(), 1.0f);
    EXPECT_FALSE(effects.updateFade(0.5f));
    EXPECT_FLOAT_EQ(effects.getFadeLevel(), 1.0f);
}

// Even without a time to spread over, the arrival is reported by an update, so a caller waiting
// for that true still gets it.
TEST(ScreenFade, NoTimeOrANegativeOneReachesTheLevelAtTheNextUpdate) {
    for (const float seconds : {0.0f, -2.0f}) {
        ScreenEffects effects;
        effects.fade(0.75f, seconds);
        EXPECT_TRUE(effects.updateFade(1.0f / 30.0f)) << seconds;
        EXPECT_FLOAT_EQ(effects.getFadeLevel(), 0.75f) << seconds;
    }
}

// Being clear is a state of its own, apart from a level of 0. A fade that ends at 0 is Holding
// there, and endFade goes on returning false until setFadeLevel(0) makes it clear.
TEST(ScreenFade, AFadeBackToClearHoldsAtZeroUntilTheLevelIsSetAndEndFadeKeepsAsking) {
    ScreenEffects effects;
    effects.setFadeLevel(1.0f);
    EXPECT_EQ(effects.getFadeState(), Fade::Holding);
    EXPECT_FALSE(effects.endFade()) << "it starts the fade to clear";
    // Three seconds in all, which is longer than the fade to clear takes.
    for (int i = 0; i < 30; ++i)
        effects.updateFade(0.1f);
    EXPECT_FLOAT_EQ(effects.getFadeLevel(), 0.0f);
    EXPECT_EQ(effects.getFadeState(), Fade::Holding);
    EXPECT_FALSE(effects.isFadeClear());
    EXPECT_FALSE(effects.endFade());
    effects.setFadeLevel(0.0f);
    EXPECT_TRUE(effects.isFadeClear());
    EXPECT_TRUE(effects.endFade());
}

/// Steps the letterbox by dt until it reports a finished transition; the number of steps, or -1.
int stepsToFinish(ScreenEffects& effects, float dt) {
    // The limit keeps a transition that never reports its end from hanging the test; the callers
    // expect more than 0, so -1 fails them.
    for (int i = 1; i <= 1000; ++i)
        if (effects.updateLetterbox(dt))
            return i;
    return -1;
}

// The amount runs from 0 to 1 over the time given. Opening for 0.25 s of 1 s gives 0.25, and
// closing for 0.125 s of 0.5 s takes a quarter away, leaving 0.75.
TEST(Letterbox, OpensAndClosesOverItsTimes) {
    ScreenEffects effects;
    effects.letterboxOn(1.0f);
    EXPECT_TRUE(effects.isLetterboxed());
    effects.updateLetterbox(0.25f);
    EXPECT_FLOAT_EQ(effects.getLetterboxAmount(), 0.25f);
    EXPECT_GT(stepsToFinish(effects, 0.25f), 0);
    EXPECT_EQ(effects.getLetterboxState(), Box::On);
    EXPECT_FLOAT_EQ(effects.getLetterboxAmount(), 1.0f);
    EXPECT_FLOAT_EQ(effects.getLetterboxAspectRatio(), 1.85f);

    effects.letterboxOff(0.5f);
    effects.updateLetterbox(0.125f);
    EXPECT_FLOAT_EQ(effects.getLetterboxAmount(), 0.75f);
    EXPECT_GT(stepsToFinish(effects, 0.125f), 0);
    EXPECT_EQ(effects.getLetterboxState(), Box::Off);
    EXPECT_FALSE(effects.isLetterboxed());
}

TEST(Letterbox, ATransitionUnderWayIgnoresNewRatiosAndANarrowerOneNeedsForce) {
    ScreenEffects effects;
    effects.letterbox(1.0f, 2.0f, false);
    // Force does not help here: a transition under way keeps the ratio it began with.
    effects.letterbox(1.0f, 2.4f, true);
    EXPECT_FLOAT_EQ(effects.getLetterboxAspectRatio(), 2.0f) << "ignored while opening";
    // The opening has to finish first, or the calls below would be ignored for that reason and not
    // for their ratio.
    stepsToFinish(effects, 0.5f);

    effects.letterbox(1.0f, 1.9f, false);
    EXPECT_EQ(effects.getLetterboxState(), Box::On) << "a narrower band without force changes nothing";
    // With force the narrower ratio is taken, and the letterbox goes through Opening again
    // although it was fully on.
    effects.letterbox(1.0f, 1.9f, true);
    EXPECT_EQ(effects.getLetterboxState(), Box::Opening);
    EXPECT_FLOAT_EQ(effects.getLetterboxAspectRatio(), 1.9f);
}

TEST(Letterbox, ClosingDuringTheOpeningJumpsToFullAndTakesTheWholeTime) {
    ScreenEffects effects;
    effects.letterboxOn(1.0f);
    effects.updateLetterbox(0.2f);
    // Only 0.2 is open at this point. Closing starts from 1 all the same, so half of its second
    // leaves 0.5, where a start from 0.2 could not.
    effects.letterboxOff(1.0f);
    EXPECT_FLOAT_EQ(effects.getLetterboxAmount(), 1.0f);
    effects.updateLetterbox(0.5f);
    EXPECT_FLOAT_EQ(effects.getLetterboxAmount(), 0.5f);
}

TEST(Letterbox, BlockedItChangesNothingAndNoTimeFinishesAtTheNextUpdate) {
    ScreenEffects effects;
    // While blocked, a request to open leaves the state as it was, so the letterbox does not count
    // as on.
    effects.setLetterboxBlocked(true);
    effects.letterboxOn(1.0f);
    EXPECT_FALSE(effects.isLetterboxed());
    effects.setLetterboxBlocked(false);
    effects.letterbox(0.0f, 1.85f, false);
    // The step and the transition's time are both 0, and the update must still report the end
    // instead of waiting for time to pass.
    EXPECT_TRUE(effects.updateLetterbox(0.0f));
    EXPECT_EQ(effects.getLetterboxState(), Box::On);
    effects.setLetterboxAmount(0.0f);
    EXPECT_EQ(effects.getLetterboxState(), Box::Off) << "a cinematic's 0 switches it off at once";
}

TEST(Letterbox, ARatioThatLeavesNoBarsGivesFiniteTimes) {
    ScreenEffects effects;
    // With no time this is fully on after one update. Its ratio of 1.0 is narrower than the one
    // that follows, so 4:3 is accepted without force.
    effects.letterbox(0.0f, 1.0f, false);
    effects.updateLetterbox(0.1f);
    // On an 800 by 600 window (no window here) the ratio 4:3 leaves no bars: the time starts over, not at infinity.
    effects.letterbox(1.0f, 4.0f / 3.0f, false);
    // At 4:3 each bar has the height (1 - 1.3333 / 1.3333) / 2 = 0, so no share of the new bars
    // can be worked out from the old ones. The amount counts from 0 instead, and half of the
    // second gives 0.5.
    effects.updateLetterbox(0.5f);
    EXPECT_FLOAT_EQ(effects.getLetterboxAmount(), 0.5f);
}

TEST(ScreenFrame, BarsOnASixteenByTenWindowCoverTheShareOfTheWiderRatio) {
    // The result is the height of one bar as a share of the window's height. 1680 / 1050 is 1.6,
    // so the picture keeps 1.6 / 1.85 = 0.865 of the height and each bar gets half of the rest,
    // about 0.068. The amount scales that in proportion.
    const float bar = MainUIRender::letterboxBarHeight(1680.0f, 1050.0f, 1.85f, 1.0f);
    EXPECT_NEAR(bar, (1.0f - 1.6f / 1.85f) / 2.0f, 1e-6f);
    EXPECT_NEAR(bar, 0.068f, 0.001f);
    EXPECT_FLOAT_EQ(MainUIRender::letterboxBarHeight(1680.0f, 1050.0f, 1.85f, 0.5f), bar / 2.0f);
    // Halfway to black is 0.25, so the grey at the start is 0.5. The alpha stays at 1 and the bars
    // are opaque while they change colour.
    const vector4 halfway = MainUIRender::letterboxColour(0.5f);
    EXPECT_FLOAT_EQ(halfway.x, 0.25f) << "from grey at the start to black at the end";
    EXPECT_FLOAT_EQ(halfway.w, 1.0f);
}

TEST(ScreenFrame, EachCommandModeHasItsCursorAndEachEdgeItsArrow) {
    using MainUIRender::cursorForMode;
    // Modes and cursors are numbered apart, so one cannot be cast to the other: mode 6 has cursor
    // 11, and 22 and 23 are swapped. Modes 24 and -1 get cursor 0, the same as mode 0.
    const std::pair<int, int> cases[] = {{0, 0},   {1, 1},   {6, 11},  {8, 6},  {11, 15}, {12, 10},
                                         {17, 16}, {22, 23}, {23, 22}, {24, 0}, {-1, 0}};
    for (const auto& [mode, cursor] : cases)
        EXPECT_EQ(cursorForMode(mode), cursor) << mode;

    using enum MainUIRender::EdgeScroll;
    using MainUIRender::edgeScrollDirection;
    // The arguments are the pointer's place, from 0 to 1 with y growing upward, and then the
    // widths of the zones at the sides and at the top and bottom. One direction comes back, even
    // in a corner.
    EXPECT_EQ(edgeScrollDirection(0.0f, 0.5f, 0.02f, 0.02f), Left);
    EXPECT_EQ(edgeScrollDirection(0.02f, 0.5f, 0.02f, 0.02f), None) << "the zone's own edge does not scroll";
    EXPECT_EQ(edgeScrollDirection(0.99f, 0.5f, 0.02f, 0.02f), Right);
    EXPECT_EQ(edgeScrollDirection(0.01f, 0.01f, 0.02f, 0.02f), Bottom) << "in a corner the bottom wins";
    EXPECT_EQ(edgeScrollDirection(0.5f, 0.995f, 0.02f, 0.02f), Top);
    // A pointer outside the window does not scroll, though 1.5 lies past the right edge.
    EXPECT_EQ(edgeScrollDirection(1.5f, 0.5f, 0.02f, 0.02f), None);
    const vector2 atEdge = MainUIRender::edgeScrollAmounts(0.0f, 0.5f, 0.02f, 0.02f);
    EXPECT_FLOAT_EQ(atEdge.x, -1.0f) << "at the very edge, full speed";
    EXPECT_FLOAT_EQ(atEdge.y, 0.0f);
    // Both axes count in a corner, unlike in the direction above. The amount is the place scaled
    // to -1 to 1 over the whole window, not the depth within the zone: x at 0.01 gives -0.98, y at
    // 0.005 gives -0.99.
    const vector2 corner = MainUIRender::edgeScrollAmounts(0.01f, 0.005f, 0.02f, 0.02f);
    EXPECT_FLOAT_EQ(corner.x, 2.0f * 0.01f - 1.0f);
    EXPECT_FLOAT_EQ(corner.y, 2.0f * 0.005f - 1.0f);
    EXPECT_EQ(MainUIRender::edgeScrollAmounts(0.5f, 0.5f, 0.02f, 0.02f), vector2());
    EXPECT_EQ(MainUIRender::cursorForEdgeScroll(Left), Cursor::EdgeLeft);
    EXPECT_EQ(MainUIRender::cursorForEdgeScroll(Top), Cursor::EdgeUp);
    EXPECT_EQ(MainUIRender::cursorForEdgeScroll(Bottom), Cursor::EdgeDown);
}

TEST(ScreenFrame, TheSensorsViewFadesInOverItsTimeAndOutAgain) {
    MainUIRender::SensorsFade fade;
    // A new fade is not hidden, so asking for false sets it fading out. That update only begins
    // the change; the loop below then counts the frames it takes.
    fade.update(false, 1.0f / 60.0f, 1.0f);
    EXPECT_EQ(fade.getState(), MainUIRender::SensorsFade::State::Fading);
    int frames = 0;
    while (fade.getState() == MainUIRender::SensorsFade::State::Fading && frames < 1000) {
        fade.update(false, 1.0f / 60.0f, 1.0f);
        ++frames;
    }
    // One second at 60 frames a second, with a frame of tolerance for the rounding of the summed
    // steps.
    EXPECT_NEAR(frames, 60, 1);
    EXPECT_EQ(fade.getState(), MainUIRender::SensorsFade::State::Hidden);
    fade.update(true, 1.0f / 60.0f, 0.0f);
    // The second update is part of the check: the state is expected after two, even with a fade
    // time of 0.
    fade.update(true, 1.0f / 60.0f, 0.0f);
    EXPECT_EQ(fade.getState(), MainUIRender::SensorsFade::State::Shown) << "no fade time shows it at once";
}

TEST(CursorFiles, TheLastLineOfEachHotSpotCountsAndOthersAreSkipped) {
    int x = 0;
    int y = 0;
    // The last X wins, so 7 replaces both 3s. Y is read although its line ends in a carriage
    // return, and the line of noise and the unknown Z change nothing.
    Cursor::readHotSpot(" X = 3\n X = 3\n Y = 5\r\nnoise\n Z = 9\n X = 7\n", x, y);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 5);
}

class Cursors : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(game.start()); }
    TestApp game;
};

TEST_F(Cursors, EveryShapeLoadsFromTheGamesOwnFilesAndSharedStemsShareTheirHotSpot) {
    Cursor* cursor = Cursor::instance();
    ASSERT_NE(cursor, nullptr) << "the module starts with every shape";
    for (const auto& [shape, stem] : Cursor::kShapeFiles)
        EXPECT_TRUE(cursor->getHotSpot(shape)) << stem;
    // Shapes that use the same file must agree on their hot spot, whichever of them was loaded
    // first.
    EXPECT_EQ(cursor->getHotSpot(Cursor::Normal), cursor->getHotSpot(Cursor::NormalInGame));
    EXPECT_EQ(cursor->getHotSpot(Cursor::ForceAttack), cursor->getHotSpot(Cursor::SpecialAttack));
    EXPECT_EQ(cursor->getHotSpot(Cursor::Attack), std::optional(std::pair(16, 16)));

    // A shape whose file is not found has no hot spot at all, so a caller can tell that from a hot
    // spot at 0, 0.
    Cursor missing(false);
    EXPECT_FALSE(missing.loadShape(Cursor::Normal, "nowhere"));
    EXPECT_FALSE(missing.getHotSpot(Cursor::Normal));
}

TEST_F(Cursors, HiddenItHasNoRectangleAndTheSizeTakesTheAspectRatio) {
    Cursor* cursor = Cursor::instance();
    ASSERT_NE(cursor, nullptr);
    EXPECT_TRUE(cursor->getRect());
    // The return value is the visibility before the call, which lets a caller restore it: true
    // when hiding a shown cursor, false when showing it again.
    EXPECT_TRUE(cursor->setVisible(false));
    EXPECT_FALSE(cursor->getRect());
    EXPECT_FALSE(cursor->setVisible(true));
    cursor->setSize(0.05f, 0.1f);
    const auto rect = cursor->getRect();
    ASSERT_TRUE(rect);
    EXPECT_FLOAT_EQ(rect->width, 0.05f);
    EXPECT_GT(rect->height, 0.1f) << "a window wider than high makes it taller";
    cursor->setType(Cursor::Attack);
    EXPECT_EQ(cursor->getType(), Cursor::Attack);
}

}  // namespace

namespace {

TEST_F(Cursors, TheTweakFilesSetTheFramesColoursAndSizes) {
    // The script text runs in the state that is current, so the general one has to be selected for
    // as long as this scope lives.
    const ScriptStateScope general(ScriptStateID::General);
    ASSERT_TRUE(sctScriptory().RunString("muiTwkBandboxWidth = 5\n"
                                         "muiTwkLetterBoxStartColour = {255, 0, 0, 255}\n"
                                         "muiTwkWidescreenAspect = 2.35\n"));
    EXPECT_EQ(MainUIRender::tweaks().bandboxWidth, 5);
    // Scripts give colours from 0 to 255 and the tweaks keep them from 0 to 1, so 255 becomes 1.
    EXPECT_FLOAT_EQ(MainUIRender::tweaks().letterBoxStartColour.x, 1.0f);
    EXPECT_FLOAT_EQ(MainUIRender::getWidescreenAspect(), 2.35f);
    // The tweaks are shared by the whole process, so later tests would see these values if the
    // defaults did not come back.
    MainUIRender::tweaks() = {};
}

}  // namespace

namespace {

TEST(ShipMarks, EachPassHasTheFlagsOfItsViewAndTheOverlaysSettings) {
    using namespace MainUIMarks;
    // The first argument removes 0x80, and 0x100 goes too unless the second is true: 0x1A0 becomes
    // 0x120 or 0x20. The mouse-over base loses 0x80 in the same way but does not carry 0x20.
    EXPECT_EQ(selectionBase(false, false), 0x1A0u);
    EXPECT_EQ(selectionBase(true, true), 0x120u);
    EXPECT_EQ(selectionBase(true, false), 0x20u);
    EXPECT_EQ(mouseOverBase(false), 0x180u);
    EXPECT_EQ(mouseOverBase(true), 0x100u);
    // The squadron's flags are added to the base, whose bits stay. True adds 0x38 to what false
    // gives, as 0x6005 becomes 0x603D.
    EXPECT_EQ(selectedSquadronFlags(0x1A0u, false), 0x1A0u | 0x6005u);
    EXPECT_EQ(selectedSquadronFlags(0x1A0u, true), 0x1A0u | 0x603Du);

    constexpr std::uint32_t kFriendly = 0x8;
    constexpr std::uint32_t kEnemy = 0x10;
    // Each squadron by its own owner and the two settings alone.
    const struct {
        bool local;
        std::uint32_t settings;
        std::uint32_t flag;
    } cases[] = {{true, kFriendly, 0x20}, {true, kEnemy, 0}, {false, kEnemy, 0x20},
                 {false, kFriendly, 0},   {true, 0, 0},      {false, kFriendly | kEnemy, 0x20}};
    // A local squadron looks at the friendly bit and any other at the enemy bit. A local one with
    // just the enemy bit set therefore gets 0, while both bits together still give the other
    // owner's squadron its flag.
    for (const auto& c : cases)
        EXPECT_EQ(nearFlag(c.local, c.settings), c.flag) << c.local << " " << c.settings;
}

// The chart of the statistics display: every pass of the main screen in one order, whichever runs first; only the
// frames drawn while it shows are measured.
TEST(ScreenFrame, TheTimingChartListsThePassesInTheirOrderAndTimesThoseOfEachShownFrame) {
    TestGame game;
    game.setup.renderDevice = kOpenGLDeviceName;
    game.start();
    game.spawn("Kor_Scout", 0, {});
    const StatMonitor& chart = MainUIRender::frameTimingChart();
    // The samples form a ring and frameIndex is the slot to be filled next, so the latest is the
    // one before it. Adding the length before taking 1 away keeps index 0 from going below zero:
    // it gives the last slot. An unknown name returns -1, which differs from a pass that took no
    // time.
    const auto latest = [&](std::string_view name) {
        const auto channel = std::ranges::find(chart, name, &StatMonitorChannel::name);
        return channel == chart.end() ? -1.0f
                                      : channel->samples[(chart.frameIndex() + StatMonitorChannel::kHistoryLength - 1) %
                                                         StatMonitorChannel::kHistoryLength];
    };

    MainUI::instance()->setStatMonitorShown(true);
    game.step(3);
    std::vector<std::string> names;
    for (const StatMonitorChannel& channel : chart)
        names.push_back(channel.name);
    // The whole list is compared, so a new, missing or moved pass fails here, including passes
    // that this scene gives no time to.
    EXPECT_THAT(names, testing::ElementsAre("NISRender", "CamDist", "Viewer", "CamCom", "muiRenTime", "rShips",
                                            "rResPatches", "rWepFire", "uEffects", "rEffects", "rNavLights", "rTrails",
                                            "rBackground", "rGlare", "rNebula", "rWaypoints", "rPieplate", "rSensors",
                                            "rOrders", "r2D", "r2DDebug", "shadowProcess", "fps"));
    // A smaller set than the list above: rBackground, rOrders and some others are listed but not
    // required to have taken time.
    for (const std::string_view pass :
         {"NISRender", "CamDist", "Viewer", "CamCom", "muiRenTime", "rShips", "rResPatches", "uEffects", "rEffects",
          "rNavLights", "rTrails", "rGlare", "rNebula", "r2D", "r2DDebug", "fps"})
        EXPECT_GT(latest(pass), 0.0f) << pass;
    EXPECT_EQ(latest("rWepFire"), 0.0f) << "weapon fire is drawn among the effects";

    MainUI::instance()->setStatMonitorShown(false);
    // Three shown frames have not reached this slot yet, so it still holds 0. A time measured
    // while the chart is hidden would be written here and show up in the loop below.
    const unsigned frame = chart.frameIndex();
    game.step(3);
    EXPECT_EQ(chart.frameIndex(), frame) << "hidden, the chart takes no frame";
    for (const StatMonitorChannel& channel : chart)
        EXPECT_EQ(channel.samples[frame], 0.0f) << channel.name << " was timed while hidden";
}

}  // namespace
