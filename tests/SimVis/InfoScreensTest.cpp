/*
 * Checks the developer information of the view: the info screens switched by name, the script
 * global behind the OBB view level, the geometry counts of a frame and the detail scaler's text
 * line. The screen switches are shared state that outlasts a single call, so the tests that use
 * them set a known state first and switch everything off at the end. The other tests start a game
 * of their own, and only the geometry counts ask for the OpenGL device.
 */
#include "Lumenor/rndTable.h"
#include "Objects/Mesh/Geometry.h"
#include "Script/ScriptState.h"
#include "Scriptory/Scriptory.h"
#include "SimVis/DetailScaler.h"
#include "SimVis/GameRender.h"
#include "Support/Game/TestGame.h"
#include "Util/Text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

// Kept by hand: a screen missing from this list is neither checked nor counted below.
constexpr const char* kScreens[] = {"render",    "collision", "net",   "particle", "trails",  "physics", "viewer",
                                    "selection", "ui",        "nurbs", "fx",       "autolod", "help",    "extensions"};

TEST(InfoScreens, AllOnLeavesTheExtensionsAndTheHelpOffAndAllOffSwitchesEveryScreenOff) {
    // Switched on first, so that the all-on call has to turn it off and not merely leave it alone.
    ASSERT_TRUE(GameRender::showInfo("extensions", true));
    ASSERT_TRUE(GameRender::showInfo(nullptr, true));
    for (const char* name : kScreens) {
        // The string_view makes this compare characters; two plain pointers would compare
        // addresses.
        const bool expected = std::string_view(name) != "extensions" && std::string_view(name) != "help";
        EXPECT_EQ(GameRender::isInfoShown(name), expected) << name;
    }
    ASSERT_TRUE(GameRender::showInfo(nullptr, false));
    for (const char* name : kScreens)
        EXPECT_FALSE(GameRender::isInfoShown(name)) << name;
}

TEST(InfoScreens, OneScreenIsFoundByItsNameInAnyCaseAndAnUnknownNameChangesNothing) {
    GameRender::showInfo(nullptr, false);
    EXPECT_TRUE(GameRender::showInfo("Render", true));
    EXPECT_TRUE(GameRender::isInfoShown("render"));
    EXPECT_TRUE(GameRender::showInfo("EXTENSIONS", true));
    EXPECT_TRUE(GameRender::isInfoShown("extensions"));
    EXPECT_FALSE(GameRender::showInfo("sound", true));
    EXPECT_FALSE(GameRender::isInfoShown("sound"));
    // Each shown screen adds 1, so "render" and "extensions" make 2. A third would mean that the
    // unknown name had switched on a listed screen.
    int shown = 0;
    for (const char* name : kScreens)
        shown += GameRender::isInfoShown(name);
    EXPECT_EQ(shown, 2);
    GameRender::showInfo(nullptr, false);
}

TEST(InfoScreens, TheGeneralScriptStateHasTheViewsOwnGlobal) {
    TestGame game;
    game.start();
    // Named, so that it lasts to the end of the test and covers both RunString calls.
    const ScriptStateScope general(ScriptStateID::General);
    ASSERT_TRUE(sctScriptory().RunString("obbViewLevel = 3"));
    EXPECT_EQ(GameRender::getOBBViewLevel(), 3u);
    // Puts the level back to 0, so that the 3 does not stay set.
    ASSERT_TRUE(sctScriptory().RunString("obbViewLevel = 0"));
}

// The render screen's vertex and polygon counts are those of the frame just drawn, not of every frame since the start.
TEST(InfoScreens, TheGeometryCountsStartAgainWithEveryFrame) {
    TestGame game;
    game.setup.renderDevice = kOpenGLDeviceName;
    game.start();
    game.spawn("Kor_Carrier", 0);
    game.step(3);
    const Geometry::Stats oneFrame = Geometry::getStats();
    // Counts that ran on from here would stay at 100000 or more. Falling below that proves a
    // restart, as long as one frame of this scene draws less.
    Geometry::setStats({.vertices = oneFrame.vertices + 100000, .polygons = oneFrame.polygons + 100000});
    game.step(3);
    EXPECT_LT(Geometry::getStats().vertices, 100000);
    EXPECT_LT(Geometry::getStats().polygons, 100000);
}

// The autolod screen's line shows the frame time that the detail is judged by, the zone it falls in at the wanted rate
// and how long the game has been too slow or fast enough since the detail last changed.
TEST(InfoScreens, TheDetailLineShowsTheZoneAndTheTimeSpentTooSlowOrFast) {
    TestGame game;
    game.start();
    struct Case {
        int frames;
        float frameTime;
        const char* line;  // after the scale
    };
    // At 15 frames a second a frame may take 0.0667 s. 1/16 s just meets that and 1/12 s misses
    // it, yet neither adds to a total. 1/30 s adds its own 0.0333 to maxAccum, and two frames of
    // 0.1 s add up to a minAccum of 0.2. After 150 such frames the state has changed, and the row
    // ends before the total, which is left open.
    const Case cases[] = {
        {1, 1 / 30.0f, "rendertime(0.03333), Zone = Z_Max, State = S_Stable, minAccum = 0, maxAccum = 0.0333333"},
        {1, 1 / 16.0f, "rendertime(0.06250), Zone = Z_Sufficient, State = S_Stable, minAccum = 0, maxAccum = 0"},
        {1, 1 / 12.0f, "rendertime(0.08333), Zone = Z_NeedSpeed, State = S_Stable, minAccum = 0, maxAccum = 0"},
        {2, 0.1f, "rendertime(0.10000), Zone = Z_Min, State = S_Stable, minAccum = 0.2, maxAccum = 0"},
        {150, 0.1f, "rendertime(0.10000), Zone = Z_Min, State = S_ReducingGeometry, minAccum = "},
    };
    for (const Case& c : cases) {
        // A new scaler for each row, so that no accumulated time carries over.
        DetailScaler scaler;
        scaler.setDesiredFPS(15);
        for (int frame = 0; frame < c.frames; ++frame)
            scaler.update(c.frameTime);
        // The scale is read from the scaler, as it may have changed by the last row, and
        // StartsWith lets that row stop short.
        EXPECT_THAT(scaler.describe(), testing::StartsWith(strFormat("  scale(%.5f), ", scaler.getScale()) + c.line))
            << c.frames << " frames of " << c.frameTime << " s";
    }
}

}  // namespace
