// What a cinematic changes in the game's view while it plays, and gives back at its end.
#include "App/Subtitle/SubtitleManager.h"
#include "Assets/Formats/ModelData.h"
#include "CinematicFixture.h"
#include "Lumenor/rndTable.h"
#include "Menus/MenuSupport.h"
#include "NIS/Motion/MotionNode.h"
#include "NIS/NIS.h"
#include "NIS/NISManager.h"
#include "NIS/NISView.h"
#include "Platform/InputInterface.h"
#include "Sim/GameEvents.h"
#include "Sim/ViewEvents.h"
#include "SimVis/Camera/CameraCommand.h"
#include "SimVis/Engines/ShipEngineTrails.h"
#include "SimVis/FogOfWarVis.h"
#include "SimVis/NavLightManager.h"
#include "SimVis/NavLightSet.h"
#include "SimVis/View/Viewer.h"
#include "Sob/Sob.h"
#include "Sound/Engine/SoundEngine.h"
#include "Sound/SoundManager.h"
#include "Support/Game/EventLog.h"
#include "UI/UIScreenManager.h"

#include <chrono>
#include <thread>

namespace {

class CinematicView : public testing::Test {
protected:
    void start(const std::string& script) {
        game.setup.renderDevice = kNullDeviceName;  // one that draws, so that the view keeps its engines and lights
        writeCinematic(game, "nis/flyby", flyBy(), script);
        game.start(R"(createSOBGroup("Escort"))");
        MenuSupport::loadGameScreens();  // as a game started from the menus has them
        manager = NISManager::instance();
        ASSERT_NE(manager->load("nis/flyby"), nullptr);
    }

    /// A game with the 30 s cinematic "nis/long" loaded and not yet played, for a look round with the camera.
    void startWithLongCinematic() {
        game.setup.renderDevice = kNullDeviceName;
        writeCinematic(game, "nis/long", flyBy(30.0f), "");
        game.start();
        manager = NISManager::instance();
        ASSERT_NE(manager->load("nis/long"), nullptr);
    }

    Sob* frigate() { return manager->find("nis/flyby")->findFollower("Frigate")->getSob(); }
    static bool taskbarShown() {
        return UIScreenManager::instance()->topScreen() && UIScreenManager::instance()->isScreenActive("NewTaskbar");
    }

