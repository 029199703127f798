// The sensors view in a running game: its zoom to the map and back, its blink, the blobs it groups and what it draws.
#include "FX/FXFile.h"
#include "FX/FXManager.h"
#include "FX/FXType.h"
#include "Lumenor/rndTable.h"
#include "MainUI/MainUI.h"
#include "MainUI/SensorsBlobs.h"
#include "MainUI/SensorsManager.h"
#include "Objects/Core/Core.h"
#include "Rules/Players/AllianceManager.h"
#include "Sim/Tuning/ITweak.h"
#include "Sim/Universe.h"
#include "SimVis/Camera/CameraCommand.h"
#include "SimVis/Engines/EngineTrailSystem.h"
#include "SimVis/GameRender.h"
#include "SimVis/Graphics/Background.h"
#include "SimVis/Graphics/OutlineCircleList.h"
#include "Sob/Resource/Resource.h"
#include "Sob/Resource/ResourceStatic.h"
#include "Sound/SoundManager.h"
#include "Squadron/Squadron.h"
#include "Support/Game/TestGame.h"
#include "Support/Game/TestView.h"
#include "Util/Text.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace std::chrono_literals;

namespace {

class SensorsView : public testing::Test {
protected:
    void SetUp() override {
        game.start();
        SensorsSettings& settings = SensorsManager::settings();
        settings = {};  // the defaults, whatever the game's file says
        manager = MainUI::instance()->sensorsManager();
        ASSERT_NE(manager, nullptr);
        manager->setSensorsDistance(settings.zoomOutDistance);
        camera = CameraCommand::instance();
    }

    float distance() const { return camera->getCurrentCamera().distance; }
    /// Frames of a thirtieth of a second until the view settles.
    void settle() {
        for (int i = 0; i < 30; ++i)
            manager->update(1.0f / 30);
    }

    TestGame game;
    SensorsManager* manager = nullptr;
    CameraCommand* camera = nullptr;
};

}  // namespace

TEST_F(SensorsView, TheViewSwitchesAQuarterOfTheWayOutAndEveryCameraValueComesBack) {
    camera->getCurrentCamera().distance = 3000.0f;
    const float farClip = camera->getCamera().getFarPlane();
    manager->toggleView();
    EXPECT_EQ(manager->getState(), SensorsManager::State::ZoomingOut);
    manager->update(0.05f);
    EXPECT_FALSE(SensorsManager::isUp());  // 0.0825 s into the zoom, not at its start
    manager->update(0.05f);
    EXPECT_TRUE(SensorsManager::isUp());
    EXPECT_EQ(camera->getCamera().getFarPlane(), SensorsManager::settings().farClipPlane);
    manager->toggleView();  // ignored while zooming
    EXPECT_EQ(manager->getState(), SensorsManager::State::ZoomingOut);
    settle();
    EXPECT_EQ(manager->getState(), SensorsManager::State::Up);
    EXPECT_FLOAT_EQ(distance(), 60000.0f);

    camera->getCurrentCamera().distance = 40000.0f;  // the player zooms on the map
    manager->toggleView();
    settle();
    EXPECT_EQ(manager->getState(), SensorsManager::State::MainView);
    EXPECT_FALSE(SensorsManager::isUp());
    EXPECT_FLOAT_EQ(distance(), 3000.0f);
    EXPECT_EQ(camera->getCamera().getFarPlane(), farClip);

    manager->toggleView();  // the next visit resumes where the player left
    settle();
    EXPECT_FLOAT_EQ(distance(), 40000.0f);
}

TEST_F(SensorsView, AGameThatEndsWhileTheMapIsUpLeavesTheMusicOfTheNextToFollowTheFighting) {
    manager->toggleView();
    settle();
    ASSERT_EQ(manager->getState(), SensorsManager::State::Up);
    ASSERT_TRUE(SoundManager::instance()->isSensorsManagerMode());
    game.match().end();
    EXPECT_FALSE(SoundManager::instance()->isSensorsManagerMode());
}

