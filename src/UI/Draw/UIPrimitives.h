#pragma once

#include "UI/Draw/UIColor.h"

#include <cstdint>
#include <string>

class Texture;

/// The records that callers build on the stack to draw one primitive. Coordinates are canvas units (800 x 600, y down)
/// as floats; corners run top-left, top-right, bottom-right, bottom-left. Textures are borrowed.

/// A box with a fill and a border; the border width is drawn inside the edge, the outer width outside.
struct UIRectDesc {
    UIColor fill;
    UIColor border;
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
    float borderWidth = 0;
    float outerBorderWidth = 0;
    float depth = 1.0f;
};

/// A horizontal or vertical line of a pixel-snapped thickness. growBack grows a vertical line to the left and a
/// horizontal one downward instead of to the right and upward.
struct UIThickLineDesc {
    UIColor colour;
    float x0 = 0;
    float y0 = 0;
    float x1 = 0;
    float y1 = 0;
    float thickness = 0;
    bool growBack = false;
    float depth = 1.0f;
};

struct UITexCoord {
    float u = 0;
    float v = 0;
};

struct UICorner {
    float x = 0;
    float y = 0;
};

/// A textured quad. v grows upward in the texture.
struct UIImageDesc {
    UIColor colour;
    Texture* texture = nullptr;
    UITexCoord uv[4];
    UICorner corners[4];
    float depth = 1.0f;
    bool greyscale = false;  ///< drawn through the "blackAndWhite" effect, or plain when there is none
};

/// A quad with a colour per corner, drawn whatever the alphas.
struct UIGradientDesc {
    UIColor colours[4];
    UICorner corners[4];
    float depth = 1.0f;
};

/// A one-coloured quad through four corners; nothing when its alpha is 0.
struct UIPolygonDesc {
    UIColor colour;
    UICorner corners[4];
    float depth = 1.0f;
};

/// A two-vertex line, always opaque.
struct UISegmentDesc {
    UIColor colour;  ///< alpha ignored
    float x0 = 0;
    float y0 = 0;
    float x1 = 0;
    float y1 = 0;
    float depth = 1.0f;
};

/// A callback drawn in its turn among the primitives.
struct UICustomDraw {
    void (*function)(void*) = nullptr;
    void* data = nullptr;
};

/// Which members of a UITextFormat are valid.
namespace UITextFormatFlag {
constexpr std::uint32_t Style = 0x1;
constexpr std::uint32_t Justification = 0x2;
constexpr std::uint32_t Colour = 0x10;
constexpr std::uint32_t ShadowColour = 0x20;
constexpr std::uint32_t ShadowOffset = 0x40;
constexpr std::uint32_t Font = 0x80;
constexpr std::uint32_t DropShadow = 0x100;
}  // namespace UITextFormatFlag

/// How narrow formatted text is drawn. Unset members take white, left, normal, no shadow, font "default".
struct UITextFormat {
    enum class Style : std::uint32_t { Normal = 0, Bold = 1, Italic = 2, Underline = 3 };
    enum class Justification : std::uint32_t { Left = 0, Right = 1, Centre = 2 };

    std::uint32_t flags = 0;  ///< UITextFormatFlag bits
    Style style = Style::Normal;
    Justification justification = Justification::Left;
    std::int32_t boxWidth = 0;  ///< canvas units: the anchor of right and centred text
    float colour[4] = {1, 1, 1, 1};
    bool dropShadow = false;
    float shadowColour[4] = {0, 0, 0, 1};
    float shadowOffsetX = 0;  ///< canvas units
    float shadowOffsetY = 0;
    std::string font;
};