    TestGame game;
    NISManager* manager = nullptr;
};

TEST_F(CinematicView, ItsLightsAndEnginesLeadWhileItPlaysAndTheViewsOwnSettingsComeBack) {
    start("at 0\n"
          "wideScreenIn(0)\n"
          "navlightSpeed(0.25)\n"
          "with Frigate {\n"
          "    navlightPower(0.3)\n"
          "    setEnginePower(0.6)\n"
          "    remainAtEnd(\"Escort\")\n"
          "}\n"
          "at 3\n"
          "wideScreenOut(0.5)\n");
    FogOfWarVis::setEnabled(true);
    NavLightManager::setTimeScale(1.0f);
    ASSERT_TRUE(taskbarShown());

    manager->playByName("nis/flyby", {}, matrix3::identity());
    game.step(2);
    EXPECT_FALSE(taskbarShown()) << "the game's screens hide";
    EXPECT_FALSE(FogOfWarVis::isEnabled()) << "the map shows as the player sees it";
    EXPECT_FLOAT_EQ(NavLightManager::getTimeScale(), 0.25f);
    ASSERT_NE(frigate(), nullptr);
    const NavLightSet* lights = Viewer::instance()->getNavLights(*frigate());
    ASSERT_NE(lights, nullptr);
    EXPECT_FLOAT_EQ(lights->getPower(), 0.3f);
    const ShipEngineTrails* engines = Viewer::instance()->getEngineTrails(*frigate());
    ASSERT_NE(engines, nullptr);
    EXPECT_FALSE(engines->isAutomatic()) << "the cinematic flies the ship, and its engines glow as it says";

    const SobID kept = frigate()->getSobID();
    ASSERT_TRUE(game.runUntil([&] { return !manager->hasPlaying(); }, 10s));
    EXPECT_TRUE(taskbarShown()) << "\"wideScreenOut\" gives the screens back";
    EXPECT_TRUE(FogOfWarVis::isEnabled());
    EXPECT_FLOAT_EQ(NavLightManager::getTimeScale(), 1.0f);
    ASSERT_NE(kept.getLiving(), nullptr);
    EXPECT_TRUE(Viewer::instance()->getEngineTrails(*kept.getLiving())->isAutomatic())
        << "the ship that stays is the game's again";
}

TEST_F(CinematicView, ACinematicEndedWithItsScreensKeptLeavesThemHidden) {
    start("at 0\nwideScreenIn(0)\nat 1\nnisOut(0)\n");
    ASSERT_TRUE(taskbarShown());
    manager->playByName("nis/flyby", {}, matrix3::identity());
    ASSERT_TRUE(game.runUntil([&] { return !manager->hasPlaying(); }, 10s));
    EXPECT_FALSE(taskbarShown());
}

// The cinematics' debug function "NISDebug_CameraRelease": their maker looks round with the game camera.
TEST_F(CinematicView, AReleasedCameraIsThePlayersToSteerUntilTheCinematicTakesItBack) {
    startWithLongCinematic();
    CameraCommand& command = *CameraCommand::instance();
    const auto zooms = [&] {
        const float before = command.getCamera().getDistance();
        InputInterface::i()->injectKeyPress(Key::WheelUp);
        game.step(10);
        return command.getCamera().getDistance() < before - 10.0f;
    };
    ASSERT_TRUE(zooms()) << "the player's camera, before the cinematic";
    manager->playByName("nis/long", {}, matrix3::identity());
    game.step(2);
    ASSERT_TRUE(manager->hasPlaying());
    EXPECT_FALSE(zooms());
    manager->setCameraReleased(true);
    EXPECT_TRUE(zooms());
    manager->setCameraReleased(false);
    EXPECT_FALSE(zooms());
    EXPECT_TRUE(manager->hasPlaying());
}

// The release is for a cinematic's camera: outside one, switching it either way leaves the player's camera as it is.
TEST_F(CinematicView, TheCameraReleaseOutsideACinematicLeavesThePlayersCameraAlone) {
    game.setup.renderDevice = kNullDeviceName;
    game.start();
    manager = NISManager::instance();
    CameraCommand& command = *CameraCommand::instance();
    game.step(2);
    const CameraState before = command.getCurrentCamera();
    const float fieldOfView = command.getCamera().getFieldOfView();
    for (const bool on : {true, false}) {
        manager->setCameraReleased(on);
        EXPECT_EQ(command.getCurrentCamera().distance, before.distance) << on;
        EXPECT_EQ(command.getCurrentCamera().target, before.target) << on;
        EXPECT_EQ(command.getCamera().getFieldOfView(), fieldOfView) << on;
    }
    InputInterface::i()->injectKeyPress(Key::WheelUp);
    game.step(10);
    EXPECT_LT(command.getCamera().getDistance(), before.distance - 10.0f) << "the player still steers";
}

// Taken back and given again, the camera comes back round the player's last look, not the game's view of before.
TEST_F(CinematicView, AReleasedCameraGivenAgainKeepsWhereThePlayerLeftIt) {
    startWithLongCinematic();
    CameraCommand& command = *CameraCommand::instance();
    const CameraState before = command.getCurrentCamera();
    manager->playByName("nis/long", {}, matrix3::identity());
    game.step(2);
    manager->setCameraReleased(true);
    for (int turn = 0; turn < 3; ++turn) {
        InputInterface::i()->injectKeyPress(Key::WheelUp);
        game.step(10);
    }
    const CameraState left = command.getCurrentCamera();
    ASSERT_LT(left.distance, before.distance - 10.0f);
    manager->setCameraReleased(false);
    game.step(10);
    manager->setCameraReleased(true);
    EXPECT_FLOAT_EQ(command.getCurrentCamera().distance, left.distance);
    EXPECT_FLOAT_EQ(command.getCurrentCamera().rotation, left.rotation);
    EXPECT_FLOAT_EQ(command.getCurrentCamera().declination, left.declination);
}

// The player's camera comes back round the orbit it had as the cinematic began, whatever the game did to it while
// the cinematic held the view (as a game's first look at its fleet does while its opening plays), and whether the
// cinematic ran to its end or was skipped.
TEST_F(CinematicView, AtItsEndThePlayersCameraHasTheAnglesAndDistanceItHadBefore) {
    start("at 0\nwideScreenIn(0)\nat 3\nwideScreenOut(0)\n");
    CameraCommand& command = *CameraCommand::instance();
    for (const bool skipped : {false, true}) {
        CameraState& goal = command.getCurrentCamera();
        goal.rotation = 40.0f;
        goal.declination = 25.0f;
        goal.setDistance(6000.0f);
        game.step(2);
        const vector3 target = goal.target;
        manager->playByName("nis/flyby", {}, matrix3::identity());
        game.step(2);
        ASSERT_TRUE(manager->hasPlaying());
        CameraState& during = command.getCurrentCamera();
        during.rotation = 0.0f;
        during.declination = 0.0f;
        during.setDistance(24000.0f);
        if (skipped)
            ASSERT_TRUE(manager->skipNow());
        ASSERT_TRUE(game.runUntil([&] { return !manager->hasPlaying(); }, 10s)) << skipped;
        const CameraState& after = command.getCurrentCamera();
        EXPECT_FLOAT_EQ(after.rotation, 40.0f) << skipped;
        EXPECT_FLOAT_EQ(after.declination, 25.0f) << skipped;
        EXPECT_FLOAT_EQ(after.distance, 6000.0f) << skipped;
        EXPECT_EQ(after.target, target) << skipped;
        game.step(300);
        const CameraState& drawn = command.getCamera().getState();
        EXPECT_NEAR(drawn.declination, 25.0f, 0.5f) << "the camera glides back to it, " << skipped;
        EXPECT_NEAR(drawn.distance, 6000.0f, 60.0f) << skipped;
    }
}

// A line that cuts the one speaking short, in one frame: the speech stops, and the next line is given.
TEST_F(CinematicView, ALineGivenRightAfterTheSpeechStopsIsTheOneThatShows) {
    start("at 0\nspeechSetDir(\"m01\")\nspeechEvent(\"$4201\", 3)\n");
    manager->playByName("nis/flyby", {}, matrix3::identity());
    game.step(2);
    const Subtitle_Region& line = SubtitleManager::i()->getRegion(6);
    ASSERT_FALSE(line.lines.empty());
    manager->view()->stopSpeech();
    manager->view()->speak("data:sound/speech/nis/m01/", "$4202", 3.0f);
    game.step(2);
    ASSERT_FALSE(line.lines.empty()) << "the new line is not taken for the one stopped";
    EXPECT_EQ(line.text, u"Flagship, reserve wing in position. Frigate Hollen stands with you.");
    EXPECT_GT(line.lines.front().elapsed, 0.0f);
}

// The cinematic's line is heard to its end, while the game's own speech keeps quiet: a line that spoke as the
// cinematic began stops, and none of the game's starts until the cinematic is over.
TEST_F(CinematicView, ItsLineIsHeardToItsEndWhileTheGamesOwnSpeechKeepsQuiet) {
    using namespace std::chrono_literals;
    start("at 0\nspeechSetDir(\"m01\")\nspeechEvent(\"$4201\", 3)\n");
    SoundManager& sound = *SoundManager::instance();
    ASSERT_NE(sound.engine(), nullptr);
    sound.setSpeechSubtitlePath("data:sound/speech/nis/m01");
    const SoundChannel before = sound.playSpeech("4202");
    ASSERT_NE(before, kNoSoundChannel);

    manager->playByName("nis/flyby", {}, matrix3::identity());
    game.step();
    const std::string line = "Reserve wing, this is the flagship. Take station on our flank and keep your guns cold "
                             "until the raiders show.";
    ASSERT_EQ(sound.getSubtitle(), line) << "the cinematic's line is not the one speaking";
    EXPECT_EQ(sound.playSpeech("4202"), kNoSoundChannel) << "the game's speech speaks during the cinematic";

    const auto started = std::chrono::steady_clock::now();
    float length = 0.0f;
    for (SoundChannel channel : sound.engine()->channelsOf(SoundKind::Speech))
        length = std::max(length, sound.soundLength(channel));
    ASSERT_GT(length, 0.5f);
    const auto nearItsEnd = started + std::chrono::duration<float>(length - 0.3f);
    // The game goes on at about the pace of the sound, so that the cinematic outlasts its line.
    for (int frame = 0; std::chrono::steady_clock::now() < nearItsEnd; ++frame) {
        ASSERT_TRUE(manager->hasPlaying());
        if (frame % 4 == 0)
            game.step();
        sound.update();
        ASSERT_EQ(sound.getSubtitle(), line) << "cut off before its end";
        for (SoundChannel channel : sound.engine()->channelsOf(SoundKind::Speech))
            ASSERT_GT(sound.engine()->gain(channel), 0.0f) << "speaks unheard";
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_FALSE(sound.isChannelPlaying(before)) << "the game's line speaks on";

    EXPECT_TRUE(manager->stop());
    ASSERT_FALSE(manager->hasPlaying());
    EXPECT_TRUE(sound.isSpeechEnabled());
    EXPECT_NE(sound.playSpeech("4202"), kNoSoundChannel) << "the game's speech stays quiet after the cinematic";
}

// The game's speech on or off before the cinematic.
class CinematicLastLine : public CinematicView, public testing::WithParamInterface<bool> {};

// The end of a cinematic gives the speech switch back as it was and leaves a last line that outlasts it speaking
// with its subtitle, whether the game's speech was on or off before it.
TEST_P(CinematicLastLine, OutlastsTheCinematicsEnd) {
    const bool speechBefore = GetParam();
    start("at 0\nspeechSetDir(\"m01\")\nspeechEvent(\"$4202\", 3)\n");
    SoundManager& sound = *SoundManager::instance();
    ASSERT_NE(sound.engine(), nullptr);
    sound.setSpeechEnabled(speechBefore);
    manager->playByName("nis/flyby", {}, matrix3::identity());
    game.step();
    const std::string line = "Flagship, reserve wing in position. Frigate Hollen stands with you.";
    ASSERT_EQ(sound.getSubtitle(), line);
    const std::vector<SoundChannel> speaking = sound.engine()->channelsOf(SoundKind::Speech);
    ASSERT_EQ(speaking.size(), 1u);

    EXPECT_TRUE(manager->stop());
    game.step(2);
    sound.update();
    EXPECT_EQ(sound.isSpeechEnabled(), speechBefore);
    EXPECT_FALSE(sound.engine()->isStopping(speaking.front())) << "the end cuts the line short";
    EXPECT_EQ(sound.getSubtitle(), line);
    EXPECT_GT(sound.engine()->gain(speaking.front()), 0.0f);
    EXPECT_FALSE(SubtitleManager::i()->isRegionIdle(6)) << "its subtitle goes before it";
}

INSTANTIATE_TEST_SUITE_P(CinematicView, CinematicLastLine, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& speech) {
                             return speech.param ? "GameSpeechOn" : "GameSpeechOff";
                         });

/// A ship type "Probe" whose model has the animation "Glow", which plays the cue "glow".
void writeProbe(TestGame& game) {
    Assets::TriangleGroup plate;
    for (const vector3& corner : {vector3{-9, -5, -9}, vector3{0, -5, 9}, vector3{9, -5, -9}})
        plate.indices.push_back(plate.addVertex({.position = corner}));
    const Assets::ModelData model{.mesh = {.materials = {{"default"}}, .subMeshes = {{"Hull", "Root", {{plate}}}}},
                                  .joints = {{"Root"}},
                                  .bounds = {{-9, -6, -9}, {9, -4, 9}},
                                  .collision = {{"Root", {{-9, -6, -9}, {9, -4, 9}}, plate}}};
    const std::vector<std::uint8_t> bytes = Assets::writeModel(model);
    game.writeData("ship/probe/probe.vkm", std::string(bytes.begin(), bytes.end()));
    game.writeData("ship/probe/probe.events", R"(effects = {
        animations = {{name = "Glow", length = 5}},
        events = {{{"anim", "Glow"}, {"gameEv", "glow"}}},
    })");
    game.writeData("ship/probe/probe.ship", R"(
        dofilepath("data:scripts/shipbasics.lua")
        local ship = StartShipConfig()
        setModel(ship, 150)
        frigateClass(ship)
        setHull(ship, 9000, 900, 400)
        setFlight(ship, 160, 28, 4))");
}

TEST_F(CinematicView, AnEventStartsTheNamedAnimationOfTheShipsModel) {
    writeProbe(game);
    Assets::CinematicData data = flyBy();
    data.followers[0].definition = "Probe";
    game.setup.renderDevice = kNullDeviceName;
    writeCinematic(game, "nis/probe", data, "at 1\nwith Frigate {\n    startEffectEvent(\"Glow\")\n}\n");
    game.start();
    NISManager* cinematics = NISManager::instance();
    ASSERT_NE(cinematics->load("nis/probe"), nullptr);
    EventLog heard(&NDGameEvent_RenderModel::text);  // the cues that the models' animations play
    cinematics->playByName("nis/probe", {}, matrix3::identity());
    ASSERT_TRUE(game.run(0.5s));
    EXPECT_TRUE(heard.values.empty());
    ASSERT_TRUE(game.run(1s));
    EXPECT_EQ(heard.values, std::vector<std::string>{"glow"});
}

}  // namespace