TEST_F(SensorsView, ALongFrameZoomsATenthOfASecondAndADisabledViewDoesNotToggle) {
    manager->setEnabled(false);
    manager->toggleView();
    EXPECT_EQ(manager->getState(), SensorsManager::State::MainView);
    manager->setEnabled(true);
    manager->enter();
    manager->update(0.5f);
    EXPECT_NEAR(manager->getZoomProgress(), 0.0f, 1e-6f);  // the progress of the step's start
    manager->update(0.0f);
    EXPECT_NEAR(manager->getZoomProgress(), 0.1f / 0.33f, 1e-5f);
}

TEST_F(SensorsView, TheZoomOutBoundsPlaceTheDistanceAndTheBlinkFollowsItsCurve) {
    manager->setMaxZoomOut(50000.0f);
    EXPECT_FLOAT_EQ(manager->getSensorsDistance(), 31250.0f);
    manager->setSensorsDistance(1.0f);
    EXPECT_FLOAT_EQ(manager->getSensorsDistance(), 25000.0f);

    SensorsManager fresh;  // its clock starts at 0, stepped by twentieths of a second
    const std::pair<int, float> curve[] = {{1, 0.5f}, {15, 0.5f}, {18, 0.0f}, {20, 0.0f}, {21, 0.5f}};
    int steps = 0;
    for (const auto& [step, value] : curve) {
        for (; steps < step; ++steps)
            fresh.update(0.05f);
        EXPECT_NEAR(fresh.blinkValue(), value, 1e-3f) << step;
    }
}

TEST_F(SensorsView, NearbyShipsMergeIntoTheLargerBlobAndEqualOnesWithoutProtrusionStayApart) {
    Squadron& big = game.spawn("Kor_AssaultFrigate", 0, {0, 0, 0}, 1);
    Squadron& small = game.spawn("Kor_AssaultFrigate", 0, {100, 0, 0}, 1);
    game.run(1s);
    GameCamera& view = lookAtTheOrigin(5000.0f);
    Selection ships;
    ships.addSelection(big.getShips());
    ships.addSelection(small.getShips());
    const Selection* lists[] = {&ships};
    const Sob* bigShip = big.getShips()[0];
    const auto radius = [&](const Sob& sob) { return &sob == bigShip ? 300.0f : 200.0f; };

    SensorsBlobList blobs;
    blobs.group(view, 0, radius, lists, 0.5f);  // 300 - 0.5 * 200 = 200, farther than 100
    ASSERT_EQ(blobs.blobs().size(), 1u);
    EXPECT_EQ(blobs.blobs()[0]->objects.size(), 2u);
    EXPECT_EQ(blobs.blobs()[0]->radius, 300.0f);
    EXPECT_EQ(blobs.blobs()[0]->ownCount, 2);

    blobs.clear();
    blobs.group(
        view, 0, [](const Sob&) { return 200.0f; }, lists, 0.0f);
    EXPECT_EQ(blobs.blobs().size(), 2u);

    blobs.clear();
    blobs.group(
        view, 0, [](const Sob&) { return 0.0f; }, lists, 1.0f);
    EXPECT_TRUE(blobs.blobs().empty());
}

TEST_F(SensorsView, AnAllysBlobIsMarkedAsSeenByAlliesOnlyWhileTheAllySharesItsVision) {
    AllianceManager::instance().formAlliance(0, 1);
    AllianceManager::instance().formAlliance(1, 0);
    Squadron& ally = game.spawn("Kor_AssaultFrigate", 1, {0, 0, 0}, 1);
    game.run(1s);
    GameCamera& view = lookAtTheOrigin(5000.0f);
    const Selection* lists[] = {&ally.getShips()};
    const auto flagsOfBlob = [&] {
        SensorsBlobList blobs;
        blobs.group(
            view, 0, [](const Sob&) { return 300.0f; }, lists, 1.0f);
        EXPECT_EQ(blobs.blobs().size(), 1u);
        return blobs.blobs().empty() ? 0u : blobs.blobs()[0]->flags;
    };
    EXPECT_NE(flagsOfBlob() & BlobFlag::AlliedVision, 0u);
    AllianceManager::setSharedVision(1, 0, false);
    EXPECT_EQ(flagsOfBlob() & BlobFlag::AlliedVision, 0u);
}

