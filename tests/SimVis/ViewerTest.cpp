#include "SimVis/View/Viewer.h"

#include "Assets/Formats/ModelData.h"
#include "MainUI/SelTarg.h"
#include "Script/ObjectDefinitions/DefinitionLoader.h"
#include "Ship/Ship.h"
#include "SimVis/Camera/Camera.h"
#include "SimVis/Camera/OrbitCamera.h"
#include "SimVis/View/DrawnPose.h"
#include "SimVis/View/Interpolator.h"
#include "SimVis/View/SobViewState.h"
#include "SimVis/View/SobWithMeshDrawing.h"
#include "SimVis/View/UniverseInterp.h"
#include "Squadron/Squadron.h"
#include "Support/Game/TestGame.h"
#include "Support/Game/TestView.h"
#include "Support/MathMatchers.h"

#include <gtest/gtest.h>

using testing::ElementsAre;

namespace {

class TheViewer : public testing::Test {
protected:
    void SetUp() override { game.start(); }

    Ship& ship(int player, const vector3& position) {
        Ship& made = *game.spawn("Kor_Fighter", player, position, 1).getFirstShip();
        made.teleport(position, {});
        return made;
    }

    TestGame game;
};

TEST_F(TheViewer, DrawsNearbyObjectsBetweenStepsAndSleepersNotAtAll) {
    Camera camera;
    camera.update();
    camera.updateFrustum();
    UniverseInterp::instance()->setCamera(&camera);
    Viewer::instance()->setCamera(&camera);
    const auto drawFrame = [](float seconds) {
        Interpolator::instance().frameRendered(seconds);
        UniverseInterp::instance()->execute(seconds);
        Viewer::instance()->execute(seconds);
    };

    Ship& near = ship(0, {500, 0, 0});
    Ship& far = ship(0, {50000, 0, 0});
    game.step(8);
    drawFrame(0.1f);
    near.setVelocity({0, 0, 100});
    far.setVelocity({0, 0, 100});
    game.step();
    drawFrame(0.05f);
    const float fraction = Interpolator::instance().getSimulationFraction();
    ASSERT_TRUE(fraction > 0.1f && fraction < 0.9f) << fraction;
    EXPECT_THAT(getInterpolatedPosition(near),
                IsNear(vector3::lerp(near.getPreviousPosition(), near.getPosition(), fraction), 0.01f));
    EXPECT_EQ(getInterpolatedPosition(far), far.getPosition());

    EXPECT_TRUE(isInRenderList(near));
    EXPECT_NE(Viewer::instance()->getSelectionTarget(near), nullptr);
    near.getSquadron()->putToSleep();
    EXPECT_THAT(Viewer::instance()->getVisibleTypeList(SobType::Ship).snapshot(), ElementsAre(&far));
    game.stop();
}

// The tactical overlay draws a squadron of one ship round its rectangle on the screen, so the rectangle is the ship's
// in the frame being drawn: nothing is kept of where the ship was drawn before, and a ship out of view adds nothing.
TEST_F(TheViewer, AShipsScreenRectangleIsThatOfTheFrameBeingDrawn) {
    CameraOrbitTarget camera;
    const auto drawFrom = [&](const vector3& target, float distance) {
        camera.setTarget(target);
        camera.setDistance(distance);
        viewFrame(camera);
    };
    Ship& lone = ship(0, {300, 0, 0});
    game.step(8);
    const Squadron& squadron = *lone.getSquadron();
    const SelTarg* target = nullptr;

    // Both distances lie beyond those at which a fighter is picked by its box: its circle gives the rectangle.
    drawFrom({0, 0, 0}, 12000.0f);  // from afar, the ship is drawn near the middle of the view
    target = Viewer::instance()->getSelectionTarget(lone);
    ASSERT_NE(target, nullptr);
    const float farX = target->x;
    drawFrom({0, 0, 0}, 3000.0f);  // closer, the ship is drawn farther out
    ASSERT_GT(target->x, farX);
    const SelTarg::Rect drawn = target->screenRect();
    const Viewer::ScreenExtents* extents = Viewer::instance()->getScreenExtents(squadron);
    ASSERT_NE(extents, nullptr);
    EXPECT_GT(extents->minX, farX) << "the rectangle keeps where the ship was drawn from afar";
    EXPECT_FLOAT_EQ(extents->minX, drawn.min.x);
    EXPECT_FLOAT_EQ(extents->minY, drawn.min.y);
    EXPECT_FLOAT_EQ(extents->maxX, drawn.max.x);
    EXPECT_FLOAT_EQ(extents->maxY, drawn.max.y);

    drawFrom({0, 0, -20000}, 3000.0f);  // the eye has passed the ship, which is behind it
    EXPECT_TRUE(lone.isCulled());
    EXPECT_EQ(Viewer::instance()->getScreenExtents(squadron), nullptr);
    game.stop();
}

// A ship keeps the joints that it was made with when its type takes another model, and is picked by what they carry:
// close up by their boxes when they have no hull, though the type's new model has one.
TEST_F(TheViewer, AShipIsPickedCloseUpByWhatItsOwnJointsCarryAfterItsTypeTookAnotherModel) {
    for (const bool hull : {false, true}) {
        Assets::TriangleGroup plate;  // facing either way
        for (const vector3& corner : {vector3{-9, -9, 0}, vector3{9, -9, 0}, vector3{0, 9, 0}})
            plate.indices.push_back(plate.addVertex({.position = corner}));
        plate.indices.insert(plate.indices.end(), {2, 1, 0});
        const Assets::Bounds bounds{{-9, -9, -1}, {9, 9, 1}};
        const Assets::ModelData model{.mesh = {.materials = {{"default"}}, .subMeshes = {{"Hull", "Root", {{plate}}}}},
                                      .joints = {{"Root"}},
                                      .bounds = bounds,
                                      .collision = {{"Root", bounds, hull ? plate : Assets::TriangleGroup{}}}};
        const Assets::Bytes bytes = Assets::writeModel(model);
        const std::string name = hull ? "hulled" : "plain";
        game.writeData("ship/" + name + "/" + name + ".vkm", std::string(bytes.begin(), bytes.end()));
    }
    const auto writeType = [&](const char* model) {
        game.writeData("ship/shaper/shaper.ship", std::string(R"(
            dofilepath("data:scripts/shipbasics.lua")
            local ship = StartShipConfig()
            setModel(ship, 150, ")") + model + R"(")
            frigateClass(ship)
            setHull(ship, 9000, 900, 400)
            setFlight(ship, 160, 28, 4))");
    };
    writeType("Plain");
    Ship& madeBefore = *game.spawn("Shaper", 0, {0, 0, 0}).getFirstShip();
    writeType("Hulled");
    solReloadChangedDefinitions();
    Ship& madeAfter = *game.spawn("Shaper", 0, {0, 0, 0}).getFirstShip();

    Camera camera;  // at the origin, looking along -Z
    camera.update();
    for (Ship* ship : {&madeBefore, &madeAfter}) {
        SCOPED_TRACE(ship == &madeBefore ? "made before" : "made after");
        ship->teleport({0, 0, -300}, matrix3::identity());
        const std::unique_ptr<SelTarg> target = createSelectionTarget(*ship);
        target->project(ship->getPosition(), ship->getBoundingRadius(), matrix3::identity(), 0.0f, camera);
        EXPECT_GT(target->coverage({0.0f, 0.0f, 1.0f, 1.0f}), 0.0f);
    }
    game.stop();
}

}  // namespace
