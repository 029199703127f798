#pragma once

#include "UI/Draw/UIBox.h"
#include "UI/Draw/UIRenderProxy.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

class UIRenderProxy;
struct UICustomDraw;
struct UIGradientDesc;
struct UIImageDesc;
struct UIPolygonDesc;
struct UIRectDesc;
struct UIRenderStat;
struct UISegmentDesc;
struct UITextFormat;
struct UIThickLineDesc;

namespace UI {
class ElementText;
}

/// The toolkit's drawing functions. They take canvas units (800 x 600, y down), convert to renderer units (y up),
/// snap thicknesses to whole pixels of the real window, and draw through the current UIRenderProxy, which the screen
/// manager sets at the start of each interface frame. A primitive whose alpha is 0 is skipped (gradient quads and
/// segments excepted); rectangles and thick lines leave clipping off when they return. Without a font system the text
/// functions do nothing and leave their outputs as they were, and wrapping copies the text.
namespace UIDraw {

/// Borrowed; null draws nothing.
void setCurrentRenderer(UIRenderProxy* renderer);
UIRenderProxy* currentRenderer();
/// "untex quad", "tex quad", "wchar text", "wchar text fancy", "char text", "line", "custom".
std::span<const UIRenderStat> getRenderStats();
/// The kinds of the statistics table, in its order.
enum class RenderStatKind { UntexturedQuad, TexturedQuad, Label, FancyLabel, Text, Line, Custom };
/// Every count and time to zero.
void resetRenderStats();
/// One more primitive of the kind, and its time.
void countRenderStat(RenderStatKind kind, float milliseconds);

void drawRect(const UIRectDesc& rect, const UIBox& clip);
void drawThickLine(const UIThickLineDesc& line, const UIBox& clip);
/// With `snap`, the top-left and bottom-right corners are snapped to whole pixels (texel-exact images).
void drawImage(const UIImageDesc& image, bool snap);
void drawGradientQuad(const UIGradientDesc& gradient);
void drawPolygon(const UIPolygonDesc& polygon);
void drawSegment(const UISegmentDesc& segment);
void drawCustom(const UICustomDraw& custom);
/// Narrow text at a canvas point; right and centred text are anchored at the box's right edge or middle.
void drawFormattedText(std::int32_t x, std::int32_t y, std::string_view text, const UITextFormat& format);

// Element text.
void printLabel(const UI::ElementText& text, UIFontLabel label);
/// Compiles into the label, aligned in `box` and clipped to `clip`; the plain form skips an empty clip.
void compileElementText(UIFontLabel label, const UIBox& box, const UIBox& clip, const UI::ElementText& text);
void compileElementTextFancy(UIFontLabel label, const UIBox& box, const UIBox& clip, const UI::ElementText& text);
void computeTextAlignOffset(const UI::ElementText& text, bool fancy, std::int32_t boxWidth, std::int32_t boxHeight,
                            std::int32_t& offsetX, std::int32_t& offsetY);
/// Canvas units, rounded up.
void measureElementText(const UI::ElementText& text, std::int32_t& width, std::int32_t& height);
void measureElementTextFancy(const UI::ElementText& text, std::int32_t& width, std::int32_t& height);
/// Where character `index` starts inside the box.
void getCharOffset(const UI::ElementText& text, const UIBox& box, std::int32_t index, std::int32_t& x, std::int32_t& y);
void getCharOffsetFancy(const UI::ElementText& text, const UIBox& box, std::int32_t index, std::int32_t& x,
                        std::int32_t& y);
/// Word-wraps `source` at `width` canvas units in the text's font, markup-aware; a text of any length.
void wrapElementText(std::u16string_view source, std::int32_t width, std::u16string& result,
                     const UI::ElementText& text);

/// Where the canvas lies in the window. The canvas keeps its 4:3 shape: it is the largest 4:3 area centred in the
/// window, with bars at the sides of a wide window (or above and below a tall one), so that nothing is stretched or
/// cut off. Sizes are whole pixels; left and bottom are the canvas's corner in renderer units.
struct UICanvasMap {
    std::int32_t screenWidth = 800;  ///< the window
    std::int32_t screenHeight = 600;
    std::int32_t canvasWidth = 800;  ///< the canvas's share of it
    std::int32_t canvasHeight = 600;
    std::int32_t leftPixels = 0;    ///< the bar at the left, or none
    std::int32_t bottomPixels = 0;  ///< the bar at the bottom, or none
    float left = 0;
    float bottom = 0;
    float width = 1;  ///< renderer units
    float height = 1;
};
/// Where the canvas lies in a window of this size; the canvas of an 800 by 600 window for a size no window has.
UICanvasMap canvasMapFor(std::int32_t width, std::int32_t height);
/// The window's size in pixels; the direct renderer sets it from the viewport at every frame begin.
void setDisplaySize(std::int32_t width, std::int32_t height);
/// Counts the changes of the display's size: a text laid out or wrapped for another count is laid out again, as its
/// glyphs and line breaks are measured in the display's pixels.
std::uint32_t displayGeneration();
const UICanvasMap& canvasMap();

/// Canvas to renderer units: x / 800 and (600 - y) / 600 of the canvas's area.
float toRendererX(float x);
float toRendererY(float y);
/// Renderer sizes (from the font system) back to canvas units.
float toCanvasWidth(float width);
float toCanvasHeight(float height);
/// Text origins take a bias of 0.375 canvas units before the division.
constexpr float kTextBias = 0.375f;

}  // namespace UIDraw
