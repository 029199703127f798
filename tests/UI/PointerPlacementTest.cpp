// The pointer lands on what is drawn under it at any shape of window: the interface's canvas keeps its 4:3 shape
// between bars, and the world's view fills the window.
#include "Lumenor/rndTable.h"
#include "Math/Vector.h"
#include "Platform/InputInterface.h"
#include "Platform/WindowInterface.h"
#include "Scriptory/Scriptory.h"
#include "SimVis/Camera/CameraCommand.h"
#include "SimVis/Camera/GameCamera.h"
#include "Support/Game/TestApp.h"
#include "UI/NewUIScreen.h"
#include "UI/ScreenEntry.h"
#include "UI/UIScreenManager.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr const char* kLayoutFile = "data:ui/test/pointer.lua";

// A target right of the canvas's middle: drawn where a stretched canvas would not put it.
constexpr const char* kLayout = R"lua(
Targets = {
    size = {0, 0, 800, 600};
    { type = "Frame", name = "frmTarget", position = {600, 250}, size = {100, 100},
      onMouseClicked = "hits = (hits or 0) + 1" },
}
)lua";

class PointerPlacement : public testing::Test {
protected:
    void SetUp() override {
        game.writeData("ui/test/pointer.lua", kLayout);
        ASSERT_TRUE(game.start({"-noMenus", "-w", "1280", "-h", "720"}, kOpenGLDeviceName)) << game.error();
        manager = UIScreenManager::instance();
        ASSERT_NE(manager, nullptr);
        manager->loadScreens({{kLayoutFile, false, "UIScreen", "Targets"}});
        ASSERT_NE(manager->findScreen("Targets", true), nullptr);
        manager->showScreenByName("Targets", ScreenTransition::Popup);
        game.runFrames(2);
    }

    /// Where the platform puts the pointer over a pixel of the window, counted from its top left.
    static MousePoint overPixel(int x, int y) {
        const WindowInterface& window = *WindowInterface::i();
        return {(float(x) + 0.5f) / float(window.getWidth()), 1.0f - (float(y) + 0.5f) / float(window.getHeight())};
    }

    /// A left click over a pixel, as a person's would come; whether the target heard it.
    bool clicksTheTarget(int x, int y) {
        const double before = game.app().getScriptory().GetOr("hits", 0.0);
        game.click(overPixel(x, y));
        return game.app().getScriptory().GetOr("hits", 0.0) > before;
    }

    TestApp game;
    UIScreenManager* manager = nullptr;
};

}  // namespace

TEST_F(PointerPlacement, AClickLandsOnTheElementDrawnUnderItBeforeAndAfterTheWindowChangesItsShape) {
    struct Case {
        int x, y;  // pixels of the window
        bool hits;
        const char* where;
    };
    // 1280 by 720: the canvas is 960 by 720 from x = 160, 1.2 pixels to a unit; the target is drawn over 880 to 1000.
    // A canvas stretched over the whole window would have put it over 960 to 1120.
    for (const Case& c : {Case{940, 360, true, "inside the drawn target, left of the stretched one"},
                          Case{1060, 360, false, "right of the drawn target, inside the stretched one"},
                          Case{890, 305, true, "near the drawn target's top left corner"}})
        EXPECT_EQ(clicksTheTarget(c.x, c.y), c.hits) << "1280 by 720, " << c.where;

    InputInterface::i()->injectMouseMove(overPixel(80, 360));
    game.runFrames(1);
    EXPECT_LT(UIScreenManager::pointerPosition().x, 0) << "the left bar lies left of the canvas";

    // 1920 by 1080: from x = 240, 1.8 pixels to a unit; the screens' hit areas move with the canvas.
    ASSERT_TRUE(WindowInterface::i()->resizeWindow(1920, 1080));
    game.runFrames(2);
    for (const Case& c : {Case{1410, 540, true, "inside the drawn target"},
                          Case{1560, 540, false, "where the stretched target would be"}})
        EXPECT_EQ(clicksTheTarget(c.x, c.y), c.hits) << "1920 by 1080, " << c.where;
}

// The world is drawn through the camera's projection over the whole window, and picked through the same camera: after
// the window takes another shape, the view is not stretched, and the direction picked through the place where a point
// is drawn leads to that point.
TEST(WorldPointer, ThePickThroughAPointsDrawnPlaceLeadsToItAtTheWindowsNewShape) {
    TestApp game;
    ASSERT_TRUE(game.start({"-load", "outpost", "-w", "1280", "-h", "720"}, kOpenGLDeviceName)) << game.error();
    ASSERT_TRUE(game.runFrames(3));
    ASSERT_TRUE(WindowInterface::i()->resizeWindow(800, 600));
    ASSERT_TRUE(game.runFrames(2));

    const GameCamera& camera = CameraCommand::instance()->getCamera();
    const matrix4& projection = camera.getProjection();
    // A length across and the same length upward cover as many pixels.
    EXPECT_NEAR(projection(0, 0) * 800.0f, projection(1, 1) * 600.0f, 0.01f * projection(1, 1) * 600.0f);

    const vector3 eye = camera.getEyePosition();
    const vector3 point = eye + camera.getForward() * 4000.0f + camera.getRight() * 900.0f + camera.getUp() * 500.0f;
    const vector4 clip = projection * (camera.getView() * vector4(point, 1.0f));
    const float x = (clip.x / clip.w + 1.0f) * 0.5f;
    const float y = (clip.y / clip.w + 1.0f) * 0.5f;
    const vector3 towardPoint = (point - eye).normalized();
    EXPECT_GT(camera.getPickDirection(x, y).dot(towardPoint), 0.99999f);
}
