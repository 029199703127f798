/*
 * Draws into off-screen buffers and uses them as textures, with a manager that owns one target for
 * hyperspace and one for shadows. The manager's initialize takes the wanted sizes from the
 * graphics options and writes the real ones back. A RenderTexture is filled between Apply and
 * Unapply and used between Bind and Unbind, or projected from a light between StartShadow and
 * EndShadow. Apply and Unapply also count their calls in the manager while one is running, whether
 * or not the renderer succeeds.
 */
#include "Objects/Texture/RenderTexture.h"

#include "Lumenor/RenderScope.h"
#include "Objects/Core/gfxOptionsManager.h"

#include <algorithm>
#include <utility>

namespace {

constexpr PixelRect kInitialViewport{0, 0, 1280, 933};
constexpr unsigned kShadowDepthBits = 16;
constexpr int kUnitsForShadows = 3;

RenderTextureManager* s_manager = nullptr;

// Sides below 1 become 0 and the rest are capped at 65536 before the cast, which keeps it within
// the range of int: 512.7 gives 512.
int wholePixels(float side) {
    constexpr float Largest = 1 << 16;
    return side >= 1 ? static_cast<int>(std::min(side, Largest)) : 0;
}

std::unique_ptr<RenderTexture> createHyperspaceTarget(rndTable& gl, gfxOptionsManager& options) {
    if (!gl.hasFeature(RenderFeature::RenderTargets))
        return nullptr;
    auto target = std::make_unique<RenderTexture>(&gl);
    vector2 size = options.getHSTextureSize();
    if (!target->Initialize(size, PBufferTexture::Colour, 0, true)) {
        // createShadowTarget runs next and gives up at once when this feature is off.
        gl.disableFeature(RenderFeature::RenderTargets);
        return nullptr;
    }
    target->GetSize(size);
    options.setHSTextureSize(size);
    return target;
}

std::unique_ptr<RenderTexture> createShadowTarget(rndTable& gl, gfxOptionsManager& options) {
    if (!gl.hasFeature(RenderFeature::RenderTargets) || !gl.hasFeature(RenderFeature::DepthTextures) ||
        gl.getNumTextureUnits() < kUnitsForShadows)
        return nullptr;
    auto target = std::make_unique<RenderTexture>(&gl);
    vector2 size = options.getShadowTextureSize();
    if (!target->Initialize(size, PBufferTexture::Depth, kShadowDepthBits, false)) {
        // Only depth textures are given up here, so a hyperspace target made earlier stays in use.
        gl.disableFeature(RenderFeature::DepthTextures);
        return nullptr;
    }
    target->GetSize(size);
    options.setShadowTextureSize(size);
    return target;
}

}  // namespace

RenderTexture::~RenderTexture() {
    if (m_buffer)
        m_gl.destroyRenderTarget(m_buffer);
}

bool RenderTexture::Initialize(const vector2& size, PBufferTexture kind, unsigned depthBits, bool alpha) {
    // The old buffer goes before the new one is made, so a failure leaves none at all.
    if (m_buffer)
        m_gl.destroyRenderTarget(m_buffer);
    m_buffer = m_gl.createRenderTarget(wholePixels(size.x), wholePixels(size.y), kind, depthBits, alpha);
    return m_buffer != nullptr;
}

bool RenderTexture::InitializeState(bool onlyOnce, bool setViewport) {
    if (m_stateInitialised && onlyOnce)
        return false;
    // Noted for unconditional calls too, so a later call with `onlyOnce` does nothing.
    m_stateInitialised = true;
    m_gl.resetState();
    if (setViewport)
        m_gl.setViewport(kInitialViewport);
    return true;
}

bool RenderTexture::GetSize(vector2& size) const {
    if (m_buffer)
        size = {static_cast<float>(m_buffer->width), static_cast<float>(m_buffer->height)};
    return m_buffer != nullptr;
}

bool RenderTexture::Apply() {
    if (s_manager)
        ++s_manager->m_applyCount;
    return m_gl.applyRenderTarget(m_buffer);
}

bool RenderTexture::Unapply() {
    if (s_manager)
        ++s_manager->m_unapplyCount;
    return m_gl.unapplyRenderTarget(m_buffer);
}

void RenderTexture::Bind(PBufferTexture kind) {
    m_gl.bindRenderTarget(m_buffer, kind, true);
}

void RenderTexture::Unbind(PBufferTexture kind) {
    m_gl.releaseRenderTarget(m_buffer, kind);
}

