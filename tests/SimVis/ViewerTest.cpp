#include "SimVis/View/Viewer.h"

#include "MainUI/SelTarg.h"
#include "Ship/Ship.h"
#include "SimVis/Camera/Camera.h"
#include "SimVis/Camera/OrbitCamera.h"
#include "SimVis/View/DrawnPose.h"
#include "SimVis/View/Interpolator.h"
#include "SimVis/View/SobViewState.h"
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

}  // namespace
