/*
 * Runs small matches and checks what the debug displays show. The drawing tests take screenshots
 * through the script console and count pixels of the overlay's colours, comparing shots with a
 * switch on and off, because the scene itself may contain such colours. The flags live in
 * GameRender::settings(), outside any one match, so each test switches off what it switched on.
 * The last two tests read the unit cap lines and the frame rate chart directly, without a picture.
 */
#include "Lumenor/rndTable.h"
#include "MainUI/MainUI.h"
#include "Objects/Texture/Image.h"
#include "Rules/Subsystems/SubSystem.h"
#include "Scriptory/Scriptory.h"
#include "Ship/Ship.h"
#include "SimVis/Camera/CameraCommand.h"
#include "SimVis/DebugDraw.h"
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
    // Pixels take four bytes each, and the fourth is not looked at. Requiring the other two
    // channels to be under 40 keeps white, grey and mixed colours out: (255, 30, 0) counts, (255,
    // 120, 0) does not.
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
    // The engine subsystem may not exist yet at first, so the null test comes before its state is
    // read. The shots wait until it is active, for at most 20 seconds.
    ASSERT_TRUE(game.runUntil(
        [&] {
            const SubSystem* engine = carrier.getSubSystemAtHardPoint("Engine");
            return engine && engine->getState() == SubSystem::State::Active;
        },
        20s));
    CameraCommand::instance()->useCameraPoint({{0, 0, 0}, {500, 400, 700}});
    GameRender::settings().showShipDebug = true;
    int shots = 0;
    // Three steps let a changed flag or selection reach the screen before the capture. The counter
    // follows the numbering of the screenshot files from ss00000, so it must rise once per shot,
    // even when reading fails and -1 is returned.
    const auto shoot = [&] {
        game.step(3);
        game.match().app().getScriptory().RunString("ssTGA() screenshot()");
        const std::optional<Image> shot = imageReadTargaFile(strFormat("screen:ss%05d.tga", shots++));
        return shot ? axisPixels(*shot) : -1;
    };

    // The first shot has the switch on but nothing selected, so whatever the second one gains
    // comes from the selection. The third keeps the selection and turns only the switch off.
    const int unselected = shoot();
    MainUI::instance()->selection().select(&carrier);
    const int selected = shoot();
    GameRender::settings().showShipDebug = false;
    const int switchedOff = shoot();
    GameRender::settings().showShipDebug = true;
    MainUI::instance()->selection().select(Selection());

    // A negative baseline means that the picture could not be read. The margins absorb small
    // changes between frames: from a baseline of 100, the selected ship needs at least 151 pixels
    // and the switched-off view at most 119.
    ASSERT_GE(unselected, 0);
    EXPECT_GT(selected, unselected + 50);
    EXPECT_LT(switchedOff, unselected + 20);
    GameRender::settings().showShipDebug = false;
}

/// Pixels within a tolerance of the colour, which is 0 to 1 in each channel.
int pixelsNear(const Image& shot, const vector4& colour) {
    int found = 0;
    // Channels run to 255, so a wanted 0.5 becomes 127.5 and accepts 68 to 187. The colour's
    // fourth component plays no part.
    const auto near = [](int channel, float wanted) { return std::abs(channel - wanted * 255.0f) < 60.0f; };
    for (std::size_t i = 0; i + 2 < shot.pixels().size(); i += 4)
        found += near(shot.pixels()[i], colour.x) && near(shot.pixels()[i + 1], colour.y) &&
                 near(shot.pixels()[i + 2], colour.z);
    return found;
}