void RenderTexture::StartShadow(const matrix4& lightTransform, float fieldOfView, float aspect, float nearPlane,
                                float farPlane, int unit, const ShadowTile& tile) {
    // Kept for EndShadow, which must clean up the same unit.
    m_shadowUnit = unit;
    m_gl.setActiveTexture(unit);
    for (int coord = 0; coord < kTexCoordCount; ++coord) {
        m_gl.setTexgenMode(TexCoord(coord), TexgenMode::EyeLinear);
        // Identity planes hand on the eye coordinates unchanged, leaving the whole projection to
        // the texture matrix.
        m_gl.setTexgenPlane(TexCoord(coord), TexgenPlane::Eye, matrix4::identity().row(coord));
    }

    // From the light's clip space, -1 to 1, to texture coordinates and depths, 0 to 1, and on to the tile.
    m_gl.setMatrixMode(MatrixMode::Texture);
    // Later calls apply to a vertex earlier, so the tile comes last: with scale 0.5 and offset
    // 0.5, an x of -1 becomes 0 and then 0.5, while 1 stays 1. No identity is loaded here, so the
    // matrix must start as one, which is how EndShadow leaves it.
    if (tile.scale != 1.0f || tile.offset != vector2{}) {
        m_gl.translate(tile.offset.x, tile.offset.y, 0.0f);
        m_gl.scale(tile.scale, tile.scale, 1.0f);
    }
    m_gl.translate(0.5f, 0.5f, 0.5f);
    m_gl.scale(0.5f, 0.5f, 0.5f);
    m_gl.perspective(fieldOfView, aspect, nearPlane, farPlane);
    m_gl.multMatrix(lightTransform);
    m_gl.setMatrixMode(MatrixMode::ModelView);

    m_gl.bindRenderTarget(m_buffer, PBufferTexture::Depth, false);
}

void RenderTexture::EndShadow() {
    // Taking the unit sets it back to -1, so each EndShadow needs a StartShadow before it.
    const ScopedTextureUnit active(m_gl, std::exchange(m_shadowUnit, -1));
    for (int coord = 0; coord < kTexCoordCount; ++coord)
        m_gl.setTexgenMode(TexCoord(coord), TexgenMode::Off);
    Unbind(PBufferTexture::Depth);
    m_gl.setMatrixMode(MatrixMode::Texture);
    m_gl.loadIdentity();
    m_gl.setMatrixMode(MatrixMode::ModelView);
}

void RenderTexture::ShowBufferDebug(PBufferTexture kind, float x0, float y0, float x1, float y1) {
    const ScopedMatrix modelView(m_gl, MatrixMode::ModelView);
    m_gl.loadIdentity();
    const ScopedMatrix projection(m_gl, MatrixMode::Projection);
    m_gl.loadIdentity();
    m_gl.ortho(0, 1024, 0, 768, -100, 100);

    const ScopedAttributes states(m_gl, {RenderState::Texture0});
    const ScopedBlendFactors blend(m_gl, BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha);
    const ScopedColour colour(m_gl, {0.5f, 0.5f, 0.5f, 1});

    Bind(kind);
    m_gl.begin(PrimitiveType::Quads);
    for (const vector2 corner : {vector2(0, 0), vector2(1, 0), vector2(1, 1), vector2(0, 1)}) {
        m_gl.texCoord(corner.x, corner.y);
        m_gl.vertex(corner.x == 0 ? x0 : x1, corner.y == 0 ? y0 : y1, 0);
    }
    m_gl.end();
    Unbind(kind);
}

bool RenderTextureManager::startup() {
    // A second start drops the old manager with its targets and counts instead of failing.
    shutdown();
    s_manager = new RenderTextureManager;
    return true;
}

bool RenderTextureManager::shutdown() {
    // The targets free their buffers through the renderer table, so it must still be there.
    return std::unique_ptr<RenderTextureManager>(std::exchange(s_manager, nullptr)) != nullptr;
}

RenderTextureManager* RenderTextureManager::i() {
    return s_manager;
}

void RenderTextureManager::initialize(rndTable* table) {
    gfxOptionsManager& options = *gfxOptionsManager::i();
    // Made from left to right, which the feature checks rely on. Targets from an earlier call are
    // freed only after both new ones have been tried.
    m_textures = {createHyperspaceTarget(*table, options), createShadowTarget(*table, options)};
}

void RenderTextureManager::getStats(unsigned& applies, unsigned& unapplies) const {
    applies = m_applyCount;
    unapplies = m_unapplyCount;
}

void RenderTextureManager::setStats(unsigned applies, unsigned unapplies) {
    m_applyCount = applies;
    m_unapplyCount = unapplies;
}
