#pragma once

#include "Lumenor/RenderTypes.h"
#include "Math/Vector.h"
#include "Objects/Core/Core.h"

class TextureRegistry;

/// One texture of the renderer. It keeps no pixels, only its size and format. The TextureRegistry makes and owns it.
///
/// Methods without a unit act on whatever is bound on the active unit, so bind first. A new texture is bound.
class Texture final : public Core {
public:
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    ~Texture() override;

    /// Gives up one reference. True when that destroyed the texture.
    bool release() override;
    bool reference();

    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    /// 0 for a flat texture, and -1 for a copy of the frame.
    int getDepth() const { return m_depth; }
    unsigned getBitsPerPixel() const { return m_bitsPerPixel; }
    TextureFormat getFormat() const { return m_format; }
    unsigned getHandle() const { return m_handle; }
    TextureTarget getTextureTarget() const { return m_target; }
    /// A cube map is filled by naming each face in turn, and then the cube again.
    void setTextureTarget(TextureTarget target) { m_target = target; }

    /// False for a unit that the renderer lacks. The active unit stays as it is.
    bool bind(int unit) const;
    bool bind() const;

    /// Uploads one level, and sets how the texture is sampled.
    bool setTexture(TextureFormat, int level, int width, int height, int depth, const void* pixels, TextureFilter,
                    unsigned anisotropy, TextureWrap);
    bool setTexture(int unit, TextureFormat, int level, int width, int height, int depth, const void* pixels,
                    TextureFilter, unsigned anisotropy, TextureWrap);
    bool setSubTexture(int unit, TextureFormat, int level, int x, int y, int z, int width, int height, int depth,
                       const void* pixels, TextureFilter, unsigned anisotropy, TextureWrap);
    void setData(TextureFormat, int level, int width, int height, int depth, const void* pixels);
    void setSubData(TextureFormat, int level, int x, int y, int z, int width, int height, int depth,
                    const void* pixels);
    /// Both copy from the bottom left corner of the frame.
    void copyData(TextureFormat, int level, int width, int height);
    void copySubData(int level, const PixelRect& destination);
    void setBaseLevel(unsigned level);
    void setMaxLevel(unsigned level);
    void setPriority(float priority) const;

    static void setFilter(TextureFilter minifying, TextureFilter magnifying);
    static void setFilter(TextureFilter filter) { setFilter(filter, filter); }
    static void setWrap(TextureWrap s, TextureWrap t, TextureWrap r);
    static void setWrap(TextureWrap wrap) { setWrap(wrap, wrap, wrap); }
    static void setAnisotropy(unsigned anisotropy);
    static void setUnit(int unit);
    static int getNumUnits();
    static void setUnitMode(TextureMode);
    static void setUnitMode(int unit, TextureMode);
    /// Gives all four coordinates the same mode, and the same object and eye plane.
    static void setTexgen(TexgenMode, const vector4& plane);
    static void setTexgen(int unit, TexgenMode, const vector4& plane);

    /// Resamples RGBA8888 pixels, with a box filter or by picking pixels. Does nothing for another format.
    static void genMipmap(TextureFormat, int srcWidth, int srcHeight, const void* src, int dstWidth, int dstHeight,
                          void* dst, bool box);
    /// Makes and uploads the levels below the first, from RGBA8888 pixels.
    static void genMipmaps(Texture*, TextureFormat, int width, int height, const void* src, bool box);

private:
    friend TextureRegistry;

    Texture(TextureRegistry& registry, TextureTarget target);

    TextureRegistry& m_registry;
    TextureTarget m_target;
    unsigned m_handle = 0;
    TextureFormat m_format = TextureFormat::None;
    unsigned m_bitsPerPixel = 0;
    int m_width = 0;
    int m_height = 0;
    int m_depth = 0;
};

/// A further reference to a texture, which may be null.
inline CorePtr<Texture> shareTexture(Texture* texture) {
    if (texture)
        texture->reference();
    return CorePtr<Texture>(texture);
}

/// One reference to a texture, or none. A copy holds a reference of its own.
class TextureRef : public CorePtr<Texture> {
public:
    TextureRef(CorePtr<Texture> texture = nullptr) : CorePtr<Texture>(std::move(texture)) {}
    TextureRef(const TextureRef& other) : TextureRef(shareTexture(other.get())) {}
    TextureRef& operator=(TextureRef other) {
        swap(other);
        return *this;
    }
};
