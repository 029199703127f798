#include "Lumenor/rndTable.h"
#include "MainUI/MainUI.h"
#include "Objects/Texture/Image.h"
#include "Rules/Subsystems/SubSystem.h"
#include "Scriptory/Scriptory.h"
#include "Ship/Ship.h"
#include "SimVis/Camera/CameraCommand.h"
#include "SimVis/GameRender.h"
#include "Squadron/Squadron.h"
#include "Support/Game/TestGame.h"
#include "Util/StatMonitor.h"
#include "Util/Text.h"

#include <algorithm>

namespace {

/// Pixels of pure red, green or blue: the axes of the debug overlays.
int axisPixels(const Image& shot) {
    int found = 0;
    for (std::size_t i = 0; i + 2 < shot.pixels().size(); i += 4) {
        const int r = shot.pixels()[i], g = shot.pixels()[i + 1], b = shot.pixels()[i + 2];
        found += (r > 200 && g < 40 && b < 40) || (g > 200 && r < 40 && b < 40) || (b > 200 && r < 40 && g < 40);
    }
    return found;
}

TEST(DebugOverlays, TheShipDebugViewDrawsTheAxesOfTheSelectedShipsSubsystemsOnly) {
    TestGame game;
    game.setup.renderDevice = kOpenGLDeviceName;
    game.start();
    Ship& carrier = *game.spawn("Kor_Carrier", 0, {0, 0, 0}).getFirstShip();
    ASSERT_TRUE(game.runUntil(
        [&] {
            const SubSystem* engine = carrier.getSubSystemAtHardPoint("Engine");
            return engine && engine->getState() == SubSystem::State::Active;
        },
        20s));
    CameraCommand::instance()->useCameraPoint({{0, 0, 0}, {500, 400, 700}});
    GameRender::settings().showShipDebug = true;
    int shots = 0;
    const auto shoot = [&] {
        game.step(3);
        game.match().app().getScriptory().RunString("ssTGA() screenshot()");
        const std::optional<Image> shot = imageReadTargaFile(strFormat("screen:ss%05d.tga", shots++));
        return shot ? axisPixels(*shot) : -1;
    };

    const int unselected = shoot();
    MainUI::instance()->selection().select(&carrier);
    const int selected = shoot();
    GameRender::settings().showShipDebug = false;
    const int switchedOff = shoot();
    GameRender::settings().showShipDebug = true;
    MainUI::instance()->selection().select(Selection());

    ASSERT_GE(unselected, 0);
    EXPECT_GT(selected, unselected + 50);
    EXPECT_LT(switchedOff, unselected + 20);
    GameRender::settings().showShipDebug = false;
}

TEST(DebugOverlays, EachDrawnFrameGivesItsRateToTheApplicationsDrawingChart) {
    TestGame game;
    game.setup.renderDevice = kOpenGLDeviceName;
    game.start();
    game.step(2);
    const StatMonitor& chart = game.match().app().getRenderStatMonitor();
    const auto fps = std::ranges::find(chart, "fps", &StatMonitorChannel::name);
    ASSERT_NE(fps, chart.end());
    EXPECT_TRUE(fps->active);
    EXPECT_FLOAT_EQ(fps->maximum, 100.0f);
    EXPECT_GT(fps->samples[chart.frameIndex()], 0.0f);
}

}  // namespace
