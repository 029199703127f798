/*
 * Tests the orbit camera, its springs, the wheel and drag control and the focus history directly,
 * without starting a game. The orbit tests write into the state that getState() returns and then
 * call update(), which brings it within limits and places the eye. The control tests hold their
 * own CameraState and pass it to CameraControl::update() frame by frame, where wheel requests and
 * drag input take effect.
 */
#include "Scriptory/Scriptory.h"
#include "SimVis/Camera/CameraControl.h"
#include "SimVis/Camera/CameraFocus.h"

#include <cmath>
#include <cstdlib>

namespace {

TEST(OrbitCamera, KeepsItsAnglesAndDistanceWithinBoundsAtEachUpdate) {
    struct Case {
        float rotation, declination, minimum, maximum, distance;
        float rotationAfter, declinationAfter, distanceAfter;
    };
    // Minimum and maximum are deliberately crossed in the last two rows. With a minimum of 100 and
    // a maximum of 50, a distance of 70 is raised to 100 and not lowered again, while 200 passes
    // the minimum and is cut to 50.
    const Case cases[] = {
        {-30, 100, 0, 1000, 500, 330, CameraState::kMaxDeclination, 500},
        {-400, -100, 0, 1000, 500, -40, -CameraState::kMaxDeclination, 500},  // one wrap only
        {720, 0, 100, 50, 70, 360, 0, 100},                                   // the minimum is tested first
        {10, 0, 100, 50, 200, 10, 0, 50},
    };
    for (const Case& c : cases) {
        CameraOrbitTarget camera;
        camera.setMinDistance(c.minimum);
        camera.setMaxDistance(c.maximum);
        CameraState& state = camera.getState();
        state.rotation = c.rotation;
        state.declination = c.declination;
        state.distance = c.distance;
        EXPECT_EQ(state.declination, c.declination) << "stored as given until the update";
        camera.update();
        EXPECT_EQ(state.rotation, c.rotationAfter) << c.rotation;
        EXPECT_EQ(state.declination, c.declinationAfter) << c.declination;
        EXPECT_EQ(state.distance, c.distanceAfter) << c.distance;
    }
}

TEST(OrbitCamera, AnEyeOnItsTargetOrStraightAboveItGivesAFiniteView) {
    CameraOrbitTarget camera;
    camera.getState().rotation = 25;
    // With eye and target in one place there is no direction to derive angles from, so the
    // rotation of 25 set beforehand has to survive.
    camera.getState().setFromEyeAndTarget({5, 5, 5}, {5, 5, 5});
    camera.update();
    EXPECT_TRUE(camera.getEyePosition().isFinite());
    EXPECT_EQ(camera.getState().rotation, 25);

    EXPECT_FALSE(camera.getState().setFromEyeAndTarget({0, 0, 0}, {0, 300, 0}));
    EXPECT_NEAR(camera.getState().declination, -90, 1e-3f);
    EXPECT_EQ(camera.getState().rotation, 25) << "atan2(0, 0) keeps the rotation";
    camera.update();
    EXPECT_EQ(camera.getState().declination, -CameraState::kMaxDeclination);
    EXPECT_LT(distance(camera.getEyePosition(), {0, 300, 0}), 0.5f);

    // The orbit eye computed just above is not kept: after an update in manual view, both the view
    // and the eye equal default-constructed values.
    camera.setManualView(true);
    camera.update();
    EXPECT_EQ(camera.getView(), matrix4());
    EXPECT_EQ(camera.getEyePosition(), vector3());
}

TEST(CameraSprings, TakeAtMost64StepsAndSettleTwiceTheThresholdFromTheGoal) {
    // At 240 steps a second, 0.01 s is 2.4 steps, of which 2 whole ones are taken; 0.5 s would be
    // 120 and is cut to 64. Each row uses a new clock, so no remainder carries over.
    const std::pair<float, int> frames[] = {{0.01f, 2}, {0.5f, 64}};
    for (const auto& [dt, steps] : frames)
        EXPECT_EQ(SpringClock().takeSteps(240, dt), steps) << dt;

    // A value coming from 1000 stops at 0.4, twice the 0.2 passed to smoothLogStep, and not at the
    // goal of 0. One that starts at 0.1, already nearer than that, does end at 0.
    const std::pair<float, float> starts[] = {{1000, 0.4f}, {0.1f, 0}};
    for (const auto& [start, rest] : starts) {
        float value = start;
        float velocity = 0;
        for (int step = 0; step < 240; ++step)
            smoothLogStep(value, velocity, 0, 0.2f, 0.02f, 2);
        if (start > 1)
            EXPECT_NEAR(value, 0.46f, 0.05f) << "after one second";
        for (int step = 0; step < 5000; ++step)
            smoothLogStep(value, velocity, 0, 0.2f, 0.02f, 2);
        EXPECT_NEAR(value, rest, 1e-3f) << start;
    }
}

TEST(CameraControl, EveryNotchOfOneFrameTakesTheCameraAFactorFurther) {
    for (const int notches : {1, 3, -2}) {
        CameraControl control;
        CameraState state;
        state.distance = 1000;
        float rotated = 0;
        // All notches are requested before the first update, so they must multiply: three outward
        // ones give the factor cubed, two inward ones its inverse square.
        for (int notch = 0; notch < std::abs(notches); ++notch)
            control.requestWheel(notches > 0 ? CameraControl::Wheel::Out : CameraControl::Wheel::In);
        for (int frame = 0; frame < 400; ++frame)
            control.update(state, 0.05f, false, false, rotated);
        EXPECT_NEAR(state.distance / 1000, std::pow(CameraControl::kDefaultWheelFactor, notches), 1e-3f) << notches;
    }
}

TEST(CameraControl, AWheelNotchTheOtherWayCancelsTheZoomStillToComeAndAScriptedMoveIgnoresTheMouse) {
    CameraControl control;
    CameraState state;
    state.distance = 1000;
    float rotated = 0;
    control.requestWheel(CameraControl::Wheel::Out);
    // A frame of no length takes up the outward notch while the distance is still about 1000. The
    // inward notch then starts from there, ending at 1000 divided by the factor; had the two been
    // combined, the distance would return to 1000.
    control.update(state, 0.0f, false, false, rotated);
    control.requestWheel(CameraControl::Wheel::In);
    for (int frame = 0; frame < 200; ++frame)
        control.update(state, 0.05f, false, false, rotated);
    EXPECT_NEAR(state.distance, 1000 / CameraControl::kDefaultWheelFactor, 1);
    EXPECT_TRUE(control.isZoomingIn());

    state.autoMove = true;
    state.userControl = false;
    control.setDragInput(0.25f, 0.1f);
    control.update(state, 0.05f, false, true, rotated);
    EXPECT_EQ(state.rotation, 0);
    EXPECT_EQ(rotated, 0);

    // The same drag now counts: 0.25 turns by 30 degrees and -0.1 tilts by -12. The rotation is 30
    // and not 60, so the drag ignored before adds nothing. Dragging first would give 108, which
    // clamps to the maximum itself instead of 12 below it.
    state.userControl = true;
    state.declination = 120;  // as a script may leave it
    control.setDragInput(0.25f, -0.1f);
    control.update(state, 0.05f, false, true, rotated);
    EXPECT_NEAR(state.rotation, 30, 1e-3f);
    EXPECT_NEAR(state.declination, CameraState::kMaxDeclination - 12, 1e-3f) << "clamped before the drag";
    EXPECT_FALSE(state.autoMove);
}

TEST(CameraFocusHistory, KeepsTwentyPointsAndSkipsThemGoingBack) {
    CameraFocusHistory history;
    for (int point = 1; point <= 25; ++point)
        history.push(vector3(float(point), 0, 0)).state.rotation = float(point);
    EXPECT_EQ(history.size(), CameraFocusHistory::kCapacity);
    EXPECT_EQ(history.current().point, vector3(25, 0, 0));

    // A single step back leaves one entry, and its point is still the last one pushed, 25, rather
    // than 24.
    history.back();
    EXPECT_EQ(history.size(), 1u) << "points are dropped on the way back";
    EXPECT_EQ(history.current().point, vector3(25, 0, 0));
}

}  // namespace
