/*
 * Drives the debug drawing calls through a real proxy and checks the result either in the rendered
 * 64 by 64 frame or in the records the proxy has queued. Static draw calls go to whichever proxy
 * is registered, which files them under a named display, or the unnamed one by default. Displaying
 * a frame draws the visible displays and then empties those that clear themselves, so tests that
 * read the queue do so before showing a frame. Flat shapes use coordinates from 0 to 1 with the
 * origin at the bottom left.
 */
#include "Objects/Core/DebugRender/DebugRenderProxyImp.h"

#include "Math/Shapes.h"
#include "Objects/Texture/Font/FontSystem.h"
#include "Objects/Texture/MiscTextureManager.h"
#include "Support/MathMatchers.h"
#include "Support/Render/RenderTest.h"

using testing::ElementsAre;

namespace {

constexpr vector4 kRed{1, 0, 0, 1};
constexpr vector4 kGreen{0, 1, 0, 1};
constexpr Pixel kRedPixel{255, 0, 0};
constexpr Pixel kGreenPixel{0, 255, 0};
constexpr Pixel kBlackPixel{0, 0, 0};

// The long side runs from (2, 0) to (0, 2) through the corner (1, 1), so one triangle covers the
// whole unit square.
DebugRender::Tri2D wholeScreen(const vector4& colour) {
    return {{{{0, 0}, {2, 0}, {0, 2}}}, colour};
}

// Registers its own proxy for the length of a test, so displays and their settings do not carry
// over to the next one.
class DebugDrawing : public RenderTest {
protected:
    DebugDrawing() { DebugRender::Register(&proxy); }
    ~DebugDrawing() override { DebugRender::Unregister(&proxy); }

    /// Draws a new frame, and gives its middle.
    Pixel showFrame() {
        gl.clear(ClearFlag::All);
        DebugRender::Display();
        return centrePixel();
    }

    DebugRenderProxyImp proxy;
};

}  // namespace

TEST_F(DebugDrawing, RecordsLastOneFrameUnlessTheirDisplayIsKept) {
    const std::vector<FatVertex> cover = {{.position = {0, 0, 0, 1}, .colour = kGreen},
                                          {.position = {2, 0, 0, 1}, .colour = kGreen},
                                          {.position = {0, 2, 0, 1}, .colour = kGreen}};
    // Display a keeps its records from frame to frame while b has the default, so b's green hides
    // a's red for just one frame.
    DebugRender::SetAutoClear("a", false);
    DebugRender::Draw(DebugRender::Tris2DDupeVerts{cover, {0, 1, 2}}, "b");
    // The last index lies far beyond the three vertices; it must not stop the good triangle queued
    // before it from being drawn.
    DebugRender::Draw(DebugRender::Tris2DDupeVerts{cover, {0, 1, 99999999}}, "b");
    DebugRender::Draw(wholeScreen(kRed), "a");
    EXPECT_EQ(showFrame(), kGreenPixel);
    EXPECT_EQ(showFrame(), kRedPixel);
    DebugRender::Clear("a");
    EXPECT_EQ(showFrame(), kBlackPixel);
}

TEST_F(DebugDrawing, AHiddenDisplayIsEmptiedUnseenAndAskingMakesNone) {
    DebugRender::SetDisplay("ai", false);
    DebugRender::Draw(wholeScreen(kRed), "ai");
    EXPECT_EQ(showFrame(), kBlackPixel);
    DebugRender::SetDisplay("ai", true);
    // Hidden records are dropped with the frame they were meant for, so showing the display again
    // does not bring the red back.
    EXPECT_EQ(showFrame(), kBlackPixel);

    // Neither asking about a display nor clearing it may create it, which the list below confirms.
    EXPECT_FALSE(DebugRender::GetDisplay("other"));
    DebugRender::Clear("other");
    EXPECT_THAT(DebugRender::List(), ElementsAre("ai"));

    // Passing null detaches the current proxy, so the red triangle drawn next reaches no display
    // and the frame stays black.
    DebugRender::Unregister(nullptr);
    DebugRender::Draw(wholeScreen(kRed));
    EXPECT_FALSE(DebugRender::GetDisplay(""));
    EXPECT_EQ(showFrame(), kBlackPixel);
}

TEST_F(DebugDrawing, ASphereFacesTheCameraAndTheRenderersStateIsKept) {
    // The turn carries the sphere's centre from (0, 0, 0.5) to (0.5, 0, 0), which is pixel (1 +
    // 0.5) / 2 * 64 = 48 across and 32 up.
    gl.rotate(90, 0, 1, 0);
    gl.setState(RenderState::Lighting, true);
    const matrix4 view = gl.getMatrix();
    const RenderStateSet states = gl.getAttributes();

    DebugRender::Draw(DebugRender::Sphere{{0, 0, 0.5f}, 0.25f, kRed});
    DebugRender::Draw(DebugRender::Line2D{{0, 0.125f}, {1, 0.125f}, kGreen, 4});
    showFrame();
    EXPECT_EQ(pixel(48, 32), kRedPixel);
    // A radius of 0.25 is 8 pixels, so the disc covers about 201; the tolerance allows for its
    // jagged rim.
    EXPECT_NEAR(countPixels(kRedPixel), kPi * 8 * 8, 12);
    EXPECT_EQ(pixel(32, 8), kGreenPixel);
    EXPECT_EQ(gl.getAttributes(), states);
    EXPECT_EQ(gl.getMatrix(), view);
    EXPECT_EQ(gl.getLineWidth(), 1);
}

