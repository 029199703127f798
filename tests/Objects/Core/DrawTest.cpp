/*
 * Checks immediate flat drawing by counting and sampling pixels of a 64 by 64 frame. Shapes are
 * drawn between a begin and an end call on the shared drawing object, which maps the unit square,
 * or a chosen window of it, onto the screen with the origin at the bottom left. The end call must
 * give back the matrices and render states found at the start, so several tests set unusual ones
 * first and compare them afterwards. The last test draws a timing chart in the same mode.
 */
#include "Objects/Core/Draw.h"

#include "Objects/Texture/Font/FontSystem.h"
#include "Objects/Texture/Texture.h"
#include "Objects/Texture/TextureRegistry.h"
#include "Support/MathMatchers.h"
#include "Support/Render/RenderTest.h"
#include "Util/StatMonitor.h"

namespace {

constexpr vector4 kRed{1, 0, 0, 1};
constexpr Pixel kRedPixel{255, 0, 0};
constexpr Pixel kBlackPixel{0, 0, 0};

class Drawing : public RenderTest {
protected:
    Draw& draw = *Draw::getInstance();
};

}  // namespace

TEST_F(Drawing, FlatModeIgnoresTheCameraDoesNotNestAndPutsEverythingBack) {
    gl.translate(5, 0, 0);
    gl.setMatrixMode(MatrixMode::Projection);
    gl.perspective(60, 1, 1, 100);
    const matrix4 projection = gl.getMatrix();
    gl.setState(RenderState::Lighting, true);
    const RenderStateSet states = gl.getAttributes();

    EXPECT_FALSE(draw.end2D());
    ASSERT_TRUE(draw.begin2D());
    // The refused call must not open a second level: the single end below has to close the mode
    // and restore everything.
    EXPECT_FALSE(draw.begin2D());
    draw.rectSolid({0, 0, 0.5f, 0.25f}, kRed);
    ASSERT_TRUE(draw.end2D());

    EXPECT_EQ(pixel(0, 0), kRedPixel);
    EXPECT_EQ(countPixels(kRedPixel), 32 * 16);
    EXPECT_EQ(gl.getAttributes(), states);
    // The projection mode was current before the flat drawing, so this also shows that the matrix
    // mode came back.
    EXPECT_EQ(gl.getMatrix(), projection);
    gl.setMatrixMode(MatrixMode::ModelView);
    EXPECT_EQ(gl.getMatrix().translation(), vector3(5, 0, 0));
}

TEST_F(Drawing, AWindowMagnifiesPartOfTheSquare) {
    // Left, right, bottom and top. The rectangle is 0.125 of a width of 0.25 and the full height,
    // so it fills 32 by 64 pixels.
    const vector4 window{0.25f, 0.5f, 0, 0.5f};
    draw.begin2D(&window);
    EXPECT_EQ(*draw.getWindow(), window);
    draw.rectSolid({0.25f, 0, 0.125f, 0.5f}, kRed);
    draw.end2D();
    EXPECT_EQ(countPixels(kRedPixel), 32 * 64);
    EXPECT_EQ(draw.getWindow(), nullptr);
}

TEST_F(Drawing, BlendingAndLineWidthLastForOneShape) {
    draw.begin2D();
    draw.rectAlpha({0, 0, 1, 1}, {0, 0, 1, 0.5f}, true);
    draw.lineAlpha(0, 0.25f, 1, 0.25f, kRed, 4, true);
    // Two segments enclose nothing and must leave no pixels, so the red count below is the line's
    // alone: 4 rows of 64.
    draw.circleOutline(0.5f, 0.75f, 0.2f, kRed, 2, 1);
    draw.end2D();

    EXPECT_NEAR(centrePixel().b, 128, 2);
    EXPECT_EQ(countPixels(kRedPixel), 4 * 64);
    EXPECT_FALSE(gl.getState(RenderState::Blend));
    EXPECT_NE(gl.getBlendSource(), BlendFactor::SrcAlpha);
    EXPECT_EQ(gl.getLineWidth(), 1);
}

