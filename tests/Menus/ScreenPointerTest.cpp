#include "Menus/ScreenPointer.h"

#include "MainUI/SelTarg.h"
#include "Objects/Core/Draw.h"
#include "Support/Render/RenderTest.h"

namespace {

constexpr vector4 kRed{1, 0, 0, 1};

/// A 64 by 64 frame: one pixel is 1/64 of the unit square.
class ScreenPointers : public RenderTest {
protected:
    void drawPointer(UIPoint from, float x, float y, float depth, float radius, float sizeLimit) {
        SelTarg target;
        target.x = x;
        target.y = y;
        target.depth = depth;
        target.radius = radius;
        Draw& draw = *Draw::getInstance();
        ASSERT_TRUE(draw.begin2D());
        drawScreenPointer(from, target, 1.0f, kRed, sizeLimit);
        ASSERT_TRUE(draw.end2D());
    }
    /// In the rectangle of pixels, from the bottom left.
    int redIn(const PixelRect& rect) const {
        int count = 0;
        for (const Pixel& pixel : pixels(rect))
            count += pixel.r > 100 ? 1 : 0;
        return count;
    }
};

}  // namespace

// From the top left of the interface to a target in view at (0.75, 0.25): a box of its size round it, empty inside,
// and a line that leaves the corner it starts from. The size limit caps the box.
TEST_F(ScreenPointers, ATargetInViewGetsALineAndABoxOfItsSizeNoLargerThanTheLimit) {
    drawPointer({0, 0}, 0.75f, 0.25f, 1.0f, 0.1f, 1.0f);
    EXPECT_GT(redIn({41, 12, 2, 8}), 0) << "the box's left side, at x = 0.65";
    EXPECT_GT(redIn({53, 12, 3, 8}), 0) << "the box's right side, at x = 0.85";
    EXPECT_EQ(redIn({45, 13, 6, 6}), 0) << "inside the box";
    EXPECT_GT(redIn({0, 56, 8, 8}), 0) << "the line at its start";

    gl.clear(ClearFlag::All);
    drawPointer({0, 0}, 0.75f, 0.25f, 1.0f, 0.1f, 0.05f);
    EXPECT_EQ(redIn({40, 12, 3, 8}), 0) << "a box 0.05 wide does not reach x = 0.65";
    EXPECT_GT(redIn({44, 12, 3, 8}), 0) << "its left side, at x = 0.725";
}

// A target behind the camera gets no box: an arrow leaves the start toward the side the target lies on, which is the
// mirror of where it projects.
TEST_F(ScreenPointers, ATargetBehindTheCameraGetsAnArrowTowardItsSide) {
    drawPointer({400, 300}, 0.75f, 0.25f, -1.0f, 0.1f, 1.0f);
    EXPECT_GT(redIn({24, 34, 8, 8}), 0) << "up and to the left of the centre";
    EXPECT_EQ(redIn({34, 10, 30, 20}), 0) << "nothing where the target projects";
}
