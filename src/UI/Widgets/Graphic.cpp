/*
 * Loads a textured picture and draws it as one rectangle, cut to a clip box. load() or a
 * constructor fills in the texture, size, offset and texture rectangle; draw() turns them into a
 * placed, clipped box with matching texture coordinates and hands it to UIDraw. drawAt() and
 * drawTiled() both end in draw(). The file-wide switch s_pixelUVCoords decides how load() reads
 * texture rectangles, so it must be set before a table is loaded.
 */
#include "UI/Widgets/Graphic.h"

#include "Debug/Debug.h"
#include "Objects/Texture/Texture.h"
#include "Objects/Texture/TextureRegistry.h"
#include "Scriptory/Scriptory.h"
#include "UI/Draw/UIAlign.h"
#include "UI/Draw/UIDrawing.h"
#include "UI/Draw/UIPrimitives.h"
#include "UI/ElementFactory.h"

#include <algorithm>
#include <cmath>

namespace UI {

namespace {

// Shared by all graphics and consulted in load(): changing it leaves rectangles that were already
// read as they are.
bool s_pixelUVCoords = false;
constexpr std::string_view kTextureGroup = "UI";

/// Interface textures never build mip-maps; the registry's setting comes back however the load ends.
class NoMipMaps {
public:
    NoMipMaps() : m_registry(TextureRegistry::instance()) {
        if (m_registry) {
            // The old setting has to be read before it is switched off, or the destructor would
            // restore false.
            m_previous = m_registry->isMipMapGenEnabled();
            m_registry->enableMipMapGen(false);
        }
    }
    ~NoMipMaps() {
        if (m_registry)
            m_registry->enableMipMapGen(m_previous);
    }
    // A copy would put the setting back a second time, possibly in the middle of another load.
    NoMipMaps(const NoMipMaps&) = delete;
    NoMipMaps& operator=(const NoMipMaps&) = delete;

private:
    TextureRegistry* m_registry;
    bool m_previous = true;
};

bool loadInto(TextureProxy& proxy, std::string_view textureName) {
    NoMipMaps noMipMaps;
    return proxy.Load(std::string(textureName), kTextureGroup);
}

[[noreturn]] void failTexture(std::string_view textureName) {
    // A string_view need not end in a zero, which the %s below relies on, so the name is copied
    // first.
    const std::string name(textureName);
    dbFatalf("Unable to retrieve UI (animated) texture (%s)", name.c_str());
}

}  // namespace

Graphic::Graphic(Scriptory& table) {
    load(table);
}

// m_size stays 0, 0 here, so draw() fills its destination while drawAt() and drawTiled() show
// nothing until a size is set.
Graphic::Graphic(Texture* texture, std::string_view name) : m_name(name) {
    m_texture.SetTexture(texture);
}

Graphic::Graphic(std::string_view textureName) {
    setTexture(textureName);
}

Graphic::Graphic(const Graphic& other) = default;
Graphic::~Graphic() = default;

void Graphic::update(std::uint32_t elapsedMs) {
    // Milliseconds become seconds for the texture: 250 ms advance it by 0.25.
    if (m_texture.NeedsUpdate())
        m_texture.Update(static_cast<float>(elapsedMs) / 1000.0f);
}

void Graphic::load(Scriptory& table) {
    NoMipMaps noMipMaps;
    table.GetString("name", m_name, 255);
    std::string textureName;
    // A table without the key is accepted and leaves the graphic without a texture; a name that
    // fails to load is fatal.
    if (table.GetString("texture", textureName, 255) && !m_texture.Load(textureName, kTextureGroup))
        failTexture(textureName);

    // Remembered for textureUV_WH below, which supplies a size when the table gives none.
    const bool hasSize = table.DoesExist("size");
    int pair[2] = {0, 0};
    if (table.GetIntArray("size", pair) == 2)
        m_size = {pair[0], pair[1]};
    if (table.GetIntArray("position", pair) == 2)
        m_position = {pair[0], pair[1]};
    table.Get("stretchOnDraw", m_stretchOnDraw);

    // Texel rectangles count from the image's top-left corner; a multi-resolution texture scales them.
    const float scale = m_texture.GetUVScale();
    // The value 1 stands in when there is no texture, and the max below does the same for an empty
    // one, so the divisions never meet 0.
    float texW = 1, texH = 1;
    if (const Texture* texture = m_texture.GetTexture()) {
        texW = static_cast<float>(std::max(1, texture->getWidth()));
        texH = static_cast<float>(std::max(1, texture->getHeight()));
    }
    // Rounds down to a whole texel after scaling: with scale 0.5, 33 becomes 16.
    const auto texels = [scale](float a) { return std::floor(scale * a); };

    float a[4] = {0, 0, 0, 0};
    if (table.GetFloatArray("textureUV", a) == 4) {
        if (!s_pixelUVCoords) {
            // The table order is left, bottom, right, top: 0, 0, 1, 1 is the whole texture.
            m_uvRect = {a[0], a[3], a[2], a[1]};
        } else {
            // On a 64 x 64 texture at scale 1, the texels 16, 8, 48, 24 give uLeft 0.25, vTop
            // 0.875, uRight 0.75 and vBottom 0.625. The width and height are rounded by themselves
            // and not as edges, so rectangles of equal size cover equal numbers of texels wherever
            // they start.
            m_uvRect.uLeft = texels(a[0]) / texW;
            m_uvRect.vTop = 1 - texels(a[1]) / texH;
            m_uvRect.uRight = m_uvRect.uLeft + texels(a[2] - a[0]) / texW;
            m_uvRect.vBottom = m_uvRect.vTop - texels(a[3] - a[1]) / texH;
        }
    }
    if (table.GetFloatArray("textureUV_TL", std::span<float>(a, 2)) == 2) {
        if (!s_pixelUVCoords) {
            m_uvRect.uLeft = a[0];
            m_uvRect.vTop = a[1];
        } else {
            m_uvRect.uLeft = texels(a[0]) / texW;
            m_uvRect.vTop = 1 - texels(a[1]) / texH;
        }
    }
    // Must come after textureUV_TL, because the far edges are measured from the uLeft and vTop set
    // there.
    if (table.GetFloatArray("textureUV_WH", std::span<float>(a, 2)) == 2) {
        if (!s_pixelUVCoords) {
            m_uvRect.uRight = m_uvRect.uLeft + a[0];
            m_uvRect.vBottom = m_uvRect.vTop + a[1];
        } else {
            m_uvRect.uRight = m_uvRect.uLeft + texels(a[0]) / texW;
            m_uvRect.vBottom = m_uvRect.vTop - texels(a[1]) / texH;
            // The unscaled numbers are used, so a texture of another resolution is still drawn at
            // the same canvas size.
            if (!hasSize)
                m_size = {static_cast<std::int32_t>(a[0]), static_cast<std::int32_t>(a[1])};
        }
    }
    readColor(table, "color", m_colour);
    m_blackAndWhite = table.GetOr("blackAndWhite", false);
}

void Graphic::setTexture(std::string_view textureName) {
    if (!tryLoadTexture(textureName))
        failTexture(textureName);
}

bool Graphic::tryLoadTexture(std::string_view textureName) {
    // Cleared before the attempt, so the name is empty after a failed load too.
    m_name.clear();
    return loadInto(m_texture, textureName);
}

void Graphic::draw(const UIBox& dest, const UIBox& clip, std::int32_t hAlign, std::int32_t vAlign) const {
    Texture* texture = m_texture.GetTexture();
    if (!texture)
        return;  // nothing to show: drawn as nothing, never through a null texture
    std::int32_t w = m_size.x != 0 ? m_size.x : dest.w;
    std::int32_t h = m_size.y != 0 ? m_size.y : dest.h;
    // A zero height would also divide by zero in the ratio below.
    if (w == 0 || h == 0)
        return;
    // Tries the full height first and falls back to the full width: a 200 x 100 picture in a 150 x
    // 150 box would be 300 wide, so it becomes 150 x 75.
    if (m_stretchOnDraw) {
        const float ratio = static_cast<float>(w) / static_cast<float>(h);
        h = dest.h;
        w = static_cast<std::int32_t>(static_cast<float>(dest.h) * ratio);
        if (dest.w < w) {
            w = dest.w;
            h = static_cast<std::int32_t>(static_cast<float>(dest.w) / ratio);
        }
        // Truncation can bring a very thin picture down to 0, and both sizes are divisors further
        // on.
        if (w == 0 || h == 0)
            return;
    }
    std::int32_t x = dest.x;
    std::int32_t y = dest.y;
    // A picture larger than its destination gives a negative difference, so when centred it sticks
    // out on both sides; the clip does the cutting, not the destination.
    if (hAlign == UIAlign::Centre)
        x += (dest.w - w) / 2;
    else if (hAlign == UIAlign::Right)
        x += dest.w - w;
    if (vAlign == UIAlign::Middle)
        y += (dest.h - h) / 2;
    else if (vAlign == UIAlign::Bottom)
        y += dest.h - h;
    // Added after alignment, so the offset moves the picture from its aligned place.
    x += m_position.x;
    y += m_position.y;

    const UIBox box{x, y, w, h};
    if (!box.overlaps(clip))
        return;
    const float left = static_cast<float>(std::max(clip.x, x));
    const float top = static_cast<float>(std::max(clip.y, y));
    const float right = static_cast<float>(std::min(clip.x + clip.w, x + w));
    const float bottom = static_cast<float>(std::min(clip.y + clip.h, y + h));

    const float du = m_uvRect.uRight - m_uvRect.uLeft;
    const float dv = m_uvRect.vTop - m_uvRect.vBottom;
    const float fw = static_cast<float>(w);
    const float fh = static_cast<float>(h);
    // Each edge moves by the share of the picture that was cut off: with 25 of 100 units hidden on
    // the left, uL goes from 0 to 0.25; with 20 of 80 hidden at the top, vT goes from 1 to 0.75.
    const float uL = m_uvRect.uLeft + (left - static_cast<float>(x)) / fw * du;
    const float uR = m_uvRect.uRight - (static_cast<float>(x + w) - right) / fw * du;
    const float vT = m_uvRect.vTop - (top - static_cast<float>(y)) / fh * dv;
    const float vB = m_uvRect.vBottom + (static_cast<float>(y + h) - bottom) / fh * dv;

    UIImageDesc image;
    image.colour = m_colour;
    image.texture = texture;
    // Corners and texture coordinates run in the same order, clockwise from the top left; the two
    // lists must stay in step.
    image.corners[0] = {left, top};
    image.corners[1] = {right, top};
    image.corners[2] = {right, bottom};
    image.corners[3] = {left, bottom};
    image.uv[0] = {uL, vT};
    image.uv[1] = {uR, vT};
    image.uv[2] = {uR, vB};
    image.uv[3] = {uL, vB};
    image.depth = 1.0f;
    image.greyscale = m_blackAndWhite;
    UIDraw::drawImage(image, m_texture.GetUVScale() != 1.0f);
}

// The destination is the graphic's own size, so a 0 on an axis stays 0 and nothing is drawn.
void Graphic::drawAt(UIPoint point, const UIBox& clip) const {
    draw({point.x, point.y, m_size.x, m_size.y}, clip, UIAlign::Left, UIAlign::Top);
}

void Graphic::drawTiled(UIPoint origin, const UIBox& area, const UIBox& clip) const {
    const std::int32_t w = m_size.x;
    const std::int32_t h = m_size.y;
    if (w == 0 || h == 0)
        return;
    // The small bias keeps an exact multiple from adding an empty tile.
    const auto count = [](std::int32_t extent, std::int32_t tile) {
        // For tiles of 50, an extent of 100 gives 1.99 and so 2 tiles, while 101 gives 2.01 and so
        // 3. An extent of 0 still counts as one tile.
        return static_cast<std::int32_t>(static_cast<double>(extent) / tile - 0.01) + 1;
    };
    const std::int32_t columns = count(area.w, w);
    const std::int32_t rows = count(area.h, h);
    for (std::int32_t j = 0; j < rows; ++j)
        for (std::int32_t i = 0; i < columns; ++i)
            drawAt({origin.x + i * w, origin.y + j * h}, clip);
}

void Graphic::resetAnimation() {
    // The animation state belongs to the texture held here, so it restarts for everything that
    // shares this graphic.
    m_texture.TexAnimReset();
}

bool Graphic::setPixelUVCoords(bool pixels) {
    const bool previous = s_pixelUVCoords;
    s_pixelUVCoords = pixels;
    return previous;
}
bool Graphic::pixelUVCoords() {
    return s_pixelUVCoords;
}

}  // namespace UI
