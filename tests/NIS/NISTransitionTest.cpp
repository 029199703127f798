/*
 * Steps blends and fades between the game's camera and a cinematic's by hand, with no view given,
 * and checks the field of view, the fade level and the moment each one ends. update() takes the
 * time passed since the last call and returns whether the transition goes on.
 */
#include "NIS/NISTransition.h"
#include "NIS/Motion/MotionCamera.h"
#include "NIS/Motion/MotionNode.h"

#include <gtest/gtest.h>

namespace {

constexpr float kGameFov = 70.0f;  // what a transition takes when it has no view to ask

// The camera points at the eye beside it, so a copied Shot would still refer to the first one's
// eye.
struct Shot {
    Shot() {
        camera.setEye(&eye);
        camera.setLens(10.0f, 8.0f, 0.0f);
    }
    MotionFollower eye;
    MotionCamera camera;
};

TEST(NISTransition, ABlendIsShapedByItsCurve) {
    Shot shot;
    NISTransition blend;
    blend.setBlend(&shot.camera, 2.0f);
    blend.start(nullptr);
    EXPECT_TRUE(blend.update(1.0f, nullptr));
    float fov = 0.0f;
    matrix4 view;
    ASSERT_TRUE(blend.cameraView(fov, view));
    // Half the time has passed, yet the curve is at 0.625 of the way, where a straight blend would
    // be at 0.5.
    EXPECT_NEAR(fov, kGameFov + (shot.camera.fieldOfView() - kGameFov) * 0.625f, 1e-3f);
    EXPECT_FALSE(blend.update(1.0f, nullptr));
    EXPECT_FALSE(blend.isActive());
}

TEST(NISTransition, AFadeGoesBlackHoldsAndClears) {
    Shot shot;
    NISTransition fade;
    // One second to black, two of hold and one to clear: black lasts from 1 s to 3 s, its middle
    // is 2 s, and all ends at 4 s.
    fade.setFade(&shot.camera, 1.0f, 2.0f, 1.0f);
    fade.start(nullptr);
    float fov = 0.0f;
    matrix4 view;
    const std::pair<float, float> levels[] = {{0.5f, 0.5f}, {1.0f, 1.0f}, {2.5f, 1.0f}, {3.5f, 0.5f}};
    float at = 0.0f;
    for (const auto& [time, level] : levels) {
        fade.update(time - at, nullptr);
        at = time;
        EXPECT_FLOAT_EQ(fade.fadeLevel(), level) << time;
        EXPECT_EQ(fade.cameraView(fov, view), time >= 2.0f) << "the cinematic's view from the middle of the hold";
    }
    EXPECT_FALSE(fade.update(0.5f, nullptr));
}

TEST(NISTransition, WithoutACameraOrTimeTheGameCameraIsLeftAlone) {
    NISTransition none;
    none.setBlend(nullptr, 2.0f);
    none.start(nullptr);
    float fov = 1.0f;
    matrix4 view;
    EXPECT_FALSE(none.cameraView(fov, view));
    // A refused view leaves the caller's value untouched.
    EXPECT_EQ(fov, 1.0f);

    Shot shot;
    NISTransition zero;
    zero.setFade(&shot.camera, 0.0f, 0.0f, 0.0f);
    zero.start(nullptr);
    EXPECT_FALSE(zero.cameraView(fov, view));
    EXPECT_FALSE(zero.update(0.1f, nullptr));
}

}  // namespace
