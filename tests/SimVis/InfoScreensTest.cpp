#include "Lumenor/rndTable.h"
#include "Objects/Mesh/Geometry.h"
#include "Script/ScriptState.h"
#include "Scriptory/Scriptory.h"
#include "SimVis/GameRender.h"
#include "Support/Game/TestGame.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kScreens[] = {"render",    "collision", "net",   "particle", "trails",  "physics", "viewer",
                                    "selection", "ui",        "nurbs", "fx",       "autolod", "help",    "extensions"};

TEST(InfoScreens, AllOnLeavesTheExtensionsAndTheHelpOffAndAllOffSwitchesEveryScreenOff) {
    ASSERT_TRUE(GameRender::showInfo("extensions", true));
    ASSERT_TRUE(GameRender::showInfo(nullptr, true));
    for (const char* name : kScreens) {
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
    int shown = 0;
    for (const char* name : kScreens)
        shown += GameRender::isInfoShown(name);
    EXPECT_EQ(shown, 2);
    GameRender::showInfo(nullptr, false);
}

TEST(InfoScreens, TheGeneralScriptStateHasTheViewsOwnGlobal) {
    TestGame game;
    game.start();
    const ScriptStateScope general(ScriptStateID::General);
    ASSERT_TRUE(sctScriptory().RunString("obbViewLevel = 3"));
    EXPECT_EQ(GameRender::getOBBViewLevel(), 3u);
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
    Geometry::setStats({.vertices = oneFrame.vertices + 100000, .polygons = oneFrame.polygons + 100000});
    game.step(3);
    EXPECT_LT(Geometry::getStats().vertices, 100000);
    EXPECT_LT(Geometry::getStats().polygons, 100000);
}

}  // namespace
