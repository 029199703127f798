#include "App/Render/Display.h"
#include "Lumenor/rndTable.h"
#include "Objects/Core/Light/ShadowManager.h"
#include "Objects/Texture/Image.h"
#include "Orvask/FilePath.h"
#include "Platform/InputInterface.h"
#include "Scriptory/Scriptory.h"
#include "Ship/Ship.h"
#include "Sim/Task/Task.h"
#include "SimVis/Camera/CameraCommand.h"
#include "SimVis/Camera/CameraSettings.h"
#include "SimVis/FogManager.h"
#include "SimVis/GameRender.h"
#include "SimVis/View/DrawnPose.h"
#include "Squadron/Squadron.h"
#include "Support/FileSizeLimit.h"
#include "Support/Game/TestGame.h"
#include "UI/UIScreenManager.h"
#include "Util/Text.h"

#include <cmath>
#include <filesystem>

namespace {

class GameView : public testing::Test {
protected:
    void start(const char* device) {
        game.setup.renderDevice = device;
        game.writeData("leveldata/multiplayer/deathmatch/view.level",
                       TestGame::makeLevel("") + "\nfunction NonDetermChunk() loadBackground('duel') end");
        game.startLevel("view");
    }

    static CameraCommand& command() { return *CameraCommand::instance(); }
    static const GameCamera& camera() { return command().getCamera(); }

    TestGame game;
};

TEST_F(GameView, ShipsAreDrawnInTheirTeamsColoursAndDrawingChangesNothingInTheGame) {
    std::vector<std::uint32_t> checksums;
    for (const char* device : {static_cast<const char*>(nullptr), kOpenGLDeviceName}) {
        start(device);
        game.spawn("Kor_Destroyer", 0, {0, 0, 0});
        game.spawn("Drk_Fighter", 1, {0, 0, 1500});
        command().useCameraPoint({{0, 0, 0}, {500, 300, 300}});
        game.step(30);
        checksums.push_back(TestGame::checksum());
    }
    EXPECT_EQ(checksums[0], checksums[1]);

    game.match().app().getScriptory().RunString("ssTGA() ssSetPosterRes(2) screenshot()");
    const std::optional<Image> shot = imageReadTargaFile("screen:ss00000.tga");
    ASSERT_TRUE(shot);
    const auto& [width, height, pixels] = shot->levels.front();
    EXPECT_EQ(width, 2 * getScreenWidth());
    int teamBlue = 0;
    for (std::size_t i = 0; i < pixels.size(); i += 4)
        teamBlue += pixels[i + 2] > 110 && pixels[i + 2] > 2 * pixels[i];
    EXPECT_GT(teamBlue, 1000);
}

TEST_F(GameView, TheMouseOrbitsAndZooms) {
    start(kNullDeviceName);
    command().useCameraPoint({{0, 0, 0}, {0, 0, 2150}});
    InputInterface& input = *InputInterface::i();
    input.injectKey(Key::RightMouse, KeyEventType::Down);
    game.step();
    input.injectMouseMove({0.5f, 0.5f}, {0.25f, 0.0f});
    game.step();
    input.injectKey(Key::RightMouse, KeyEventType::Up);
    input.injectKeyPress(Key::WheelUp);
    game.step(60);
    EXPECT_NEAR(camera().getState().rotation, 60.0f, 0.1f);
    EXPECT_NEAR(camera().getDistance(), 1000.0f, 5.0f);
    EXPECT_FALSE(input.isPointerLocked());
}

// A mod's screen may claim the mouse press when it is shown: one shown while the right button drags the camera takes
// the drag's release, and the view gives the pointer back at once rather than hold it, hidden, for good.
TEST_F(GameView, AScreenThatClaimsTheDragsPressEndsTheDragAndFreesThePointer) {
    game.writeData("ui/test/claim.lua", "Claim = { size = {0, 0, 200, 200}, claimMousePress = 1 }");
    start(kNullDeviceName);
    UIScreenManager::instance()->loadScreens({{"data:ui/test/claim.lua", false, "UIScreen", "Claim"}});
    InputInterface& input = *InputInterface::i();
    input.injectKey(Key::RightMouse, KeyEventType::Down);
    game.step();
    input.injectMouseMove({0.5f, 0.5f}, {0.25f, 0.0f});
    game.step();
    ASSERT_TRUE(input.isPointerLocked()) << "the camera is dragged";

    UIScreenManager::instance()->showScreenByName("Claim", ScreenTransition::Popup);
    game.step();
    EXPECT_FALSE(input.isPointerLocked()) << "while the button is still held";
    const float rotation = camera().getState().rotation;
    input.injectMouseMove({0.5f, 0.5f}, {0.25f, 0.0f});
    game.step();
    input.injectKey(Key::RightMouse, KeyEventType::Up);
    game.step(30);
    EXPECT_FALSE(input.isPointerLocked());
    EXPECT_NEAR(camera().getState().rotation, rotation, 0.1f) << "the screen's press turns no camera";
}

TEST_F(GameView, AFlightEndsOnItsShipAndFollowsItUntilThePlayerPans) {
    start(kNullDeviceName);
    Squadron& scouts = game.spawn("Kor_Scout", 0, {5000, 0, 0}, 1);
    game.step(2);
    command().flyToSob(*scouts.getLeadShip(), 400, 0, 1);
    scouts.move({5000, 0, 20000}, false, CommandOrigin::Script);
    game.step(80);
    EXPECT_TRUE(command().isFocusedOn(scouts.getShips()));
    EXPECT_NEAR(distance(camera().getEyePosition(), scouts.getLeadShip()->getPosition()), 400, 100);

    CameraSettings::instance()->setPanKey(CameraSettings::PanLeft, true);
    game.step(5);
    EXPECT_FALSE(command().isFocusSelection());
    EXPECT_GT(command().getPannedAmount(), 0);
    command().cancelFocus();
    EXPECT_TRUE(command().isFocusedOn(scouts.getShips()));
}

/// Where the ship of team blue is drawn across the picture: the mean column of the pixels of its team colour, or -1
/// with none. The engines' trails are much brighter in red and green, and are left out.
double blueColumn(const Image& shot) {
    const auto& [width, height, pixels] = shot.levels.front();
    double sum = 0;
    int count = 0;
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        const int red = pixels[i], green = pixels[i + 1], blue = pixels[i + 2];
        if (blue >= 30 && blue > 3 * red && 2 * green < 3 * blue) {
            sum += static_cast<double>((i / 4) % width);
            ++count;
        }
    }
    return count > 0 ? sum / count : -1;
}

