/*
 * Draws simple quads through the render interface and reads pixels back from a frame of 64 by 64.
 * Each test sets up some state, draws, and compares a pixel with a colour worked out by hand: (16,
 * 32) lies in the left half and (48, 32) in the right. State stays in force from one draw to the
 * next within a test, so the order of the calls is part of what is checked.
 */
#include "Debug/ReportCapture.h"
#include "Lumenor/RenderScope.h"
#include "Support/Render/RenderTest.h"

#include <cstring>

namespace {

constexpr Pixel kBlack{0, 0, 0};
constexpr Pixel Red{255, 0, 0};
constexpr Pixel Green{0, 255, 0};

class Drawing : public RenderTest {
protected:
    // Makes a texture of a single texel, which looks the same at whatever coordinates it is read.
    // It stays bound to the active unit, and the tests rely on that instead of binding it
    // themselves.
    unsigned makeTexture(std::array<std::uint8_t, 4> texel) {
        const unsigned handle = gl.createTexture();
        gl.bindTexture(handle);
        gl.setTextureImage(TextureFormat::RGBA8888, 0, 1, 1, 0, texel.data());
        return handle;
    }

    /// Eight vertices: a red quad over the left half of the frame, and a green one over the right.
    static void writeTwoQuads(const VertexBufferDescriptor& layout) {
        const vector2 corners[] = {{-1, -1}, {0, -1}, {0, 1}, {-1, 1}};
        for (int i = 0; i < 8; ++i) {
            // i / 4 is 0 for the first four vertices and 1 for the rest, which moves the second
            // quad one unit to the right: vertex 5 takes corner (0, -1) and lands on (1, -1).
            layout.m_position.at<vector3>(i) = {corners[i % 4].x + i / 4, corners[i % 4].y, 0};
            // The lowest byte is red and the highest alpha, so 0xFF0000FF is opaque red and
            // 0xFF00FF00 opaque green.
            layout.m_colour.at<std::uint32_t>(i) = i < 4 ? 0xFF0000FF : 0xFF00FF00;
        }
    }

