/*
 * Converts canvas coordinates, 800 x 600 with y down, into window units from 0 to 1 with y up, and
 * hands the resulting vertices to the current render proxy. The conversions read one shared map,
 * which setDisplaySize replaces, and the drawing functions return without effect while no proxy is
 * set. Compiling, measuring and wrapping text go straight to the font system instead and need no
 * proxy. Rectangles and thick lines switch clipping on for their own quads and off again, while
 * images, gradients and polygons set no clip.
 */
#include "UI/Draw/UIDrawing.h"

#include "Lumenor/Vertex.h"
#include "Objects/Texture/Font/FontSystem.h"
#include "UI/Draw/UIPrimitives.h"
#include "UI/Widgets/ElementText.h"

#include <array>
#include <cmath>

namespace UIDraw {

namespace {

// Not owned: setCurrentRenderer just stores the pointer, so whoever sets it must replace it or set
// null before the renderer is destroyed.
UIRenderProxy* s_current = nullptr;
UICanvasMap s_map;
std::uint32_t s_displayGeneration = 0;

// Has two uses: in snapThickness it lifts a pixel count that float rounding left just under a
// whole number, and in drawRect it is a tiny margin in window units.
constexpr float kRectEpsilon = 0.0001f;
constexpr float kLineEpsilon = 0.00001f;

/// Whole pixels of the canvas for a thickness in canvas units, at least one; as renderer units of the window.
struct Snapped {
    float x = 0;
    float y = 0;
};

// Cuts down to whole pixels instead of rounding. In a 1920 x 1080 window the canvas is 1440 x
// 1080, so a thickness of 2 is 3.6 pixels and becomes 3, returned as 3/1920 across and 3/1080
// down. A thickness of 0 would still give one pixel, so callers test for that first.
Snapped snapThickness(float thickness, float epsilon) {
    const auto across = std::max(1, static_cast<std::int32_t>(s_map.canvasWidth * thickness / 800.0f + epsilon));
    const auto down = std::max(1, static_cast<std::int32_t>(s_map.canvasHeight * thickness / 600.0f + epsilon));
    return {static_cast<float>(across) / s_map.screenWidth, static_cast<float>(down) / s_map.screenHeight};
}

/// The nearest boundary between pixels to a renderer coordinate, across a window of that many pixels.
float snapToPixel(float coordinate, std::int32_t pixels) {
    // Without a positive pixel count there is no grid to snap to, and the division below would
    // have no meaning.
    if (pixels <= 0)
        return coordinate;
    // Across 800 pixels, 0.3334 is 266.72; adding a half and flooring gives 267, so the result is
    // 0.33375.
    return std::floor(coordinate * static_cast<float>(pixels) + 0.5f) / static_cast<float>(pixels);
}

vector4 toColour(UIColor colour) {
    constexpr float k = 1.0f / 255.0f;
    return {colour.r * k, colour.g * k, colour.b * k, colour.a * k};
}

FatVertex vertex(float x, float y, float depth, const vector4& colour) {
    FatVertex v;
    v.position = {x, y, depth, 1.0f};
    v.colour = colour;
    return v;
}

// The corners must run round the outline, in either direction; a zigzag order would give a crossed
// shape.
void quad(UIRenderProxy& proxy, const std::array<vector2, 4>& corners, float depth, const vector4& colour) {
    const FatVertex vertices[4] = {
        vertex(corners[0].x, corners[0].y, depth, colour), vertex(corners[1].x, corners[1].y, depth, colour),
        vertex(corners[2].x, corners[2].y, depth, colour), vertex(corners[3].x, corners[3].y, depth, colour)};
    proxy.drawQuad(vertices);
}

// Edges are converted as points, so the box's top, the smaller canvas y, becomes the larger window
// y.
void setClip(UIRenderProxy& proxy, const UIBox& clip) {
    proxy.setClipRect(toRendererX(static_cast<float>(clip.x)), toRendererY(static_cast<float>(clip.y)),
                      toRendererX(static_cast<float>(clip.right())), toRendererY(static_cast<float>(clip.bottom())));
}

/// The clip box in the font system's order: left, top, right, bottom.
vector4 clipRectangle(const UIBox& clip) {
    return {toRendererX(static_cast<float>(clip.x)), toRendererY(static_cast<float>(clip.y)),
            toRendererX(static_cast<float>(clip.right())), toRendererY(static_cast<float>(clip.bottom()))};
}

float textX(float x) {
    return toRendererX(x + kTextBias);
}
// The bias is added after y is flipped, so a positive one raises the text, while in textX it moves
// it to the right. Calling toRendererY(y + kTextBias) would lower it instead.
float textY(float y) {
    return s_map.bottom + (600.0f - y + kTextBias) / 600.0f * s_map.height;
}

vector4 textColour(const UI::ElementText& text) {
    return toColour(text.m_colour);
}

/// Loads the text's font and selects it when that works.
void selectFont(FontSystem& fonts, const std::string& name) {
    // When loading fails the earlier selection stays, and the text is measured or drawn with that
    // font.
    if (fonts.loadBitmapFont(name)) {
        fonts.setFont(name);
    }
}

/// The text's size in renderer units, with its font selected.
vector2 textSize(FontSystem& fonts, const UI::ElementText& text, bool fancy) {
    selectFont(fonts, text.m_font);
    const std::u16string& shown = text.displayText();
    return fancy ? fonts.getPrintFancySize(shown) : fonts.getSubStringPrintSize(shown, shown.size());
}

// Gives the text's start relative to the box. The size is cut to whole canvas units and limited to
// the box, so text that is too large starts at 0 and runs over the far edge instead of starting
// outside the near one. In a box 200 wide, text of 61.7 counts as 61: centred it starts at 69,
// right-aligned at 139; text of 250 starts at 0 either way.
void alignOffsets(FontSystem& fonts, const UI::ElementText& text, bool fancy, std::int32_t boxWidth,
                  std::int32_t boxHeight, std::int32_t& offsetX, std::int32_t& offsetY) {
    const vector2 size = textSize(fonts, text, fancy);
    const std::int32_t w = std::min(static_cast<std::int32_t>(toCanvasWidth(size.x)), boxWidth);
    const std::int32_t h = std::min(static_cast<std::int32_t>(toCanvasHeight(size.y)), boxHeight);
    switch (text.m_hAlign) {
    case 1: offsetX = (boxWidth - w) / 2; break;
    case 2: offsetX = boxWidth - w; break;
    default: offsetX = 0; break;
    }
    switch (text.m_vAlign) {
    case 1: offsetY = (boxHeight - h) / 2; break;
    case 2: offsetY = boxHeight - h; break;
    default: offsetY = 0; break;
    }
}

// Stores the text in the label with position and clip already in window units, so a label has to
// be compiled again once the canvas map changes. The box decides the alignment and the clip what
// remains visible; the two may differ.
void compileText(UIFontLabel label, const UIBox& box, const UIBox& clip, const UI::ElementText& text, bool fancy) {
    FontSystem* fonts = FontSystem::instance();
    if (!fonts) {
        return;
    }
    fonts->setAll(true);
    selectFont(*fonts, text.m_font);
    fonts->setColour(textColour(text));
    if (!fancy) {
        fonts->setJustification(FontSystem::Justification::Left);
    }
    fonts->setDropShadow(text.m_dropShadow);
    fonts->setDropShadowOffset(s_map.width / 800.0f, -s_map.height / 600.0f);
    std::int32_t offsetX = 0;
    std::int32_t offsetY = 0;
    alignOffsets(*fonts, text, fancy, box.w, box.h, offsetX, offsetY);
    const vector4 clipRect = clipRectangle(clip);
    fonts->setAll(false);
    const float x = textX(static_cast<float>(box.x + offsetX));
    // Window y goes up, so subtracting the font height moves the origin from the top of the first
    // line to its foot.
    const float y = textY(static_cast<float>(box.y + offsetY)) - fonts->getFontHeight();
    if (fancy) {
        fonts->compileFancy(label, x, y, clipRect, text.displayText());
    } else {
        fonts->compile(label, x, y, clipRect, text.displayText());
    }
}

void measure(const UI::ElementText& text, bool fancy, std::int32_t& width, std::int32_t& height) {
    FontSystem* fonts = FontSystem::instance();
    // The outputs are left untouched here, so callers should give them a value beforehand. The
    // same holds for charOffset and computeTextAlignOffset.
    if (!fonts) {
        return;
    }
    const vector2 size = textSize(*fonts, text, fancy);
    // Nearly rounds up, so that a box of this size holds the text: 61.2 becomes 62, though 61.005
    // still becomes 61. alignOffsets cuts down instead.
    width = static_cast<std::int32_t>(toCanvasWidth(size.x) + 0.99f);
    height = static_cast<std::int32_t>(toCanvasHeight(size.y) + 0.99f);
}

void charOffset(const UI::ElementText& text, const UIBox& box, std::int32_t index, bool fancy, std::int32_t& x,
                std::int32_t& y) {
    FontSystem* fonts = FontSystem::instance();
    if (!fonts) {
        return;
    }
    selectFont(*fonts, text.m_font);
    const std::u16string& shown = text.displayText();
    // A negative index counts as 0, the start of the text.
    const auto count = static_cast<std::size_t>(std::max(0, index));
    const float offset =
        fancy ? fonts->getPrintFancyCharOffset(shown, count).x : fonts->getPrintCharOffset(shown, count);
    std::int32_t offsetX = 0;
    std::int32_t offsetY = 0;
    alignOffsets(*fonts, text, false, box.w, box.h, offsetX, offsetY);
    // Both results are relative to the box's corner; box.x and box.y are not added.
    x = static_cast<std::int32_t>(toCanvasWidth(offset) + static_cast<float>(offsetX));
    y = offsetY;
}

// The order must follow the numbers of RenderStatKind, because countRenderStat uses the kind
// directly as the index.
std::array<UIRenderStat, 7> makeStats() {
    return {UIRenderStat{"untex quad"}, UIRenderStat{"tex quad"},
            UIRenderStat{"wchar text"}, UIRenderStat{"wchar text fancy"},
            UIRenderStat{"char text"},  UIRenderStat{"line"},
            UIRenderStat{"custom"}};
}

std::array<UIRenderStat, 7> s_stats = makeStats();

}  // namespace

void setCurrentRenderer(UIRenderProxy* renderer) {
    s_current = renderer;
}
UIRenderProxy* currentRenderer() {
    return s_current;
}

std::span<const UIRenderStat> getRenderStats() {
    return s_stats;
}

void resetRenderStats() {
    for (UIRenderStat& stat : s_stats) {
        stat.count = 0;
        stat.time = 0;
    }
}

void countRenderStat(RenderStatKind kind, float milliseconds) {
    UIRenderStat& stat = s_stats[static_cast<std::size_t>(kind)];
    ++stat.count;
    stat.time += milliseconds;
}

// Centres the canvas in the window. For 1920 x 1080 the canvas is 1440 x 1080 with 240 pixels free
// on the left, so left is 0.125, width 0.75, bottom 0 and height 1. The products are taken in 64
// bits so that large sizes cannot overflow, and a size without area returns the default map.
UICanvasMap canvasMapFor(std::int32_t width, std::int32_t height) {
    UICanvasMap map;
    if (width <= 0 || height <= 0)
        return map;
    map.screenWidth = width;
    map.screenHeight = height;
    // The largest 4:3 area: as wide as the window when the window is narrower than 4:3, otherwise as high.
    if (std::int64_t{width} * 3 >= std::int64_t{height} * 4) {
        map.canvasHeight = height;
        map.canvasWidth = std::min(width, static_cast<std::int32_t>(std::int64_t{height} * 4 / 3));
    } else {
        // A window of 600 x 800 comes here: the canvas is 600 x 450, with 175 pixels free below
        // and above.
        map.canvasWidth = width;
        map.canvasHeight = std::min(height, static_cast<std::int32_t>(std::int64_t{width} * 3 / 4));
    }
    // When the free pixels are an odd number, the extra one falls on the right or at the top.
    map.leftPixels = (width - map.canvasWidth) / 2;
    map.bottomPixels = (height - map.canvasHeight) / 2;
    map.left = static_cast<float>(map.leftPixels) / static_cast<float>(width);
    map.bottom = static_cast<float>(map.bottomPixels) / static_cast<float>(height);
    map.width = static_cast<float>(map.canvasWidth) / static_cast<float>(width);
    map.height = static_cast<float>(map.canvasHeight) / static_cast<float>(height);
    return map;
}

void setDisplaySize(std::int32_t width, std::int32_t height) {
    // A window without area keeps the last map, instead of replacing it with the default one.
    if (width <= 0 || height <= 0) {
        return;
    }
    const UICanvasMap map = canvasMapFor(width, height);
    // beginFrame calls this for each frame, so the counter moves only when the size differs. A
    // number unlike one noted earlier tells that window units computed back then are out of date.
    if (map.screenWidth != s_map.screenWidth || map.screenHeight != s_map.screenHeight)
        ++s_displayGeneration;
    s_map = map;
}

std::uint32_t displayGeneration() {
    return s_displayGeneration;
}

const UICanvasMap& canvasMap() {
    return s_map;
}

float toRendererX(float x) {
    return s_map.left + x / 800.0f * s_map.width;
}
// The flip puts canvas y 0 at the canvas's upper edge and 600 at its lower one.
float toRendererY(float y) {
    return s_map.bottom + (600.0f - y) / 600.0f * s_map.height;
}
// A length, not a position: the left strip plays no part. With a map width of 0.75, 0.075 of the
// window is 80 canvas units.
float toCanvasWidth(float width) {
    return width / s_map.width * 800.0f;
}
float toCanvasHeight(float height) {
    return height / s_map.height * 600.0f;
}

void drawRect(const UIRectDesc& rect, const UIBox& clip) {
    if (!s_current) {
        return;
    }
    UIRenderProxy& proxy = *s_current;
    Snapped inner;
    Snapped outer;
    if (rect.borderWidth > 0) {
        inner = snapThickness(rect.borderWidth, kRectEpsilon);
    }
    if (rect.outerBorderWidth > 0) {
        outer = snapThickness(rect.outerBorderWidth, kRectEpsilon);
    }
    // The margin is there even without a border. It stays below half a pixel in windows less than
    // 5000 pixels across, so it does not move an edge past a pixel's centre.
    const float ix = inner.x + kRectEpsilon;
    const float iy = inner.y + kRectEpsilon;
    const float ox = outer.x + kRectEpsilon;
    const float oy = outer.y + kRectEpsilon;
    // Each edge goes to the nearest pixel boundary, as the clip's edges do: a border of whole pixels then lies on
    // whole rows and columns, and a clip along the rectangle's edge keeps or cuts it whole, at every window size.
    const float L = snapToPixel(toRendererX(rect.left), s_map.screenWidth);
    const float T = snapToPixel(toRendererY(rect.top), s_map.screenHeight);
    const float R = snapToPixel(toRendererX(rect.right), s_map.screenWidth);
    const float B = snapToPixel(toRendererY(rect.bottom), s_map.screenHeight);
    setClip(proxy, clip);
    // T is the larger y here, so inward is T - iy and B + iy. The fill ends where the inner border
    // begins.
    if (rect.fill.isSet()) {
        quad(proxy, {{{L + ix, T - iy}, {R - ix, T - iy}, {R - ix, B + iy}, {L + ix, B + iy}}}, rect.depth,
             toColour(rect.fill));
    }
    // Top, left, bottom and right strips, in that order, each reach from the outer border's edge
    // to the inner one's. Their ends are slanted and meet along the corner diagonals, so a
    // translucent border is not blended twice at the corners.
    if (rect.border.isSet() && (rect.borderWidth > 0 || rect.outerBorderWidth > 0)) {
        const vector4 colour = toColour(rect.border);
        quad(proxy, {{{L - ox, T + oy}, {R + ox, T + oy}, {R - ix, T - iy}, {L + ix, T - iy}}}, rect.depth, colour);
        quad(proxy, {{{L - ox, B - oy}, {L - ox, T + oy}, {L + ix, T - iy}, {L + ix, B + iy}}}, rect.depth, colour);
        quad(proxy, {{{R + ox, B - oy}, {L - ox, B - oy}, {L + ix, B + iy}, {R - ix, B + iy}}}, rect.depth, colour);
        quad(proxy, {{{R + ox, T + oy}, {R + ox, B - oy}, {R - ix, B + iy}, {R - ix, T - iy}}}, rect.depth, colour);
    }
    // Left on, the clip would also cut later quads that set none of their own, such as images.
    proxy.clearClipRect();
}

void drawThickLine(const UIThickLineDesc& line, const UIBox& clip) {
    if (!s_current || line.thickness <= 0 || !line.colour.isSet()) {
        return;
    }
    const Snapped snapped = snapThickness(line.thickness, kLineEpsilon);
    const float x0 = toRendererX(line.x0);
    const float y0 = toRendererY(line.y0);
    float x1 = toRendererX(line.x1);
    float y1 = toRendererY(line.y1);
    // Thickness is added only across an axis on which both ends agree: a vertical line widens to
    // the right, a horizontal one upward, and growBack reverses both. If the two ends are the same
    // point, both tests hold and a small block results. With no axis in common, the quad is the
    // whole box between the ends.
    if (line.x0 == line.x1) {
        x1 += line.growBack ? -snapped.x : snapped.x;
    }
    if (line.y0 == line.y1) {
        y1 += line.growBack ? -snapped.y : snapped.y;
    }
    setClip(*s_current, clip);
    quad(*s_current, {{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}}, line.depth, toColour(line.colour));
    s_current->clearClipRect();
}

void drawImage(const UIImageDesc& image, bool snap) {
    if (!s_current || !image.colour.isSet()) {
        return;
    }
    std::array<vector2, 4> corners;
    // Snapping reads only corners 0 and 2, as top left and bottom right, so it suits upright
    // images; rotated ones need the other branch. Position and size are cut to pixels separately,
    // which keeps the size constant as the image moves: on a canvas 1440 pixels wide, x 101 is
    // 181.8 and becomes 181, while a width of 50 is 90 wherever it starts.
    if (snap) {
        const auto pixels = [](float units, std::int32_t across, float span) {
            return std::floor(static_cast<float>(across) * units / span + kLineEpsilon);
        };
        const float w = static_cast<float>(s_map.screenWidth);
        const float h = static_cast<float>(s_map.screenHeight);
        const float left = (s_map.leftPixels + pixels(image.corners[0].x, s_map.canvasWidth, 800.0f)) / w;
        const float top = (s_map.bottomPixels + pixels(600.0f - image.corners[0].y, s_map.canvasHeight, 600.0f)) / h;
        const float width = pixels(image.corners[2].x - image.corners[0].x, s_map.canvasWidth, 800.0f) / w;
        const float height = pixels(image.corners[2].y - image.corners[0].y, s_map.canvasHeight, 600.0f) / h;
        corners = {{{left, top}, {left + width, top}, {left + width, top - height}, {left, top - height}}};
    } else {
        for (std::size_t i = 0; i < 4; ++i) {
            corners[i] = {toRendererX(image.corners[i].x), toRendererY(image.corners[i].y)};
        }
    }
    const vector4 colour = toColour(image.colour);
    FatVertex vertices[4];
    for (std::size_t i = 0; i < 4; ++i) {
        vertices[i] = vertex(corners[i].x, corners[i].y, image.depth, colour);
        vertices[i].uv[0] = {image.uv[i].u, image.uv[i].v};
    }
    if (image.greyscale) {
        s_current->drawEffectQuad(vertices, image.texture, UIEffect::BlackAndWhite);
    } else {
        s_current->drawTexturedQuad(vertices, image.texture);
    }
}

// No test for a transparent colour: each corner has its own, and alpha 0 at some of them makes a
// fade.
void drawGradientQuad(const UIGradientDesc& gradient) {
    if (!s_current) {
        return;
    }
    FatVertex vertices[4];
    for (std::size_t i = 0; i < 4; ++i) {
        vertices[i] = vertex(toRendererX(gradient.corners[i].x), toRendererY(gradient.corners[i].y), gradient.depth,
                             toColour(gradient.colours[i]));
    }
    s_current->drawQuad(vertices);
}

void drawPolygon(const UIPolygonDesc& polygon) {
    if (!s_current || !polygon.colour.isSet()) {
        return;
    }
    std::array<vector2, 4> corners;
    for (std::size_t i = 0; i < 4; ++i) {
        corners[i] = {toRendererX(polygon.corners[i].x), toRendererY(polygon.corners[i].y)};
    }
    quad(*s_current, corners, polygon.depth, toColour(polygon.colour));
}

void drawSegment(const UISegmentDesc& segment) {
    if (!s_current) {
        return;
    }
    UIColor opaque = segment.colour;
    // Alpha is ignored here, so a segment whose colour has alpha 0 is still drawn, unlike a
    // polygon or thick line.
    opaque.a = 255;
    const vector4 colour = toColour(opaque);
    const FatVertex vertices[2] = {vertex(toRendererX(segment.x0), toRendererY(segment.y0), segment.depth, colour),
                                   vertex(toRendererX(segment.x1), toRendererY(segment.y1), segment.depth, colour)};
    s_current->drawLine(vertices);
}

void drawCustom(const UICustomDraw& custom) {
    if (s_current) {
        s_current->drawCustom(custom);
    }
}

void drawFormattedText(std::int32_t x, std::int32_t y, std::string_view text, const UITextFormat& format) {
    FontSystem* fonts = FontSystem::instance();
    if (!s_current || !fonts) {
        return;
    }
    // Moves x to the point the text is justified about: from x 100 with a box 80 wide, right gives
    // 180 and centre 140. Left, or no flag, keeps x.
    if (format.flags & UITextFormatFlag::Justification) {
        if (format.justification == UITextFormat::Justification::Right) {
            x += format.boxWidth;
        } else if (format.justification == UITextFormat::Justification::Centre) {
            x += format.boxWidth / 2;
        }
    }
    const PrintText printed(text);
    const vector2 size = fonts->getSubStringPrintSize(printed, text.size());
    s_current->drawText(textX(static_cast<float>(x)), textY(static_cast<float>(y)) - size.y, text, format);
}

void printLabel(const UI::ElementText& text, UIFontLabel label) {
    if (s_current) {
        s_current->drawLabel(text, label);
    }
}

void compileElementText(UIFontLabel label, const UIBox& box, const UIBox& clip, const UI::ElementText& text) {
    // An empty clip, as UIBox::intersect returns for boxes that do not overlap, would show
    // nothing. The label is then not compiled and keeps what it held.
    if (clip.w == 0 || clip.h == 0) {
        return;
    }
    compileText(label, box, clip, text, false);
}

void compileElementTextFancy(UIFontLabel label, const UIBox& box, const UIBox& clip, const UI::ElementText& text) {
    compileText(label, box, clip, text, true);
}

void computeTextAlignOffset(const UI::ElementText& text, bool fancy, std::int32_t boxWidth, std::int32_t boxHeight,
                            std::int32_t& offsetX, std::int32_t& offsetY) {
    if (FontSystem* fonts = FontSystem::instance()) {
        alignOffsets(*fonts, text, fancy, boxWidth, boxHeight, offsetX, offsetY);
    }
}

void measureElementText(const UI::ElementText& text, std::int32_t& width, std::int32_t& height) {
    measure(text, false, width, height);
}
void measureElementTextFancy(const UI::ElementText& text, std::int32_t& width, std::int32_t& height) {
    measure(text, true, width, height);
}

void getCharOffset(const UI::ElementText& text, const UIBox& box, std::int32_t index, std::int32_t& x,
                   std::int32_t& y) {
    charOffset(text, box, index, false, x, y);
}
void getCharOffsetFancy(const UI::ElementText& text, const UIBox& box, std::int32_t index, std::int32_t& x,
                        std::int32_t& y) {
    charOffset(text, box, index, true, x, y);
}

void wrapElementText(std::u16string_view source, std::int32_t width, std::u16string& result,
                     const UI::ElementText& text) {
    FontSystem* fonts = FontSystem::instance();
    if (!fonts) {
        // Without a font system the text comes back unwrapped.
        result = source;
        return;
    }
    fonts->setAll(true);
    selectFont(*fonts, text.m_font);
    // The whole text is wrapped whatever its length; nothing is cut at a buffer's end.
    std::u16string wrapped = fonts->wrapStringFancy(source, static_cast<float>(width) / 800.0f * s_map.width);
    fonts->setAll(false);
    // Written last, so a source that views result's own text stays readable during the wrapping.
    result = std::move(wrapped);
}

}  // namespace UIDraw
