/*
 * Drives the renderer through the gl table and reads the state back: switches, matrices and the
 * text of recorded calls. The active texture unit, the switches and the matrix stacks carry over
 * from call to call within a test, so the order of calls matters. The scoped helpers put back what
 * they changed when their block ends.
 */
#include "Lumenor/RenderScope.h"
#include "Support/MathMatchers.h"
#include "Support/Render/RenderTest.h"

namespace {

using RendererState = NullRenderTest;

TEST_F(RendererState, EveryEntryIsADistinctFunctionWithAName) {
    using Entry = void (*)();
    // The table is read as a plain array of function pointers, so a member of another kind in it
    // would break this test.
    const auto entries = std::bit_cast<std::array<Entry, sizeof(rndTable) / sizeof(Entry)>>(gl);
    EXPECT_EQ(std::set(entries.begin(), entries.end()).size(), entries.size());
    for (const Entry entry : entries)
        EXPECT_NE(gl.getEntryName(entry), nullptr);
}

TEST_F(RendererState, AStateListSwitchesEverythingElseOff) {
    gl.setActiveTexture(1);
    EXPECT_FALSE(gl.setState(RenderState::TexgenS, true));
    gl.setActiveTexture(0);
    EXPECT_FALSE(gl.getState(RenderState::TexgenS));
    {
        const ScopedAttributes states(gl, {RenderState::Blend});
        EXPECT_TRUE(gl.getState(RenderState::Blend));
        EXPECT_EQ(gl.getAttributes().count(), 1u);
    }
    gl.setActiveTexture(1);
    EXPECT_TRUE(gl.getState(RenderState::TexgenS));
    EXPECT_TRUE(gl.getState(RenderState::DepthTest));
    EXPECT_FALSE(gl.getState(RenderState::Blend));
}

TEST_F(RendererState, MatricesMultiplyFromTheRightOnSeparateStacks) {
    gl.translate(1, 0, 0);
    {
        const ScopedMatrix projection(gl, MatrixMode::Projection);
        gl.perspective(90, 2, 1, 3);
        // A corner of the far plane: x is halved by the aspect of 2, and the depth is -2 * -3 - 3
        // = 3, equal to w. The translation above does not show, being on the other stack.
        EXPECT_THAT(gl.getMatrix() * vector4(6, 3, -3, 1), IsNear(vector4(3, 3, 3, 3)));
        EXPECT_THAT(gl.getMatrix() * vector4(0, 0, -1, 1), IsNear(vector4(0, 0, -1, 1)));
    }
    gl.rotate(90, 0, 0, 2);
    gl.popMatrix();  // nothing was pushed on this stack
    // The rotation acts first, (1, 0, 0) to (0, 1, 0), then the translation gives (1, 1, 0); the
    // other order would give (0, 2, 0).
    EXPECT_THAT(gl.getMatrix() * vector3(1, 0, 0), IsNear(vector3(1, 1, 0)));
}

TEST_F(RendererState, CallsCanBeRecorded) {
    EXPECT_THAT(callsOf([&] {
                    gl.setState(RenderState::Blend, true);
                    gl.setColour({0.5f, 0, 0, 1});
                    gl.checkpoint("glare", 1);
                }),
                testing::ElementsAre("setState(6, 1)", "setColour({0.5, 0, 0, 1})", "checkpoint(glare, 1)"));
}

}  // namespace
