/*
 * Binds, fills and samples textures by passing the work to the renderer behind m_gl. The renderer
 * acts on a current state: the active unit, the selected target and the texture bound there.
 * Scoped objects change the unit or target for the length of a block. setData, copyData and the
 * static setters rely on that state as they find it, so their callers choose unit, target and
 * texture first, while the setTexture family selects the target itself. Reference counts are left
 * to the TextureRegistry.
 */
#include "Objects/Texture/Texture.h"

#include "Lumenor/RenderScope.h"
#include "Objects/Texture/Resample.h"
#include "Objects/Texture/TextureRegistry.h"

#include <algorithm>

namespace {

// Sets the parameters of the texture bound to the selected target, so both callers hold a
// ScopedTextureTarget while they call it.
void setSampling(TextureFilter filter, unsigned anisotropy, TextureWrap wrap) {
    Texture::setFilter(filter);
    Texture::setWrap(wrap);
    Texture::setAnisotropy(anisotropy);
}

}  // namespace

Texture::Texture(TextureRegistry& registry, TextureTarget target)
    : m_registry(registry), m_target(target), m_handle(m_gl->createTexture()) {
    // This replaces whatever unit 0 had bound, then returns to the active unit. With unit 2
    // active, the new texture ends up bound on units 0 and 2.
    bind(0);
    bind();  // what follows, and the uploads of whoever made the texture, go to the active unit
    // bind() puts the previous target back, so the target has to be selected again before the
    // setters below can reach this texture.
    const ScopedTextureTarget selected(*m_gl, m_target);
    setFilter(getMinFilter(), getMagFilter());
    setWrap(TextureWrap::Repeat);
    setAnisotropy(getAnisotropy());
}

Texture::~Texture() {
    m_gl->deleteTexture(m_handle);
}

// After true this object is gone, so the caller must not touch it again.
bool Texture::release() {
    return m_registry.releaseTexture(this);
}

bool Texture::reference() {
    return m_registry.referenceTexture(this);
}

// With 8 units, 0 to 7 are accepted. The check comes before the unit is made active, so a refused
// call changes nothing.
bool Texture::bind(int unit) const {
    if (unit < 0 || unit >= m_numTextureUnits)
        return false;
    const ScopedTextureUnit active(*m_gl, unit);
    return bind();
}

bool Texture::bind() const {
    // setTextureTarget returns the target it replaces, which lets the binding go to m_target and
    // the selection return to what the caller had.
    const TextureTarget previous = m_gl->setTextureTarget(m_target);
    m_gl->bindTexture(m_handle);
    m_gl->setTextureTarget(previous);
    return true;
}

// The texture must already be bound on the active unit. This selects the target but does not bind,
// so otherwise the pixels would go to another texture.
bool Texture::setTexture(TextureFormat format, int level, int width, int height, int depth, const void* pixels,
                         TextureFilter filter, unsigned anisotropy, TextureWrap wrap) {
    const ScopedTextureTarget selected(*m_gl, m_target);
    setData(format, level, width, height, depth, pixels);
    setSampling(filter, anisotropy, wrap);
    return true;
}

bool Texture::setTexture(int unit, TextureFormat format, int level, int width, int height, int depth,
                         const void* pixels, TextureFilter filter, unsigned anisotropy, TextureWrap wrap) {
    if (!bind(unit))
        return false;
    // bind(unit) has already switched back to the earlier unit, so the unit is made active once
    // more for the upload.
    const ScopedTextureUnit active(*m_gl, unit);
    return setTexture(format, level, width, height, depth, pixels, filter, anisotropy, wrap);
}

bool Texture::setSubTexture(int unit, TextureFormat format, int level, int x, int y, int z, int width, int height,
                            int depth, const void* pixels, TextureFilter filter, unsigned anisotropy,
                            TextureWrap wrap) {
    if (!bind(unit))
        return false;
    const ScopedTextureUnit active(*m_gl, unit);
    const ScopedTextureTarget selected(*m_gl, m_target);
    setSubData(format, level, x, y, z, width, height, depth, pixels);
    setSampling(filter, anisotropy, wrap);
    return true;
}

// The format and bits per pixel follow the latest upload, but the size follows level 0 alone:
// after 256 by 128 at level 0 and 128 by 64 at level 1, getWidth() still gives 256.
void Texture::setData(TextureFormat format, int level, int width, int height, int depth, const void* pixels) {
    m_format = format;
    m_bitsPerPixel = m_gl->setTextureImage(format, level, width, height, depth, pixels);
    if (level == 0) {
        m_width = width;
        m_height = height;
        m_depth = depth;
    }
}