// Four frames to a step: each shows the ship a little farther along, between the two states that the simulation
// last took, and the picture moves in every frame, not only in those that follow a step.
TEST_F(GameView, FramesBetweenStepsShowTheShipsPartOfTheWay) {
    game.setup.renderDevice = kOpenGLDeviceName;
    // In 4:3 the engines' trails run out of the picture on the left. A wider window shows where they begin, and
    // their blue glow, growing behind the ship, would pull the measured column back.
    game.setup.commandLine = {"-w", "800", "-h", "600"};
    // Lit, but with no sky, so that the team's blue is all on the ship.
    game.writeData("leveldata/multiplayer/deathmatch/lit.level", TestGame::makeLevel("") + R"(
function NonDetermChunk()
    createAmbientLight("ambient", {0.3, 0.3, 0.3})
    createDirLight("sun", {1, -1, -1}, {1, 1, 1})
    createDirLight("fill", {-1, 1, 1}, {0.3, 0.3, 0.3})
end)");
    game.startLevel("lit");
    Squadron& destroyer = game.spawn("Kor_Destroyer", 0, {-900, 0, 0});
    destroyer.move({30000, 0, 0}, false, CommandOrigin::Script);
    ASSERT_TRUE(game.runUntil([&] { return destroyer.getLeadShip()->getVelocity().x > 100; }, 60s));
    const Ship& ship = *destroyer.getLeadShip();
    command().useCameraPoint({ship.getPosition() + vector3(200, 0, 0), ship.getPosition() + vector3(200, 600, 300)});
    game.step();

    constexpr int kFramesPerStep = 4;
    const float period = Task::setFixedFrameTime(0);
    Task::setFixedFrameTime(period / kFramesPerStep);
    game.match().headless().setFrameTime(std::chrono::microseconds(std::lround(1e6f * period / kFramesPerStep)));
    // The frame after the next step is the first to be drawn a quarter of the way.
    const int lastStep = game.match().getFrame();
    while (game.match().getFrame() == lastStep)
        ASSERT_TRUE(game.match().headless().runFrames(1));
    const int firstStep = game.match().getFrame();
    float drawnBefore = getInterpolatedPosition(ship).x;
    double columnBefore = -1;
    int between = 0;
    for (int frame = 0; frame < 3 * kFramesPerStep; ++frame) {
        ASSERT_TRUE(game.match().headless().runFrames(1));
        const float drawn = getInterpolatedPosition(ship).x;
        SCOPED_TRACE(strFormat("frame %d, step %d: drawn at %.2f, between %.2f and %.2f", frame,
                               game.match().getFrame() - firstStep, drawn, ship.getPreviousPosition().x,
                               ship.getPosition().x));
        EXPECT_GT(drawn, drawnBefore);
        EXPECT_GE(drawn, ship.getPreviousPosition().x - 0.01f);
        EXPECT_LE(drawn, ship.getPosition().x + 0.01f);
        between += drawn > ship.getPreviousPosition().x + 0.5f && drawn < ship.getPosition().x - 0.5f;
        drawnBefore = drawn;

        game.match().app().getScriptory().RunString("ssTGA() screenshot()");
        const std::optional<Image> shot = imageReadTargaFile(strFormat("screen:ss%05d.tga", frame));
        ASSERT_TRUE(shot);
        const double column = blueColumn(*shot);
        EXPECT_GT(column, columnBefore);
        columnBefore = column;
    }
    EXPECT_EQ(game.match().getFrame() - firstStep, 3);
    EXPECT_EQ(between, 3 * (kFramesPerStep - 1));
}