// A scout flies off, a collector works an asteroid and a frigate fights an enemy: each switch shows its own marks over
// the game, and nothing of them while it is off.
TEST(DebugOverlays, TheMoveResourceAndWeaponSwitchesDrawTheirMarksOnlyWhileOn) {
    TestGame game;
    game.setup.renderDevice = kOpenGLDeviceName;
    game.start(R"(addAsteroid("Asteroid_2", {-1500, 0, 0}, 100, 0, 0, 0, 0))");
    game.spawn("Kor_Carrier", 0, {0, 0, -2500});
    game.spawn("Kor_Collector", 0, {-600, 0, 0}).resource({}, CommandOrigin::Script);
    game.spawn("Kor_Scout", 0, {0, 0, 0}).move({3000, 0, 0}, false, CommandOrigin::Script);
    // The enemy has to be spawned before the frigate, whose attack order takes the enemy's ships.
    Squadron& enemy = game.spawn("Drk_Collector", 1, {400, 0, 900});
    game.spawn("Kor_AssaultFrigate", 0, {400, 0, 0}).attack(enemy.getShips(), CommandOrigin::Script);
    // Gives the orders time to get under way, since the marks belong to ships that are moving,
    // harvesting and fighting.
    game.run(3s);
    CameraCommand::instance()->useCameraPoint({{0, 0, 0}, {0, 3500, 1200}});

    int shots = 0;
    const auto shoot = [&](const vector4& colour) {
        game.step(3);
        game.match().app().getScriptory().RunString("ssTGA() screenshot()");
        const std::optional<Image> shot = imageReadTargaFile(strFormat("screen:ss%05d.tga", shots++));
        return shot ? pixelsNear(*shot, colour) : -1;
    };
    // A pointer to the flag's member lets one loop set each switch in turn and pair it with the
    // colour that it draws in.
    struct Switch {
        bool GameRender::Settings::*flag;
        vector4 colour;
    };
    for (const Switch& each : {Switch{&GameRender::Settings::showPathTolerance, DebugDraw::kToleranceColour},
                               Switch{&GameRender::Settings::showResourceDebug, DebugDraw::kHarvestColour},
                               Switch{&GameRender::Settings::showWeaponDebug, DebugDraw::kWeaponTargetColour}}) {
        // The match goes on between shots, so every switch gets its own baseline just before it is
        // turned on. Three shots for each of three switches use the files ss00000 to ss00008.
        const int off = shoot(each.colour);
        GameRender::settings().*each.flag = true;
        const int on = shoot(each.colour);
        GameRender::settings().*each.flag = false;
        const int offAgain = shoot(each.colour);
        ASSERT_GE(off, 0);
        EXPECT_GT(on, off + 50) << each.colour.x << " " << each.colour.y << " " << each.colour.z;
        EXPECT_LT(offAgain, off + 20);
    }
}

// Each player, then its families as count/cap, with "-" for a family that has no cap.
TEST(DebugOverlays, TheUnitCapsListEachPlayersSquadronsAgainstItsCaps) {
    TestGame game;
    game.start();
    game.spawn("Kor_Fighter", 0, {});
    game.spawn("Kor_Fighter", 0, {500, 0, 0});
    const std::vector<std::string> lines = DebugDraw::unitCapsLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_TRUE(lines[0].starts_with("0 ")) << lines[0];
    std::string all;
    // Every line ends in a newline, so "\n1 " below can match only where a line begins. In the
    // other pattern, the space before 2 keeps a count such as 12 from matching, and the class
    // after the slash accepts a number or the "-" of a family without a cap.
    for (const std::string& line : lines)
        all += line + "\n";
    EXPECT_THAT(all, testing::ContainsRegex(" 2/[0-9-]+"));
    EXPECT_THAT(all, testing::HasSubstr("\n1 ")) << "the second player";
}

TEST(DebugOverlays, EachDrawnFrameGivesItsRateToTheApplicationsDrawingChart) {
    TestGame game;
    game.setup.renderDevice = kOpenGLDeviceName;
    game.start();
    game.step(2);
    const StatMonitor& chart = game.match().app().getRenderStatMonitor();
    // The channel is looked up by its name rather than by position, and the end check must come
    // before it is used. Its sample is read at the chart's current frame index, where two steps
    // must already have left a rate above zero.
    const auto fps = std::ranges::find(chart, "fps", &StatMonitorChannel::name);
    ASSERT_NE(fps, chart.end());
    EXPECT_TRUE(fps->active);
    EXPECT_FLOAT_EQ(fps->maximum, 100.0f);
    EXPECT_GT(fps->samples[chart.frameIndex()], 0.0f);
}

}  // namespace