TEST_F(SensorsView, ARowOfShipsMergesInPairsFromTheOriginOutward) {
    Selection ships;
    for (int i = 0; i < 5; ++i)
        ships.addSelection(game.spawn("Kor_AssaultFrigate", 0, {1000.0f * static_cast<float>(i), 0, 0}, 1).getShips());
    game.run(1s);
    GameCamera& view = camera->getCamera();
    CameraState state = view.getState();
    state.target = {2000, 0, 0};
    state.distance = 20000.0f;
    view.setState(state);
    view.update();
    const Selection* lists[] = {&ships};
    SensorsBlobList blobs;
    // Each seed reaches 1500: the ship at 1000 joins the one at 0, the one at 3000 joins the one at 2000, and the last
    // stays alone, since the blob that could reach it has been absorbed.
    blobs.group(
        view, 0, [](const Sob&) { return 1500.0f; }, lists, 1.0f);
    std::vector<std::size_t> sizes;
    for (const auto& blob : blobs.blobs())
        sizes.push_back(blob->objects.size());
    EXPECT_EQ(sizes, (std::vector<std::size_t>{2, 2, 1}));
    ASSERT_EQ(blobs.blobs().size(), 3u);
    EXPECT_EQ(blobs.blobs()[1]->objects[0], ships[2]);
    EXPECT_EQ(blobs.blobs()[1]->objects[1], ships[3]);
}

// Counts 0.06 wide and 0.02 high, in the order of their fields' nearness: one that would cover a count drawn before it
// goes up just clear of it, and on past any other that it would then cover; one clear of all stays where it is.
TEST(SensorsViewCounts, ACountThatWouldCoverANearerFieldsCountStandsClearAboveIt) {
    SensorsCountLayout counts;
    const vector2 size{0.06f, 0.02f};
    constexpr float kExact = 1e-5f;
    EXPECT_NEAR(counts.lift({0.40f, 0.50f, 0.10f, 0.10f}, size), 0.0f, kExact);
    EXPECT_NEAR(counts.lift({0.42f, 0.49f, 0.10f, 0.10f}, size), 0.03f, kExact) << "just above the first";
    EXPECT_NEAR(counts.lift({0.41f, 0.50f, 0.10f, 0.10f}, size), 0.04f, kExact) << "above both";
    EXPECT_NEAR(counts.lift({0.60f, 0.50f, 0.10f, 0.10f}, size), 0.0f, kExact) << "beside them";
    EXPECT_NEAR(counts.lift({0.45f, 0.62f, 0.05f, 0.05f}, size), 0.0f, kExact) << "above them all";
}