TEST_F(GameView, ShotsAreNumberedAfterTheLastAndTheirHeaderFitsTheirPixels) {
    start(kOpenGLDeviceName);
    game.spawn("Kor_Destroyer", 0, {0, 0, 0});
    command().useCameraPoint({{0, 0, 0}, {500, 300, 300}});
    game.step(3);
    ASSERT_TRUE(FilePath::WriteFile("screen:ss00007.tga", "old"));
    ASSERT_TRUE(FilePath::WriteFile("screen:SS00012_bw.tga", "old"));

    // A factor that does not divide the window, and one below 1.
    game.match().app().getScriptory().RunString(
        "ssTGA() ssSetMode('both') ssSetSuperSample(3) ssSetPosterRes(0) screenshot()");
    for (const char* name : {"screen:ss00013.tga", "screen:ss00013_bw.tga"}) {
        const std::optional<Image> shot = imageReadTargaFile(name);
        ASSERT_TRUE(shot) << name;
        const auto& [width, height, pixels] = shot->levels.front();
        // Nine tiles, each averaged down to a third of the window.
        EXPECT_EQ(width, 3 * (getScreenWidth() / 3)) << name;
        EXPECT_EQ(height, 3 * (getScreenHeight() / 3)) << name;
        EXPECT_EQ(pixels.size(), 4u * width * height) << name;
    }
}

// The shot of a small window fits in the file's buffer, so that a disk that takes no more refuses it only as its file
// is closed.
TEST_F(GameView, AShotThatTheDiskWillNotTakeIsToldAndLeavesNoFile) {
    game.setup.commandLine = {"-w", "32", "-h", "24"};
    start(kOpenGLDeviceName);
    game.step();
    for (const std::string format : {"jpg", "tga"}) {
        const std::string name = "screen:ss00000." + format;
        const std::string shoot = "ss" + toUpper(format) + "() screenshot()";
        {
            const FileSizeLimit full(64);
            game.match().app().getScriptory().RunString(shoot);
        }
        EXPECT_TRUE(game.reports.contains("Could not save the screenshot '" + name + "'")) << name;
        EXPECT_FALSE(FilePath::FileExists(name));
        std::string folder = "screen:";
        ASSERT_TRUE(FilePath::ConvertFromAlias(folder, StreamMode::Read));
        EXPECT_TRUE(std::filesystem::is_empty(folder)) << "no part of " << name << " under another name";

        game.match().app().getScriptory().RunString(shoot);
        EXPECT_TRUE(FilePath::FileExists(name)) << "the number of the shot that failed is the next one's";
        FilePath::RemoveFile(name);
    }
}