TEST_F(DebugDrawing, QuadsAreTintedAndThoseWithNoTextureSkipped) {
    Texture* white = MiscTextureManager::i()->getGeneratedTexture(MiscTextureManager::GeneratedTextures::White);
    DebugRender::Draw(DebugRender::Texture2D{{0, 0}, {1, 1}, nullptr, kRed});
    // The two points are opposite corners, here given right to left: 0.5 by 0.25 of the screen is
    // 32 by 16 pixels.
    DebugRender::Draw(DebugRender::Texture2D{{0.5f, 0}, {0, 0.25f}, white, kGreen});
    showFrame();
    EXPECT_EQ(countPixels(kGreenPixel), 32 * 16);
    EXPECT_EQ(countPixels(kRedPixel), 0);
}

TEST_F(DebugDrawing, WireFramesAreQueuedAsTheirEdges) {
    DebugRender::Draw(DebugRender::Cube{OBB::fromCorners({0, 0, 0}, {2, 2, 2}).corners(), kRed}, "cube");
    const auto& edges = proxy.records("cube").all<DebugRender::Line>();
    EXPECT_EQ(edges.size(), 12u);
    for (const DebugRender::Line& edge : edges)
        EXPECT_EQ(distance(edge.from, edge.to), 2);

    // Four sides make 12 wires: 4 round each end and 4 between them. The ends have radius 1 at
    // height 0 and radius 3 at height 2, as the two points below show.
    DebugRender::Draw(DebugRender::Cylinder{{}, 1, 3, 2, kRed, 4}, "cylinder");
    const auto& wires = proxy.records("cylinder").all<DebugRender::Line>();
    ASSERT_EQ(wires.size(), 12u);
    EXPECT_THAT(wires[1].to, IsNear(vector3(1, 0, 0)));
    EXPECT_THAT(wires.back().to, IsNear(vector3(0, 2, 3)));

    DebugRender::Draw(DebugRender::RectOutline{{0, 0}, {1, 1}, kRed}, "flat");
    DebugRender::Draw(DebugRender::OvalOutline{{0.5f, 0.5f}, {0.1f, 0.2f}, kRed, 3}, "flat");
    const auto& outline = proxy.records("flat").all<DebugRender::Line2D>();
    ASSERT_EQ(outline.size(), 4u + 16u);
    EXPECT_EQ(outline.front().width, 1);
    // The oval's 16 segments end at its top, the centre's 0.5 plus the vertical radius of 0.2.
    EXPECT_THAT(outline.back().to, IsNear(vector2(0.5f, 0.7f)));
}

TEST_F(DebugDrawing, RunsOfFlatShapesAreQueuedAfterWhatCameBeforeAsSingleDrawsWouldBe) {
    const DebugRender::Line2D first{{0, 0}, {1, 0}, kRed, 2};
    const DebugRender::Line2D run[] = {{{0, 0}, {0, 1}, kGreen, 1}, {{0, 1}, {1, 1}, kRed, 3}};
    DebugRender::Draw(first, "flat");
    DebugRender::DrawLines2D(run, "flat");
    // An empty run must add nothing, so the count below stays at one single line plus two from the
    // run.
    DebugRender::DrawLines2D({}, "flat");
    const auto& lines = proxy.records("flat").all<DebugRender::Line2D>();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].width, 2);
    EXPECT_THAT(lines[1].to, IsNear(vector2(0, 1)));
    EXPECT_EQ(lines[2].width, 3);
    EXPECT_THAT(lines[2].colour, IsNear(kRed));
    EXPECT_TRUE(proxy.records("").all<DebugRender::Line2D>().empty()) << "only on the display named";

    const DebugRender::Tri2D faces[] = {wholeScreen(kGreen), wholeScreen(kRed)};
    DebugRender::DrawTris2D(faces);
    const auto& queued = proxy.records("").all<DebugRender::Tri2D>();
    ASSERT_EQ(queued.size(), 2u);
    EXPECT_THAT(queued.back().colour, IsNear(kRed));
    EXPECT_EQ(showFrame(), kRedPixel) << "the last triangle of the run is drawn last";
}

TEST_F(DebugDrawing, WorldTextIsPrintedWhereItsPointAppears) {
    ASSERT_TRUE(FontSystem::instance()->loadBitmapFont("default"));
    DebugRender::Draw(DebugRender::Text2D{{0.75f, 0.625f}, "H", kRed, TextJustification::Right});
    showFrame();
    const std::vector<Pixel> onScreen = frame();
    // Proves that the text left some red; otherwise two blank frames would pass the comparison at
    // the end.
    EXPECT_LT(countPixels(testing::Field(&Pixel::r, 0)), 64 * 64);

    gl.translate(0.25f, 0, 0);
    // The translation and the point add up to x = 0.5, which appears at (1 + 0.5) / 2 = 0.75.
    // Height 0 appears at 0.5, and the offset of 0.125 lifts it to 0.625, the place of the flat
    // text.
    DebugRender::Draw(DebugRender::WText3D{{0.25f, 0, 0}, u"H", kRed, 0.125f, TextJustification::Right});
    showFrame();
    EXPECT_EQ(frame(), onScreen);
}