// The map shows the effects that were made for it, such as a defence field's, and not the rest of the battle's; nor
// are engine trails drawn on it. Both come back with the main view.
TEST(SensorsViewDrawing, OnlyTheEffectsMadeForTheMapAndNoEngineTrailsAreDrawnWhileItIsUp) {
    TestGame game;
    game.setup.renderDevice = kOpenGLDeviceName;
    game.writeData("art/fx/wide.lua",
                   strFormat("fx = {style = '%s', properties = {}}", FXFile::styleName(FXStyle::Ring).data()));
    game.start();
    FXManager& fx = *FXManager::instance();
    ASSERT_TRUE(fx.findType("wide")->setProperty("Duration", 100.0f));
    ASSERT_TRUE(fx.findType("wide")->setProperty("Radius", FXFloatCurve::constant(8000)));
    fx.startEffect("wide");
    fx.startSensorsEffect("wide");
    CameraCommand::instance()->useCameraPoint({{0, 0, 0}, {0, 2000, 3000}});
    game.step(3);
    ASSERT_EQ(fx.getStats().drawn.current, 2u);

    SensorsManager& manager = *MainUI::instance()->sensorsManager();
    manager.toggleView();
    ASSERT_TRUE(game.runUntil([&] { return manager.getState() == SensorsManager::State::Up; }, 5s));
    // Ships that start to fly once the map is up leave trails that it does not draw.
    game.spawn("Kor_Scout", 0, {0, 0, 0}, 3).move({0, 0, -20000}, false, CommandOrigin::Script);
    game.run(2s);
    EXPECT_EQ(fx.getStats().drawn.current, 1u);
    EXPECT_EQ(EngineTrailSystem::instance()->getCounts().drawn, 0u);

    manager.toggleView();
    ASSERT_TRUE(game.runUntil([&] { return manager.getState() == SensorsManager::State::MainView; }, 5s));
    game.step(3);
    EXPECT_EQ(fx.getStats().drawn.current, 2u);
    EXPECT_GT(EngineTrailSystem::instance()->getCounts().drawn, 0u);
}

// A rock gathers by the blob radius of its type, as its data gives it.
TEST(SensorsBlobsOfRocks, ARockGroupsByItsTypesBlobRadius) {
    TestGame game;
    game.start(R"(addAsteroid("Asteroid_3", {0, 0, 0}, 100, 0, 0, 0, 0))");
    game.run(1s);
    GameCamera& view = lookAtTheOrigin(20000.0f);
    const Selection& rocks = Universe::instance().getAwakeTypeList(SobType::Asteroid);
    ASSERT_EQ(rocks.size(), 1u);
    const float blobRadius = Resource::from(rocks.front())->getResourceStatic().blobRadius;
    ASSERT_GT(blobRadius, 0.0f);
    ASSERT_NE(blobRadius, rocks.front()->getBoundingRadius() * 4.0f) << "the test tells the two apart";

    SensorsBlobs::rebuild(view);
    const SensorsBlobList& blobs = SensorsBlobs::current();
    ASSERT_EQ(blobs.blobs().size(), 1u);
    EXPECT_EQ(blobs.blobs()[0]->radius, blobRadius);
    EXPECT_EQ(blobs.blobs()[0]->resourceCount, 1);
}

namespace {

// The frames of the map, drawn as a player's are.
class MapFrames : public testing::Test {
protected:
    void SetUp() override {
        game.setup.renderDevice = kNullDeviceName;
        game.writeData("leveldata/multiplayer/deathmatch/sky.level",
                       TestGame::makeLevel("") + "\nfunction NonDetermChunk() loadBackground('duel') end");
        game.startLevel("sky");
        SensorsManager::settings() = {};
        lookAtTheOrigin(2000.0f);
        manager = MainUI::instance()->sensorsManager();
        ASSERT_NE(manager, nullptr);
    }

    /// Toggles the view and runs until it has settled in `state`, and two steps more.
    void switchTo(SensorsManager::State state) {
        manager->toggleView();
        ASSERT_TRUE(game.runUntil([&] { return manager->getState() == state; }, 5s));
        game.step(2);
    }

    TestGame game;
    SensorsManager* manager = nullptr;
};

}  // namespace

TEST_F(MapFrames, TheSkyDimsWhileTheViewIsOnTheMap) {
    const Background* sky = getBackground();
    ASSERT_NE(sky, nullptr);
    game.step(2);
    EXPECT_FLOAT_EQ(sky->getBrightness(), 1.0f);
    switchTo(SensorsManager::State::Up);
    EXPECT_FLOAT_EQ(sky->getBrightness(), 0.4f);
    switchTo(SensorsManager::State::MainView);
    EXPECT_FLOAT_EQ(sky->getBrightness(), 1.0f);
}