// A level's fog, glare, lighting mode and shadow colour end with it: the next level of the same run, which sets none
// of them, starts from what the program starts with, and shows its ship in its team's blue.
TEST_F(GameView, ALevelsFogAndLightingDoNotCarryIntoTheNextLevel) {
    game.setup.renderDevice = kOpenGLDeviceName;
    const std::string sky = "\n    loadBackground('duel')";  // which lights the ships
    game.writeData("leveldata/multiplayer/deathmatch/redfog.level", TestGame::makeLevel("") + R"(
function NonDetermChunk())" + sky + R"(
    fogSetActive(1)
    fogSetType("linear")
    fogSetStart(10)
    fogSetEnd(20)
    fogSetColour(1, 0, 0, 1)
    fogAddInterpolator("fogEnd", 600, 4000)
    setGlareIntensity(0.9)
    setUseLighting(2)
    setLevelShadowColour(0.2, 0.3, 0.4, 1)
end)");
    game.writeData("leveldata/multiplayer/deathmatch/plain.level",
                   TestGame::makeLevel("") + "\nfunction NonDetermChunk()" + sky + "\nend");
    int shots = 0;
    // The red pixels and the blue ones of a picture of a ship.
    const auto colours = [&] {
        game.spawn("Kor_Destroyer", 0, {0, 0, 0});
        command().useCameraPoint({{0, 0, 0}, {500, 300, 300}});
        game.step(3);
        game.match().app().getScriptory().RunString("ssTGA() screenshot()");
        const std::optional<Image> shot = imageReadTargaFile(strFormat("screen:ss%05d.tga", shots++));
        std::pair<int, int> counts;
        if (!shot)
            return counts;
        const auto& pixels = shot->levels.front().pixels;
        for (std::size_t i = 0; i < pixels.size(); i += 4) {
            counts.first += pixels[i] > 150 && pixels[i + 1] < 40 && pixels[i + 2] < 40;
            counts.second += pixels[i + 2] > 110 && pixels[i + 2] > 2 * pixels[i];
        }
        return counts;
    };

    game.startLevel("redfog");
    const auto [fogged, blueInFog] = colours();
    EXPECT_GT(fogged, 10000) << "the ship stands in the red fog";
    EXPECT_LT(blueInFog, 100);

    game.match().start("plain");
    FogManager& fog = FogManager::instance();
    EXPECT_FALSE(fog.isEnabled());
    EXPECT_EQ(fog.settings().type, FogType::None);
    EXPECT_EQ(fog.settings().start, 0.0f);
    EXPECT_EQ(fog.settings().end, 1.0f) << "no fog value moves on in the next level";
    EXPECT_EQ(fog.settings().density, 1.0f);
    EXPECT_EQ(fog.settings().colour, vector4(1, 1, 1, 1));
    EXPECT_EQ(GameRender::settings().glareIntensity, 0.35f);
    EXPECT_EQ(GameRender::settings().lightingMode, 0);
    EXPECT_EQ(ShadowManager::i()->getLevelShadowColour(), vector4(0, 0, 0, 1));
    const auto [red, blue] = colours();
    EXPECT_LT(red, 20);
    EXPECT_GT(blue, 1000);
}