void Texture::setSubData(TextureFormat format, int level, int x, int y, int z, int width, int height, int depth,
                         const void* pixels) {
    m_gl->setTextureSubImage(format, level, {x, y, width, height}, z, depth, pixels);
}

void Texture::copyData(TextureFormat format, int level, int width, int height) {
    m_gl->copyTextureImage(format, level, width, height);
    if (level == 0) {
        m_width = width;
        m_height = height;
        m_depth = -1;
    }
}

void Texture::copySubData(int level, const PixelRect& destination) {
    m_gl->copyTextureSubImage(level, destination);
}

void Texture::setBaseLevel(unsigned level) {
    m_gl->setTextureBaseLevel(level);
}

void Texture::setMaxLevel(unsigned level) {
    m_gl->setTextureMaxLevel(level);
}

// The handle names the texture, so unlike the other settings this one needs no binding.
void Texture::setPriority(float priority) const {
    m_gl->setTexturePriority(m_handle, priority);
}

// The static setters name no texture: they change the one bound on the active unit for the
// selected target.
void Texture::setFilter(TextureFilter minifying, TextureFilter magnifying) {
    m_gl->setTextureFilter(minifying, magnifying);
}

void Texture::setWrap(TextureWrap s, TextureWrap t, TextureWrap r) {
    m_gl->setTextureWrap(s, t, r);
}

void Texture::setAnisotropy(unsigned anisotropy) {
    m_gl->setTextureAnisotropy(anisotropy);
}

void Texture::setUnit(int unit) {
    m_gl->setActiveTexture(unit);
}

int Texture::getNumUnits() {
    return m_gl->getNumTextureUnits();
}

void Texture::setUnitMode(TextureMode mode) {
    m_gl->setTextureMode(mode);
}

void Texture::setUnitMode(int unit, TextureMode mode) {
    const ScopedTextureUnit active(*m_gl, unit);
    setUnitMode(mode);
}

void Texture::setTexgen(TexgenMode mode, const vector4& plane) {
    // With both planes set, the caller need not know which of them the mode reads.
    for (int coord = 0; coord < kTexCoordCount; ++coord) {
        m_gl->setTexgenMode(TexCoord(coord), mode);
        m_gl->setTexgenPlane(TexCoord(coord), TexgenPlane::Object, plane);
        m_gl->setTexgenPlane(TexCoord(coord), TexgenPlane::Eye, plane);
    }
}

void Texture::setTexgen(int unit, TexgenMode mode, const vector4& plane) {
    const ScopedTextureUnit active(*m_gl, unit);
    setTexgen(mode, plane);
}

void Texture::genMipmap(TextureFormat format, int srcWidth, int srcHeight, const void* src, int dstWidth, int dstHeight,
                        void* dst, bool box) {
    // For another format or a side below 1, dst stays untouched. Otherwise it needs room for
    // dstWidth * dstHeight pixels of four bytes.
    if (format != TextureFormat::RGBA8888 || std::min({srcWidth, srcHeight, dstWidth, dstHeight}) < 1)
        return;
    (box ? resampleBox : resampleNearest)(static_cast<const std::uint8_t*>(src), srcWidth, srcHeight,
                                          static_cast<std::uint8_t*>(dst), dstWidth, dstHeight);
}

// Level 0 is left to the caller, and the texture must be bound with its target selected. An 8 by 2
// picture has 4 levels, so this uploads 4 by 1, 2 by 1 and 1 by 1.
void Texture::genMipmaps(Texture* texture, TextureFormat format, int width, int height, const void* src, bool box) {
    if (format != TextureFormat::RGBA8888)
        return;
    std::vector<std::uint32_t> pixels;
    for (int level = 1; level < mipLevelCount(width, height); ++level) {
        const int levelWidth = mipSide(width, level);
        const int levelHeight = mipSide(height, level);
        pixels.resize(static_cast<std::size_t>(levelWidth) * levelHeight);
        // Each level is made from the full picture and not from the level before, so rounding and
        // softening do not add up along the chain.
        genMipmap(format, width, height, src, levelWidth, levelHeight, pixels.data(), box);
        texture->setData(format, level, levelWidth, levelHeight, 0, pixels.data());
    }
}
