#include "SimVis/View/Viewer.h"

#include "Ship/Ship.h"
#include "SimVis/Camera/Camera.h"
#include "SimVis/View/DrawnPose.h"
#include "SimVis/View/Interpolator.h"
#include "SimVis/View/SobViewState.h"
#include "SimVis/View/UniverseInterp.h"
#include "Squadron/Squadron.h"
#include "Support/Game/TestGame.h"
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

}  // namespace
