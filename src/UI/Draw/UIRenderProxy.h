#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class Texture;
struct FatVertex;
struct UICustomDraw;
struct UITextFormat;

namespace UI {
class ElementText;
}

/// A compiled text label of the font system (its handle type); kNoLabel is none.
using UIFontLabel = unsigned;
constexpr UIFontLabel kNoLabel = 0xFFFFFFFF;

/// Timing of one kind of primitive since the last frame began.
struct UIRenderStat {
    std::string name;
    std::int32_t count = 0;
    float time = 0;  ///< milliseconds
};

/// The drawing interface of the toolkit: everything the interface puts on screen goes through the current proxy, in
/// renderer units (the unit square, y up), already converted and pixel-snapped by the drawing functions.
class UIRenderProxy {
public:
    virtual ~UIRenderProxy() = default;

    virtual void beginFrame() = 0;
    virtual void endFrame() = 0;
    /// A textured quad drawn under an effect; effect 0 is greyscale.
    virtual void drawEffectQuad(const FatVertex (&quad)[4], Texture* texture, std::int32_t effect) = 0;
    virtual void drawTexturedQuad(const FatVertex (&quad)[4], Texture* texture) = 0;
    virtual void drawQuad(const FatVertex (&quad)[4]) = 0;
    /// Narrow text at a renderer position.
    virtual void drawText(float x, float y, std::string_view text, const UITextFormat& format) = 0;
    /// A compiled label in the style's colour, shadow and font.
    virtual void drawLabel(const UI::ElementText& style, UIFontLabel label) = 0;
    virtual void drawLine(const FatVertex (&line)[2]) = 0;
    virtual void drawCustom(const UICustomDraw& custom) = 0;
    /// Renderer units, left, top, right, bottom; applies to quads until cleared.
    virtual void setClipRect(float left, float top, float right, float bottom) = 0;
    virtual void clearClipRect() = 0;
};

/// The effect numbers of drawEffectQuad.
namespace UIEffect {
constexpr std::int32_t BlackAndWhite = 0;
}