TEST_F(MapFrames, OnlyTheEffectsStartedForTheMapShowOnIt) {
    game.writeData("art/fx/glow.lua", "fx = {style = 'STYLE_RING', properties = {}}");
    FXManager& fx = *FXManager::instance();
    ASSERT_TRUE(fx.findType("glow")->setProperty("Duration", 100.0f));
    ASSERT_TRUE(fx.startEffect("glow"));
    ASSERT_TRUE(fx.startSensorsEffect("glow"));
    // Every effect in view is drawn or counted as too small to draw; those hidden from the view are neither.
    const auto shown = [&] { return fx.getStats().drawn.current + fx.getStats().tooSmall; };
    game.step(2);
    EXPECT_EQ(shown(), 2u);
    switchTo(SensorsManager::State::Up);
    EXPECT_EQ(shown(), 1u);
    switchTo(SensorsManager::State::MainView);
    EXPECT_EQ(shown(), 2u);
}

// The map outlines the nebulae and the dust clouds each on their own, so a cloud inside a nebula keeps its outline,
// and draws them in the colour that the dust clouds' tuning gives.
TEST(SensorsViewOutlines, NebulaeAndDustCloudsAreOutlinedApartInTheirTunedColour) {
    TestGame game;
    game.setup.renderDevice = kNullDeviceName;
    game.start(R"(
        addNebula("fog", "Nebula_1", {0, 0, 0}, {1, 1, 1, 1}, 0, 3000)
        addDustCloud("dust", "DustCloud_1", {200, 0, 0}, {1, 1, 1, 1}, 0, 300))");
    SensorsManager::settings() = {};
    lookAtTheOrigin(2000.0f);
    SensorsManager& manager = *MainUI::instance()->sensorsManager();
    manager.toggleView();
    ASSERT_TRUE(game.runUntil([&] { return manager.getState() == SensorsManager::State::Up; }, 5s));
    game.step(2);

    using Kind = SensorsManager::OutlineKind;
    const auto& nebulae = manager.getOutlines(Kind::Nebulae).circles();
    const auto& clouds = manager.getOutlines(Kind::DustClouds).circles();
    ASSERT_EQ(nebulae.size(), 1u);
    ASSERT_EQ(clouds.size(), 1u);
    ASSERT_LT(distance(nebulae[0].centre, clouds[0].centre) + clouds[0].radius, nebulae[0].radius)
        << "the cloud lies inside the nebula";
    const vector4& tuned = ITweak::i()->dustCloud.sensorsOutlineColour;
    for (const OutlineCircle* circle : {&nebulae[0], &clouds[0]}) {
        EXPECT_EQ(circle->colour, tuned);
        ASSERT_EQ(circle->arcs.size(), 1u);
        EXPECT_TRUE(circle->arcs[0].visible);
    }

    // They are laid over the map in that colour, not added to the light of what lies under them, and the renderer
    // gets its blend back.
    static std::vector<std::pair<BlendFactor, BlendFactor>> blends;
    rndTable& gl = *Core::getTable();
    const std::pair before(gl.getBlendSource(), gl.getBlendDest());
    const auto draw = std::exchange(gl.drawImmediate, [](PrimitiveType kind, int, const FatVertex*, VertexMask) {
        if (kind == PrimitiveType::LineStrip)
            blends.emplace_back(Core::getTable()->getBlendSource(), Core::getTable()->getBlendDest());
    });
    manager.drawOutlines();
    gl.drawImmediate = draw;
    ASSERT_GE(blends.size(), 2u);
    for (const auto& blend : blends)
        EXPECT_EQ(blend, std::pair(BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha));
    EXPECT_EQ(std::pair(gl.getBlendSource(), gl.getBlendDest()), before);
}