TEST_F(Drawing, OutlinesAreClosedAndHollow) {
    draw.begin2D();
    draw.rectOutline({0.125f, 0.125f, 0.75f, 0.75f}, kRed, 2);
    // Four segments make a diamond with corners 16 pixels from the centre. Its right-hand sides
    // have their middles at (40, 40) and (40, 24), and the width of 3 also covers (40, 23).
    draw.circleOutline(0.5f, 0.5f, 0.25f, kRed, 4, 3);
    draw.end2D();
    for (const auto& [x, y] : {std::pair(8, 32), {56, 32}, {32, 8}, {32, 56}, {40, 40}, {40, 23}})
        EXPECT_EQ(pixel(x, y), kRedPixel) << x << ' ' << y;
    EXPECT_EQ(centrePixel(), kBlackPixel);
}

TEST_F(Drawing, ATexturesFirstRowIsAtTheTop) {
    const std::uint8_t redThenGreen[] = {255, 0, 0, 255, 0, 255, 0, 255};
    const CorePtr<Texture> texture(TextureRegistry::instance()->createBlank("rows", TextureTarget::Texture2D));
    texture->setTexture(TextureFormat::RGBA8888, 0, 1, 2, 0, redThenGreen, TextureFilter::Nearest, 0,
                        TextureWrap::Clamp);
    draw.begin2D();
    draw.rectTexture({0, 0, 1, 1}, {1, 1, 1, 1}, texture.get(), true);
    // With no texture the call must send nothing at all to the renderer, rather than fill the
    // square with plain red.
    EXPECT_THAT(callsOf([&] { draw.rectTexture({0, 0, 1, 1}, kRed, nullptr, true); }), testing::IsEmpty());
    draw.end2D();
    // Rows of the frame count upwards, so 48 lies in the upper half, where the first texel row
    // belongs.
    EXPECT_THAT(pixel(32, 48), IsColour(kRedPixel, 16));
    EXPECT_THAT(pixel(32, 16), IsColour({0, 255, 0}, 16));
    EXPECT_FALSE(gl.getState(RenderState::Texture0));
}

TEST_F(Drawing, ATimingChartPlotsAShareAgainstItsParentAndListsItBelow) {
    ASSERT_TRUE(FontSystem::instance()->loadBitmapFont("default"));
    // Placed so that samples fall on the middles of pixels.
    StatMonitor monitor("GAME", 2.5f / 64, 40.5f / 64, 0.9f, 0.25f);
    const unsigned whole = monitor.addChannel("update", 0, 40);
    // Naming a parent replaces the channel's own limit as the scale: 5 is plotted as half of the
    // parent's 10, not as 5 of 1000.
    const unsigned share = monitor.addChannel("fog", 0, 1000, "update");
    monitor.channel(whole).colour = kRed;
    monitor.channel(share).colour = {0, 1, 0, 1};
    monitor.logValue(whole, 10);
    monitor.logValue(share, 5);

    gl.setColour({0, 0, 1, 1});
    draw.begin2D();
    monitor.display();
    draw.end2D();
    // The chart is 0.25 * 64 = 16 pixels high and starts at row 40. The parent's 10 of 40 reaches
    // 4 pixels up, and the share's half reaches 8.
    EXPECT_EQ(pixel(2, 40 + 4), kRedPixel);
    EXPECT_EQ(pixel(2, 40 + 8), Pixel({0, 255, 0}));
    EXPECT_EQ(gl.getColour(), vector4(0, 0, 1, 1));

    // The 40 rows under the chart hold the list, where text in both channels' colours must appear.
    const std::vector<Pixel> legend = pixels({0, 0, 64, 40});
    EXPECT_THAT(legend, testing::Contains(testing::Field(&Pixel::r, testing::Gt(100))));
    EXPECT_THAT(legend, testing::Contains(testing::Field(&Pixel::g, testing::Gt(100))));
}
