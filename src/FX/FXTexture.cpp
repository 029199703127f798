/*
 * Sets blending and texture state for effects and draws textured squares in batches. A texture
 * object holds one texture, a flip book or neither; callers turn a time into a frame, and the
 * frame into a texture and its coordinates. The batch gathers squares while their texture stays
 * the same, then has its binding set the state and draws them together. Batches share one static
 * vertex buffer, so just one may hold undrawn squares at a time.
 */
#include "FX/FXTexture.h"

#include "Debug/Debug.h"
#include "Objects/Texture/TextureRegistry.h"
#include "Util/Text.h"

#include <set>

namespace {

// A multiple of a square's six vertices, so that the equality test in add meets the full buffer
// exactly, after 64 squares.
constexpr int kMaxQuadVertices = 64 * 6;
FatVertex s_quadVertices[kMaxQuadVertices];

}  // namespace

void FXBlending::apply(const rndTable& gl, int blending) {
    using enum BlendFactor;
    constexpr std::pair<BlendFactor, BlendFactor> kFactors[] = {
        {One, Zero}, {SrcAlpha, InvSrcAlpha}, {One, One}, {DestColour, Zero}, {SrcAlpha, One}};
    // A value out of range falls back to None, where One and Zero overwrite what is there although
    // blending stays on.
    const auto [source, dest] = kFactors[blending >= None && blending <= AdditiveAlpha ? blending : None];
    gl.setState(RenderState::Blend, true);
    gl.setBlendSource(source);
    gl.setBlendDest(dest);
}

vector4 FXBlending::faded(const vector4& colour, float fade, int blending) {
    if (blending == Alpha)
        return {colour.xyz(), colour.w * fade};
    // Additive blending ignores alpha, so the fade goes into the colour itself: (1, 0.5, 0, 1) at
    // 0.5 becomes (0.5, 0.25, 0, 1).
    return blending == Additive ? vector4(colour.xyz() * fade, colour.w) : colour;
}

FXTexture::FXTexture(const std::string& name, int blending, TextureWrap wrap) : m_blending(blending), m_wrap(wrap) {
    if (name.empty())
        return;
    if (endsWithNoCase(name, ".anim"))
        m_animation = TextureAnim::loadAnimation(name);
    else
        m_texture.reset(TextureRegistry::i()->find(name));
    // Many effects share a texture, and each type loads it again after its resources were let go: tell of it once.
    static std::set<std::string, LessNoCase> s_missing;
    if (!m_animation && !m_texture && s_missing.insert(name).second)
        dbTracef("FX -- could not load texture '%s'", name.c_str());
}

unsigned FXTexture::frameCount() const {
    return m_animation ? m_animation->getNumTextures() : 1;
}

unsigned FXTexture::frameAt(float time) const {
    return m_animation ? m_animation->calculateFrame(time) : 0;
}

Texture* FXTexture::textureOfFrame(unsigned frame) const {
    return m_animation ? m_animation->getTexture(frame) : m_texture.get();
}

FXTexture::Corners FXTexture::cornersOfFrame(unsigned frame) const {
    vector2 corners[4];
    return m_animation && m_animation->getUV(frame, corners) ? std::to_array(corners) : kWholeTexture;
}

void FXTexture::bind(Texture* texture) const {
    ++s_bindCount;
    const rndTable& gl = *Core::getTable();
    FXBlending::apply(gl, m_blending);
    // With no texture the unit is switched off, so that one bound earlier does not show.
    gl.setState(RenderState::Texture0, texture != nullptr);
    if (!texture)
        return;
    texture->bind();
    gl.setTextureMode(TextureMode::Modulate);
    gl.setTextureWrap(m_wrap, m_wrap, m_wrap);
    gl.setTextureFilter(TextureFilter::Linear, TextureFilter::Linear);
    gl.setTextureAnisotropy(0);
}

void FXQuadBatch::add(const vector3& centre, const vector3& right, const vector3& up, const vector4& colour,
                      Texture* texture, const FXTexture::Corners& corners) {
    // This comes before m_texture changes, because flush binds the texture of the squares already
    // gathered.
    if (m_vertexCount == kMaxQuadVertices || texture != m_texture)
        flush();
    m_texture = texture;
    const vector3 positions[] = {centre - right - up, centre - right + up, centre + right + up, centre + right - up};
    // Two triangles with the same winding, sharing the diagonal between corners 1 and 3.
    for (const int corner : {0, 1, 3, 3, 1, 2})
        s_quadVertices[m_vertexCount++] = fxVertex(positions[corner], colour, corners[corner]);
}

void FXQuadBatch::flush() {
    if (m_vertexCount == 0)
        return;
    if (m_binding)
        m_binding->bind(m_texture);
    Core::getTable()->drawImmediate(PrimitiveType::Triangles, m_vertexCount, s_quadVertices, kEffectTexturedVertex);
    m_vertexCount = 0;
}
