#pragma once

#include "Objects/Texture/TextureProxy.h"
#include "UI/Draw/UIBox.h"
#include "UI/Draw/UIColor.h"

#include <cstdint>
#include <string>
#include <string_view>

class Scriptory;
class Texture;

namespace UI {

/// The texture rectangle of a graphic in normalised coordinates whose v grows upward (the top edge has the larger v).
struct UVRect {
    float uLeft = 0;
    float vTop = 1;
    float uRight = 1;
    float vBottom = 0;
};

/// The picture an element draws: one texture (still, multi-resolution or animated) with an offset, a drawn size, a
/// texture rectangle, a tint and two flags. Elements hold graphics through shared pointers, so one graphic serves
/// several elements and button states; the graphic registry keeps one more reference and animates every graphic once
/// per interface update. Geometry is in canvas units. A graphic without a texture, or whose size comes out 0, draws
/// nothing; clipping moves the texture coordinates so that a clipped image is cut, never squeezed.
class Graphic {
public:
    Graphic() = default;
    /// Defaults, then load.
    explicit Graphic(Scriptory& table);
    /// Borrows the texture (may be null).
    Graphic(Texture* texture, std::string_view name);
    /// Defaults, then setTexture.
    explicit Graphic(std::string_view textureName);
    Graphic(const Graphic& other);
    Graphic& operator=(const Graphic&) = delete;
    virtual ~Graphic();

    /// Advances an animated texture by elapsed / 1000 seconds.
    virtual void update(std::uint32_t elapsedMs);

    /// "name", "texture", "size", "position", "stretchOnDraw", "textureUV", "textureUV_TL", "textureUV_WH", "color",
    /// "blackAndWhite". No mip-maps are built, also when it throws. A texture that does not load is fatal.
    void load(Scriptory& table);
    /// Fatal when the texture does not load; empties the name.
    void setTexture(std::string_view textureName);
    /// The same, reporting failure as false.
    bool tryLoadTexture(std::string_view textureName);
    void setUV(float uLeft, float vTop, float uRight, float vBottom) { m_uvRect = {uLeft, vTop, uRight, vBottom}; }
    UVRect getUV() const { return m_uvRect; }

    /// Aligned inside `dest` (UIAlign values), clipped to `clip`.
    void draw(const UIBox& dest, const UIBox& clip, std::int32_t hAlign, std::int32_t vAlign) const;
    /// At its own size with its top-left at the point.
    void drawAt(UIPoint point, const UIBox& clip) const;
    /// Repeated over the area's width and height from `origin`; the clip cuts the last row and column.
    void drawTiled(UIPoint origin, const UIBox& area, const UIBox& clip) const;
    void resetAnimation();

    /// While true, texture rectangles read from tables are in texels. Returns the previous value to restore.
    static bool setPixelUVCoords(bool pixels);
    static bool pixelUVCoords();

    UIPoint m_position;  ///< added to the place where the graphic is drawn
    UIPoint m_size;      ///< drawn width and height; 0 on an axis takes the destination's
    UVRect m_uvRect;
    std::string m_name;
    TextureProxy m_texture;
    UIColor m_colour = UIColors::OpaqueWhite;
    bool m_stretchOnDraw = false;  ///< fit into the destination keeping the aspect ratio
    bool m_blackAndWhite = false;  ///< drawn through the greyscale effect
};

}  // namespace UI
