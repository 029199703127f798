/*
 * Switches the renderer to text drawing and back. A call with true stores the present values in
 * the object before it replaces them, and the matching call with false writes them back, so a
 * second true in between would overwrite what was kept.
 */
#include "Objects/Texture/Font/TextRenderState.h"

#include "Lumenor/rndTable.h"
#include "Objects/Core/Draw.h"

namespace {

constexpr std::pair<RenderState, bool> kFlatTexturing[] = {
    {RenderState::DepthTest, false},
    {RenderState::CullFace, false},
    {RenderState::Lighting, false},
    {RenderState::Texture0, true},
};

/// Sets a switch and keeps what it was, or puts that back.
void switchState(const rndTable& gl, RenderStateSet& kept, bool set, RenderState state, bool wanted) {
    // The state's enum value is its index in the set.
    const auto bit = static_cast<std::size_t>(state);
    if (set) {
        kept[bit] = gl.setState(state, wanted);
    } else {
        gl.setState(state, kept[bit]);
    }
}

}  // namespace

void TextRenderState::setProjection(const rndTable& gl, bool set) {
    // The old projection is kept in m_projection, but the model view goes onto the renderer's
    // stack. Both paths therefore change to ModelView before they push or pop, and both end in
    // that mode.
    gl.setMatrixMode(MatrixMode::Projection);
    if (!set) {
        gl.loadMatrix(m_projection);
        gl.setMatrixMode(MatrixMode::ModelView);
        gl.popMatrix();
        return;
    }
    const vector4* drawWindow = Draw::getInstance()->getWindow();
    // Without a draw window the projection runs from 0 to 1 both ways, the screen units in which
    // typefaces place their glyphs.
    const vector4 window = drawWindow ? *drawWindow : vector4(0.0f, 1.0f, 0.0f, 1.0f);
    m_projection = gl.getMatrix();
    gl.loadIdentity();
    gl.ortho2D(window.x, window.y, window.z, window.w);
    gl.setMatrixMode(MatrixMode::ModelView);
    gl.pushMatrix();
    gl.loadIdentity();
}

void TextRenderState::setBlending(const rndTable& gl, bool set) {
    switchState(gl, m_states, set, RenderState::Blend, true);
    // The factors must be read before the two calls below replace them.
    if (set) {
        m_blendSource = gl.getBlendSource();
        m_blendDest = gl.getBlendDest();
    }
    gl.setBlendSource(set ? BlendFactor::SrcAlpha : m_blendSource);
    gl.setBlendDest(set ? BlendFactor::InvSrcAlpha : m_blendDest);
}

void TextRenderState::setAll(const rndTable& gl, bool set) {
    setProjection(gl, set);
    setBlending(gl, set);
    for (const auto& [state, wanted] : kFlatTexturing) {
        switchState(gl, m_states, set, state, wanted);
    }
    if (set) {
        m_textureMode = gl.getTextureMode();
    }
    gl.setTextureMode(set ? TextureMode::Modulate : m_textureMode);
}
