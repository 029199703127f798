/*
 * Checks the drawing of billboards, hyperspace rifts, lens flares, dust clouds and skies. Some
 * cases call the drawing code directly with hand-made input, while the others run a TestGame, step
 * it, and then read back a screenshot, a view's state or a cloud's spin. Where a game is used, the
 * device and level data are set before it starts, and objects are spawned and the camera placed
 * before the steps that draw them. Drawing moves visual state on, such as glow and spin, so the
 * number of steps before a reading matters, yet it must leave the simulation's checksum as it was.
 */
#include "Debug/ReportCapture.h"
#include "Objects/Core/Light/LensFlareManager.h"
#include "Objects/Texture/Image.h"
#include "Rules/Players/Player.h"
#include "Rules/Players/ResourceUnits.h"
#include "Scriptory/Scriptory.h"
#include "Ship/Ship.h"
#include "Sim/Tuning/ITweak.h"
#include "Sim/Universe.h"
#include "SimVis/Camera/Camera.h"
#include "SimVis/Camera/CameraCommand.h"
#include "SimVis/Graphics/Background.h"
#include "SimVis/Graphics/BillboardRender.h"
#include "SimVis/Graphics/LensFlareCollision.h"
#include "SimVis/Graphics/SobRenderPasses.h"
#include "SimVis/ShipVis.h"
#include "SimVis/View/SobViewState.h"
#include "Sob/Environment/Cloud.h"
#include "Sob/Environment/DustCloud.h"
#include "Sob/Environment/Nebula.h"
#include "Squadron/Squadron.h"
#include "Support/BuildPaths.h"
#include "Support/Game/TestGame.h"
#include "Support/Game/TestView.h"
#include "Support/MathMatchers.h"
#include "Support/Render/RenderTest.h"
#include "Util/Text.h"

#include <fstream>