    static constexpr VertexMask kColoured = VertexComponent::Position | VertexComponent::Colour;
};

TEST_F(Drawing, BlendsAndTestsDepth) {
    gl.setColour({1, 0, 0, 1});
    drawQuad(-1, -1, 1, 1, 0);
    gl.setColour({0, 1, 0, 0.5f});
    drawQuad(-1, -1, 1, 1, 0.5f);
    // The green quad lies behind the red one and is turned away by the depth test.
    EXPECT_EQ(centrePixel(), Red);

    // Only blending is listed here, and the same quad at the same depth now gets through.
    const ScopedAttributes states(gl, {RenderState::Blend});
    const ScopedBlendFactors blend(gl, BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha);
    drawQuad(-1, -1, 1, 1, 0.5f);
    // Half green over red gives 127.5, rounded to 128, in both channels. Alpha is blended by the
    // same factors: 0.5 * 0.5 + 1 * 0.5 = 0.75, or 191.
    EXPECT_THAT(centrePixel(), IsColour({128, 128, 0, 191}));
}

TEST_F(Drawing, TheStencilMasksLaterDrawingAndTheFrameCanBeCopiedToATexture) {
    gl.pushAttributes({RenderState::StencilTest});
    gl.setStencilFunc(CompareFunc::Always, 1, ~0u);
    // Wherever the red quad is drawn, the reference value 1 goes into the stencil. The full-size
    // green quad then passes only where that value is not 1, which is the right half.
    gl.setStencilOp(StencilOp::Keep, StencilOp::Keep, StencilOp::Replace);
    gl.setColour({1, 0, 0, 1});
    drawQuad(-1, -1, 0, 1);
    gl.setStencilFunc(CompareFunc::NotEqual, 1, ~0u);
    gl.setColour({0, 1, 0, 1});
    drawQuad();
    EXPECT_EQ(pixel(16, 32), Red);
    EXPECT_EQ(pixel(48, 32), Green);

    // The copy goes into the texture bound at the time, so an empty one is made first.
    makeTexture({});
    gl.copyTextureImage(TextureFormat::RGBA8888, 0, 64, 64);
    // With the frame wiped, the red and green found below can only come from the texture; the
    // white colour passes its texels on unchanged.
    gl.clear(ClearFlag::All);
    gl.pushAttributes({RenderState::Texture0});
    gl.setColour({1, 1, 1, 1});
    drawQuad();
    EXPECT_EQ(pixel(16, 32), Red);
    EXPECT_EQ(pixel(48, 32), Green);
}

TEST_F(Drawing, CullModeNoneKeepsBothFaces) {
    gl.setColour({1, 0, 0, 1});
    // The left and right edges are swapped, which reverses the order of the corners and shows the
    // quad's back.
    drawQuad(1, -1, -1, 1);
    EXPECT_EQ(centrePixel(), kBlack);
    gl.setCullFace(CullMode::None);
    drawQuad(1, -1, -1, 1);
    EXPECT_EQ(centrePixel(), Red);
}

TEST_F(Drawing, ClearIgnoresWriteMasksAndLeavesThemInForce) {
    gl.setColourWrite(false, false, false, false);
    gl.setClearColour({0, 1, 0, 1});
    gl.clear(ClearFlag::All);
    // Leaves no trace, as the masks are still off after the clear; had the clear lifted them, this
    // quad would cover the green.
    drawQuad();
    EXPECT_EQ(centrePixel(), Green);
}

TEST_F(Drawing, PlanesAndLightsStayWhereTheyWereGiven) {
    {
        // The rotation ends with this block, before anything is drawn. Plane and light must keep
        // the directions they had under it, and not follow the matrix of the draw.
        const ScopedMatrix turned(gl);
        gl.rotate(90, 0, 1, 0);  // +z turns into +x, and -x into +z
        // Under the rotation this plane keeps the half where x is positive, so the left pixel
        // stays black. The light, a direction since its last value is 0, ends up shining from +z
        // straight onto the quad.
        gl.setClipPlane({0, 0, 1, 0});
        gl.setLightPosition(0, {-1, 0, 0, 0});
    }
    gl.enableLight(0, true);
    gl.setLightColour(0, LightColour::Diffuse, {1, 1, 1, 1});
    // Without ambient light the green can come from the lamp alone.
    gl.setAmbient({0, 0, 0, 1});
    gl.setMaterial(MaterialColour::Diffuse, {0, 1, 0, 1});
    gl.pushAttributes({RenderState::Lighting, RenderState::ClipPlane0});
    drawQuad();
    EXPECT_EQ(pixel(16, 32), kBlack);
    EXPECT_THAT(pixel(48, 32), IsColour(Green));
}

TEST_F(Drawing, LinearFogReachesItsDensityAtItsEnd) {
    gl.setMatrixMode(MatrixMode::Projection);
    // Makes room for a depth of 100, which the quad needs to lie exactly at the end of the fog.
    gl.ortho(-1, 1, -1, 1, 0, 200);
    gl.setFog({.type = FogType::Linear, .start = 0, .end = 100, .density = 0.25f, .colour = {0, 0, 0, 1}});
    gl.setState(RenderState::Fog, true);
    drawQuad(-1, -1, 1, 1, -100);
    // At its end the fog covers a quarter and no more, as its density says: 255 * 0.75 = 191.
    EXPECT_THAT(centrePixel(), IsColour({191, 191, 191}));
}

TEST_F(Drawing, UnitsCombineAndSurviveEditsOfOtherTextures) {
    makeTexture({100, 0, 0, 255});
    gl.setTextureFilter(TextureFilter::LinearMipLinear, TextureFilter::LinearMipLinear);
    gl.setActiveTexture(1);
    const unsigned green = makeTexture({0, 50, 0, 255});
    gl.setTextureMode(TextureMode::Combine);
    // Adds both units' texels and doubles the sum: (100 + 0) * 2 = 200 red and (0 + 50) * 2 = 100
    // green.
    gl.setCombineFunction(CombineChannel::Colour, CombineFunction::Add, 2);
    gl.pushAttributes({RenderState::Texture0, RenderState::Texture1});
    drawQuad();
    EXPECT_THAT(centrePixel(), IsColour({200, 100, 0}));

    // The driver gives the deleted texture's name to the next one.
    gl.deleteTexture(green);
    // Unit 1 is still active, so the new texture takes the deleted one's place there. If a reused
    // name were mistaken for the binding already in force, the blue would be missing.
    makeTexture({0, 0, 50, 255});
    // Unit 2 is not switched on, so its texel must not add to the sum, nor may binding it disturb
    // the other two units.
    gl.setActiveTexture(2);
    makeTexture({9, 9, 9, 9});
    drawQuad();
    EXPECT_THAT(centrePixel(), IsColour({200, 0, 100}));
}

TEST_F(Drawing, VertexArraysDrawFromTheirStartWithEitherIndexWidth) {
    const unsigned array = gl.createVertexArray(kColoured, 8);
    writeTwoQuads(*gl.lockVertexArray(array));
    gl.unlockVertexArray(array);

    const std::uint16_t shortIndices[] = {0, 1, 2, 0, 2, 3};
    // The array is applied from vertex 4 on, so index 0 means the first corner of the green quad
    // and the left half stays black.
    gl.applyVertexArray(array, kColoured, 4, 4);
    // A negative count stands for its magnitude: six indices are drawn, and with the four below
    // the counter reaches 10.
    gl.drawIndexed(PrimitiveType::Triangles, -6, shortIndices);
    EXPECT_EQ(pixel(16, 32), kBlack);
    EXPECT_EQ(pixel(48, 32), Green);

    const std::uint32_t longIndices[] = {0, 1, 2, 3};
    gl.applyVertexArray(array, kColoured, 0, 8);
    // Without the colours of the array, the quad takes the current colour, white.
    gl.disableArrayElement(VertexComponent::Colour);
    gl.drawIndexed(PrimitiveType::Quads, 4, longIndices);
    EXPECT_EQ(pixel(16, 32), (Pixel{255, 255, 255}));
    EXPECT_EQ(gl.getCounter(RenderCounter::ArrayIndices), 10u);
}

TEST_F(Drawing, BuffersTakePartialWritesAndListsTakeTheCurrentState) {
    VertexBufferDescriptor layout = gl.getVertexLayout(kColoured, 8);
    gl.bindBuffer(gl.createBuffer());
    // Reserves the space without filling it; the vertices are written through the mapped address,
    // for which the layout has to be rebased first.
    gl.setBufferData(layout.m_size, nullptr, BufferUsage::Dynamic);
    gl.rebaseDescriptor(layout, gl.mapBuffer());
    writeTwoQuads(layout);
    gl.unmapBuffer();
    gl.setVertexArrays(kColoured, layout, 0, 8, true);
    gl.drawArrays(PrimitiveType::Quads, 4);
    EXPECT_EQ(pixel(16, 32), Red);

    const std::vector<std::uint32_t> blue(4, 0xFFFF0000);
    // Sixteen bytes are four colours, so only the first quad turns blue and the positions stay
    // untouched.
    gl.setBufferSubData(layout.m_colour.offset, 16, blue.data());
    const unsigned list = gl.createLists(1);
    gl.beginList(list);
    gl.drawArrays(PrimitiveType::Quads, 4);
    gl.endList();
    EXPECT_EQ(pixel(48, 32), kBlack);
    // Moved after the list was recorded. The quad made for the left half appears in the right one,
    // so the list draws under the matrix in force when it is called.
    gl.translate(1, 0, 0);
    gl.callList(list);
    EXPECT_EQ(pixel(48, 32), (Pixel{0, 0, 255}));
}

TEST_F(Drawing, AProgramRunsOnlyWhileItIsLoadedAndOn) {
    // Ignores the vertex colour and puts out local parameter 0, so a running program can be told
    // from the red set below.
    const char* text = "!!ARBfp1.0\nMOV result.color, program.local[0];\nEND";
    gl.bindProgram(ProgramTarget::Fragment, gl.createProgram());
    gl.setState(RenderState::FragmentProgram, true);
    gl.setColour({1, 0, 0, 1});

    ReportCapture reports;
    // The state is on but no valid program is loaded, so the next quad must come out in the plain
    // colour and not fail.
    EXPECT_FALSE(gl.loadProgram(ProgramTarget::Fragment, "!!ARBfp1.0\nMOV;"));
    EXPECT_TRUE(reports.contains("refused"));
    drawQuad();
    EXPECT_EQ(centrePixel(), Red);

    EXPECT_TRUE(gl.isProgramNative(ProgramTarget::Fragment, text));
    ASSERT_TRUE(gl.loadProgram(ProgramTarget::Fragment, text));
    gl.setProgramLocal(ProgramTarget::Fragment, 0, {0.2f, 0.4f, 0.6f, 1});
    drawQuad();
    // 0.2, 0.4 and 0.6 of 255.
    EXPECT_EQ(centrePixel(), (Pixel{51, 102, 153}));

    gl.setState(RenderState::FragmentProgram, false);
    drawQuad();
    EXPECT_EQ(centrePixel(), Red);
}

// The fixture fails the test on any error of the driver.
TEST_F(Drawing, NoValueFromAScriptUpsetsTheDriver) {
    makeTexture({1, 2, 3, 4});
    // Negative, small, large and unknown values are cast to each enumeration in turn. The settings
    // of one round stay in force in the next, so the codes are also met in combination.
    for (const int code : {-1, 0, 1, 3, 7, 200, 0x206, 0x30A, 0x505, 0x605, 0xC01, 0xC04, 0xC05, 0x7FFFFFFF}) {
        for (int coord = 0; coord < kTexCoordCount; ++coord) {
            gl.setTexgenMode(TexCoord(coord), TexgenMode(code));
            gl.setState(texgenState(TexCoord(coord)), true);
        }
        gl.setState(RenderState(code), true);
        gl.setBlendSource(BlendFactor(code));
        gl.setDepthFunc(CompareFunc(code));
        gl.setCullFace(CullMode(code));
        gl.setStencilOp(StencilOp(code), StencilOp(code), StencilOp(code));
        gl.setTextureMode(TextureMode(code));
        gl.setTextureFilter(TextureFilter(code), TextureFilter(code));
        gl.setTextureAnisotropy(0);
        gl.setCombineFunction(CombineChannel::Alpha, CombineFunction(code), 3);
        gl.setCombineSource(CombineChannel(code), code, CombineSource(code), CombineOperand(code));
        gl.setMaterial(MaterialColour::Shininess, {static_cast<float>(code), 0, 0, 0});
        gl.setLineWidth(static_cast<float>(code));
        gl.setProgramEnv(ProgramTarget::Fragment, code, {});
        gl.checkpoint("step", 1);
        // Drawing in every round makes the driver use the state just set, as some errors appear
        // only then.
        drawQuad();
    }
    gl.present();
}

}  // namespace
