/*
 * Projects targets at known places through one fixed camera and checks the circle or square that
 * each makes on screen. The screen runs from 0 to 1 on both axes, so a target straight ahead lies
 * at 0.5, 0.5. Hit tests, rectangles and coverage work on what project stored, so it has to be
 * called before them.
 */
#include "MainUI/MainUIImpl.h"
#include "MainUI/SelTarg.h"
#include "SimVis/Camera/Camera.h"
#include "Sob/Animation/MeshAnimatorList.h"

#include <gtest/gtest.h>

namespace {

/// Looks along -Z from the origin, with a wide view.
struct Scene {
    Scene() {
        // The aspect ratio is set before the update, so the camera that the targets are projected
        // with already has it.
        camera.setAspect(2.0f);
        camera.update();
    }

    SelTarg projected(const vector3& position, float radius) const {
        SelTarg target;
        target.project(position, radius, matrix3(), 0.0f, camera);
        return target;
    }

    Camera camera;
};

}  // namespace

TEST(SelectionTargets, AProjectedCircleIsHitWithinItsRadiusTheHeightScaledByTheAspect) {
    const Scene scene;
    const SelTarg target = scene.projected({0, 0, -1000}, 100);
    EXPECT_NEAR(target.x, 0.5f, 1e-5f);
    EXPECT_NEAR(target.y, 0.5f, 1e-5f);
    EXPECT_NEAR(target.depth, 1000.0f, 0.01f);
    ASSERT_GT(target.radius, 0.02f);

    // The limits are tested a tenth inside and a tenth outside the radius, clear of rounding at
    // the edge itself.
    EXPECT_TRUE(target.hitTest(0.5f + 0.9f * target.radius, 0.5f));
    EXPECT_FALSE(target.hitTest(0.5f + 1.1f * target.radius, 0.5f));
    // Upward, the same circle spans the radius times the aspect ratio.
    EXPECT_TRUE(target.hitTest(0.5f, 0.5f + 1.8f * target.radius));
    EXPECT_FALSE(target.hitTest(0.5f, 0.5f + 2.2f * target.radius));
}

TEST(SelectionTargets, ATinyOrDistantTargetIsStillHitNearItsCentre) {
    const Scene scene;
    const SelTarg tiny = scene.projected({0, 0, -100000}, 1);
    ASSERT_LT(tiny.radius, 0.001f);
    // The least radius replaces a smaller one in the hit test, while the projected radius keeps
    // its own small value.
    const float least = mainUITweaks().minSelectionCircleRadius;
    EXPECT_TRUE(tiny.hitTest(0.5f + 0.9f * least, 0.5f));
    EXPECT_FALSE(tiny.hitTest(0.5f + 1.1f * least, 0.5f));

    // The camera looks along -Z, so this target is behind it. Its radius of 0 must not be raised
    // to the least radius, or the centre of the screen would hit it.
    const SelTarg behind = scene.projected({0, 0, 1000}, 100);
    EXPECT_EQ(behind.radius, 0.0f);
    EXPECT_FALSE(behind.hitTest(0.5f, 0.5f));
    EXPECT_FALSE(behind.isOnScreen());
}

TEST(SelectionTargets, CoverageIsTheShareOfTheSquareInsideTheBox) {
    const Scene scene;
    const SelTarg target = scene.projected({0, 0, -1000}, 100);
    ScreenRect square;
    target.screenRect(square);
    EXPECT_NEAR(square.height, square.width * 2.0f, 1e-5f);

    // The box starts 1 before the square's corner and is 1 plus half a side long, so it ends at
    // the square's centre: half the width times half the height is 0.25.
    const ScreenRect quarter{square.x - 1.0f, square.y - 1.0f, 1.0f + square.width / 2, 1.0f + square.height / 2};
    EXPECT_NEAR(target.coverage(quarter), 0.25f, 1e-4f);
    EXPECT_NEAR(target.coverage({0, 0, 1, 1}), 1.0f, 1e-5f);
    EXPECT_EQ(target.coverage({0.9f, 0.9f, 0.05f, 0.05f}), 0.0f) << "apart";
    EXPECT_EQ(target.coverage({0.5f, 0.5f, 0.0f, 0.0f}), 0.0f) << "a box without area covers nothing";
}

TEST(SelectionTargets, ABoxTargetWithoutABoxOrBeyondItsDistanceIsACircle) {
    const Scene scene;
    MeshAnimatorList noJoints;
    // Both reasons to fall back apply at once: there are no joints to give a box, and the target
    // is 1000 away with a limit of 500.
    OBBSelTarg box(noJoints, 500.0f);
    box.project({0, 0, -1000}, 100, matrix3(), 0.0f, scene.camera);
    const SelTarg circle = scene.projected({0, 0, -1000}, 100);
    EXPECT_EQ(box.hitTest(0.5f + 0.9f * circle.radius, 0.5f), true);
    EXPECT_EQ(box.hitTest(0.5f + 1.1f * circle.radius, 0.5f), false);
    EXPECT_NEAR(box.coverage({0, 0, 0.5f, 1}), circle.coverage({0, 0, 0.5f, 1}), 1e-6f);
    ScreenRect a, b;
    box.screenRect(a);
    circle.screenRect(b);
    EXPECT_EQ(a.width, b.width);
}