namespace {

using testing::ElementsAre;

TEST(Billboards, TheFarthestComeFirstAndThoseAsFarKeepTheirOrder) {
    TestGame game;
    game.start();
    std::vector<Sob*> clouds;
    for (const float away : {100.0f, 500.0f, 100.0f, 900.0f}) {
        clouds.push_back(Cloud::spawn("Cloud_1", {}, {1, 1, 1, 1}, 0, 1000));
        // All four clouds are spawned with the same arguments, so only the distance written here
        // can decide their order.
        viewOf(*clouds.back()).distanceToCamera = away;
    }
    // The 900 comes first, then the 500, then the two at 100 in the order they were spawned. A
    // sort that is not stable could swap those two.
    EXPECT_THAT(farthestFirst(clouds), ElementsAre(clouds[3], clouds[1], clouds[0], clouds[2]));
}

TEST(Billboards, FaceTheCameraAndCircleTheirPlaceWhenTheyWobble) {
    Camera camera;
    // A view matrix takes the world into the camera's space, so the camera's pose, turned by 0.7
    // radians and moved to x = 100, is inverted.
    camera.setSuppliedView(matrix4::fromMatrix3(matrix3::rotationY(0.7f), {100, 0, 0}).inverted());
    camera.setUseSuppliedView(true);
    camera.update();
    const BillboardRender::Look look{.position = {10, 20, 30}, .scale = 4.0f, .nlips = 1.0f, .renderTime = 3.0f};

    BillboardRender still;
    const matrix4 facing = still.advance(camera, look);
    EXPECT_THAT(facing.forward().normalized(), IsNear(-camera.getForward(), 1e-5f));
    // The scale of 4 comes out as an axis of length 8, which is why the direction is normalized
    // before it is compared above.
    EXPECT_NEAR(facing.forward().length(), 8.0f, 1e-4f);
    EXPECT_THAT(facing.translation(), IsNear(look.position, 1e-5f));

    BillboardRender wobbling(2.0f, 10.0f);
    for (const float time : {0.0f, 1.0f, 2.5f}) {
        BillboardRender::Look later = look;
        later.renderTime = time;
        const vector3 offset = wobbling.advance(camera, later).translation() - look.position;
        EXPECT_NEAR(offset.length(), 10.0f, 1e-4f);
        // The circle lies in the world's x-y plane, even though this camera is turned about y and
        // the billboard faces it.
        EXPECT_EQ(offset.z, 0.0f);
    }
}

/// How many pixels glow in the rift's violet: more blue than green by far, and more red than green, unlike the sky's
/// blues and the team's.
int violetPixels(TestGame& game, int& shots) {
    // The caller's count has to match the number that the game gives the file, so it starts at 0
    // with each new game and goes up once per shot.
    game.match().app().getScriptory().RunString("ssTGA() screenshot()");
    const Image image = imageReadTargaFile(strFormat("screen:ss%05d.tga", shots++)).value();
    int violet = 0;
    for (std::size_t i = 0; i + 2 < image.pixels().size(); i += 4) {
        const int red = image.pixels()[i], green = image.pixels()[i + 1], blue = image.pixels()[i + 2];
        // A pixel of red 120, green 60 and blue 200 counts. With red and green swapped it does
        // not, as red is then below green.
        violet += blue >= 150 && blue > green + 40 && red > green;
    }
    return violet;
}

TEST(Jumping, AShipGoesThroughAGlowingRiftAndDrawingItChangesNothing) {
    std::vector<std::uint32_t> checksums;
    // The cast gives both entries the same type, without which the list's type could not be
    // deduced.
    for (const char* device : {static_cast<const char*>(nullptr), kOpenGLDeviceName}) {
        TestGame game;
        game.setup.renderDevice = device;
        game.setup.commandLine = {"-w", "640", "-h", "480"};
        game.writeData("leveldata/multiplayer/deathmatch/view.level",
                       TestGame::makeLevel("") + "\nfunction NonDetermChunk() loadBackground('duel') end");
        game.startLevel("view");
        Squadron& frigate = game.spawn("Kor_AssaultFrigate", 0);
        game.player(0).setResourceUnitsRaw(100000 * kOneRU);
        CameraCommand::instance()->useCameraPoint({{0, 0, 0}, {260, 90, 120}});
        game.step(5);
        int shots = 0;
        // The sky may hold some violet of its own, so the rift is measured against this count.
        const int before = device ? violetPixels(game, shots) : 0;

        frigate.hyperspace({0, 0, 30000}, vector3::unitX(), vector3::unitY(), CommandOrigin::Player);
        game.step(30);
        // Taken before the part that only the drawn run goes through, so that both runs have made
        // the same 5 and 30 steps.
        checksums.push_back(TestGame::checksum());
        if (!device)
            continue;  // nothing is drawn, and so no effect plays
        const ShipVis& visual = *static_cast<const ShipVis*>(frigate.getFirstShip()->getSobVis());
        EXPECT_TRUE(visual.hasHyperspaceWindow());

        const int during = violetPixels(game, shots);
        EXPECT_GT(during, before + 500) << "the rift's torn rim glows about the ship";
        EXPECT_TRUE(game.runUntil([&] { return frigate.isInHyperspace(); }, std::chrono::seconds(20)));
        EXPECT_FALSE(visual.hasHyperspaceWindow());
    }
    EXPECT_EQ(checksums[0], checksums[1]);
}

TEST(Flares, AreHiddenByAHullThatLiesOnTheLineOfSight) {
    TestGame game;
    game.setup.renderDevice = kOpenGLDeviceName;
    game.start();
    game.spawn("Kor_Carrier", 0);
    // The camera looks at the origin from 1500 away, which puts the hull at the middle of the
    // screen, (0.5, 0.5).
    CameraCommand::instance()->useCameraPoint({{0, 0, 0}, {0, 0, -1500}});
    game.step(5);
    const Camera& camera = CameraCommand::instance()->getCamera();
    const LensFlareCollision collision;
    EXPECT_TRUE(collision.isOccluded(&camera, {0.5f, 0.5f}));
    EXPECT_FALSE(collision.isOccluded(&camera, {0.02f, 0.95f})) << "beside the hull";
    // A test against the bounding sphere alone would call this point hidden.
    EXPECT_FALSE(collision.isOccluded(&camera, {0.5f, 0.98f})) << "within its sphere but above it";
}

/// The share of the lightning's full glow that the cloud shows.
float glowOf(const DustCloud& cloud) {
    return cloud.getEmissiveColour().w / ITweak::i()->dustCloud.chargedEmissiveColour.w;
}

TEST(DustClouds, GlowFullyWhenLightningStrikesAndFadeAsTheyAreDrawnUnlessTheGameIsPaused) {
    TestGame game;
    game.setup.renderDevice = kOpenGLDeviceName;
    game.start();
    DustCloud& cloud = *DustCloud::spawn("dust", "DustCloud_1", {}, {}, {1, 1, 1, 1}, 0, 500);
    lookAtTheOrigin(3000);
    cloud.setCharge(10, true);
    game.step();
    const float struck = glowOf(cloud);
    // An assertion that stops the test, since the comparisons below mean nothing for a cloud that
    // never lit up.
    ASSERT_GE(struck, 0.8f) << "lit, then drawn once";

    game.universe().setPaused(true);
    game.step(20);
    EXPECT_EQ(glowOf(cloud), struck) << "a paused game's frames take no time";
    game.universe().setPaused(false);

    const float falloff = ITweak::i()->dustCloud.chargedEmissiveFalloffTime;
    game.run(std::chrono::duration<float>(falloff * 0.5f));
    EXPECT_NEAR(glowOf(cloud), 0.5f, 0.2f) << "half the fall-off time";
    // Together the two runs last 1.2 fall-off times, so a glow that was not held at zero would end
    // below it.
    game.run(std::chrono::duration<float>(falloff * 0.7f));
    EXPECT_EQ(glowOf(cloud), 0.0f) << "and no less than none";
}

/// The one object of the kind in the universe, awake or asleep: a load makes new ones.
template <class Kind>
Kind& onlyOne(Universe& universe, SobType type) {
    std::vector<Sob*> found;
    // The object may be in either list, so both are gathered before counting.
    for (const Selection* list : {&universe.getAwakeTypeList(type), &universe.getSleepingTypeList(type)})
        found.insert(found.end(), list->begin(), list->end());
    EXPECT_EQ(found.size(), 1u);
    // The count above does not end the test when it fails, so at() is what stops an empty list
    // from being read. The cast is unchecked: Kind must be the class that belongs to the type.
    return *static_cast<Kind*>(found.at(0));
}

TEST(Billboards, TurnOnFromTheRollSpinAndPhaseThatTheyHadWhenTheGameWasSaved) {
    TestGame game;
    game.setup.renderDevice = kOpenGLDeviceName;
    game.start();
    // Read before anything is drawn, so this is the spin as spawned.
    const CloudSpin nebulaStart = Nebula::spawn("mist", "Nebula_1", {-300, 0, 0}, {1, 1, 1, 1}, 40, 600)->getSpin();
    const CloudSpin cloudStart =
        DustCloud::spawn("dust", "DustCloud_1", {300, 0, 0}, {}, {1, 1, 1, 1}, 70, 500)->getSpin();
    EXPECT_NEAR(nebulaStart.rotation - nebulaStart.angle, -degToRad(40.0f), 1e-6f)
        << "the level's roll, from a random start";
    lookAtTheOrigin(3000);
    game.step(20);

    // Copied by value, because the load below replaces the objects.
    const CloudSpin nebula = onlyOne<Nebula>(game.universe(), SobType::Nebula).getSpin();
    const CloudSpin cloud = onlyOne<DustCloud>(game.universe(), SobType::DustCloud).getSpin();
    // Without this change, a load that merely went back to the spawned rotation would pass the
    // comparison below.
    EXPECT_NE(nebula.rotation, nebulaStart.rotation) << "turned as it was drawn";
    EXPECT_NE(cloud.rotation, cloudStart.rotation) << "turned as it was drawn";

    game.saveAndLoad();
    for (const auto& [kept, loaded] :
         {std::pair{nebula, onlyOne<Nebula>(game.universe(), SobType::Nebula).getSpin()},
          std::pair{cloud, onlyOne<DustCloud>(game.universe(), SobType::DustCloud).getSpin()}}) {
        EXPECT_EQ(loaded.rotation, kept.rotation);
        EXPECT_EQ(loaded.speed, kept.speed);
        EXPECT_EQ(loaded.angle, kept.angle);
    }
}

class DamagedSky : public RenderTest {
protected:
    DamagedSky() {
        startShaders();
        LensFlareManager::Startup();
    }
    // Runs before the base class is torn down, so the manager goes while what RenderTest set up is
    // still there.
    ~DamagedSky() override { LensFlareManager::Shutdown(); }
};

TEST_F(DamagedSky, IsRefusedWithOneWarningAndDrawsNothing) {
    std::ifstream whole(builtDataFolder() / "background/duel/duel.vkm", std::ios::binary);
    // The extra parentheses keep this from being parsed as the declaration of a function.
    const std::string bytes((std::istreambuf_iterator<char>(whole)), std::istreambuf_iterator<char>());
    // A file that failed to open gives an empty string, for which the size less 7 below would wrap
    // round to a huge number.
    ASSERT_GT(bytes.size(), 1000u);
    for (const std::size_t kept : {bytes.size() / 3, bytes.size() - 7}) {
        SCOPED_TRACE(kept);
        files.write("data/background/broken/broken.vkm", std::string_view(bytes).substr(0, kept));

        // A new capture for each cut, made before the sky is loaded, so that it counts the
        // warnings of this pass alone.
        ReportCapture reports;
        gl.clear(ClearFlag::All);
        Background sky("broken");
        sky.render(Camera());
        // Covers the loading and the render together, so drawing a refused sky must not warn a
        // second time.
        EXPECT_EQ(reports.warnings.size(), 1u);
        EXPECT_TRUE(reports.contains("broken.vkm"));
        EXPECT_EQ(sky.getMeshInstance(), nullptr);
        // All 4096 pixels keep the exact black of the clear.
        EXPECT_EQ(countPixels(IsColour({0, 0, 0}, 0)), 64 * 64);
    }
}

}  // namespace