// A saved game holds no fog or lighting of its own: its level file sets them again as it loads, after the look of
// the game left behind has been cleared, so a fogged level's save loads fogged even straight after a plain level.
TEST_F(GameView, ASavedGameLoadsWithTheFogAndLightingItsLevelSets) {
    game.writeData("leveldata/multiplayer/deathmatch/greyfog.level", TestGame::makeLevel("") + R"(
function NonDetermChunk()
    fogSetActive(1)
    fogSetType("linear")
    fogSetStart(10)
    fogSetEnd(20)
    fogSetColour(0.5, 0.5, 0.5, 1)
    setGlareIntensity(0.9)
    setUseLighting(2)
    setLevelShadowColour(0.2, 0.3, 0.4, 1)
end)");
    game.writeData("leveldata/multiplayer/deathmatch/plain.level", TestGame::makeLevel(""));
    const auto expectLevelLook = [](bool fogged) {
        FogManager& fog = FogManager::instance();
        EXPECT_EQ(fog.isEnabled(), fogged);
        EXPECT_EQ(fog.settings().type, fogged ? FogType::Linear : FogType::None);
        EXPECT_EQ(fog.settings().end, fogged ? 20.0f : 1.0f);
        EXPECT_EQ(fog.settings().colour, fogged ? vector4(0.5f, 0.5f, 0.5f, 1) : vector4(1, 1, 1, 1));
        EXPECT_EQ(GameRender::settings().glareIntensity, fogged ? 0.9f : 0.35f);
        EXPECT_EQ(GameRender::settings().lightingMode, fogged ? 2 : 0);
        EXPECT_EQ(ShadowManager::i()->getLevelShadowColour(),
                  fogged ? vector4(0.2f, 0.3f, 0.4f, 1) : vector4(0, 0, 0, 1));
    };

    game.startLevel("plain");
    game.step(3);
    game.save("plain");
    game.match().start("greyfog");
    game.step(3);
    {
        SCOPED_TRACE("the fogged level as it starts");
        expectLevelLook(true);
    }
    game.save("greyfog");
    game.load("plain");
    {
        SCOPED_TRACE("a plain level's save loaded in the fogged level");
        expectLevelLook(false);
    }
    game.load("greyfog");
    {
        SCOPED_TRACE("the fogged level's save loaded in the plain level");
        expectLevelLook(true);
    }
}

TEST_F(GameView, PanningWithoutTuningLeavesTheCameraFinite) {
    start(kNullDeviceName);
    command().useCameraPoint({{0, 0, 0}, {0, 0, 2150}});
    CameraSettings& settings = *CameraSettings::instance();
    settings.panAccelTime = 0;
    settings.panDecelTime = 0;
    settings.panAccelCurve = 0;
    for (const float ahead : {1.0f, 0.0f, -1.0f, 0.0f}) {
        command().pan(0.002f, ahead, 0);  // far above the springs' rate
        game.step();
    }
    const vector3 eye = camera().getEyePosition();
    EXPECT_TRUE(std::isfinite(eye.x) && std::isfinite(eye.y) && std::isfinite(eye.z));
    EXPECT_GT(command().getPannedAmount(), 0);
}

TEST_F(GameView, FocusingTwiceOnAGroupMakesOneEntryThatTheCameraComesBackTo) {
    start(kNullDeviceName);
    Squadron& scouts = game.spawn("Kor_Scout", 0, {3000, 0, 0}, 2);
    game.step();
    command().focusOnSelection(scouts.getShips(), false, true, false);
    command().focusOnSelection(scouts.getShips(), false, true, false);
    command().focusOnPoint({0, 0, -4000});
    EXPECT_FALSE(command().isFocusSelection());
    command().cancelFocus();
    EXPECT_TRUE(command().isFocusedOn(scouts.getShips()));
    command().cancelFocus();
    EXPECT_TRUE(command().isFocusedOn(scouts.getShips())) << "the point before them is dropped on the way back";
    EXPECT_TRUE(command().hasFocused(scouts.getLeadShip()));
}

TEST(OrbitCamera, LooksFromTheEyeThatItWasGivenAndCullsWhatIsBehindIt) {
    CameraOrbitTarget camera;
    camera.getState().setFromEyeAndTarget({10, 0, 0}, {310, 400, -200});
    camera.update();
    camera.updateFrustum();
    EXPECT_LT(distance(camera.getEyePosition(), {310, 400, -200}), 0.1f);
    EXPECT_LT(distance(camera.getPickDirection(0.5f, 0.5f), vector3(-300, -400, 200).normalized()), 1e-4f);
    EXPECT_TRUE(camera.getFrustum().containsPoint({10, 0, 0}));
    EXPECT_FALSE(camera.sphereInFrustum({610, 800, -400}, 100));
}

TEST(CameraSprings, KeepMovingAboveTheirOwnRateAndStayFiniteOnTheThreshold) {
    SpringClock clock;
    int steps = 0;
    for (int frame = 0; frame < 1000; ++frame)
        steps += clock.takeSteps(240, 0.001f);
    EXPECT_NEAR(steps, 240, 1);

    float value = 0.25f;
    float velocity = 0;
    smoothLogStep(value, velocity, 0, 0.25f, 0.02f, 2);
    EXPECT_EQ(value, 0.25f);
}

}  // namespace
