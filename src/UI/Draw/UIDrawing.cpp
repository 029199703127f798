#include "UI/Draw/UIDrawing.h"

#include "UI/Draw/UIPrimitives.h"

namespace UIDraw {

namespace {
UIRenderProxy* s_current = nullptr;
}

void setCurrentRenderer(UIRenderProxy* renderer) {
    s_current = renderer;
}
UIRenderProxy* currentRenderer() {
    return s_current;
}

// PENDING(UI): the statistics table
std::span<const UIRenderStat> getRenderStats() {
    return {};
}

// PENDING(UI): converting, snapping and drawing the primitives
void drawRect(const UIRectDesc& rect, const UIBox& clip) {}
void drawThickLine(const UIThickLineDesc& line, const UIBox& clip) {}
void drawImage(const UIImageDesc& image, bool snap) {}
void drawGradientQuad(const UIGradientDesc& gradient) {}
void drawPolygon(const UIPolygonDesc& polygon) {}
void drawSegment(const UISegmentDesc& segment) {}
void drawCustom(const UICustomDraw& custom) {}
void drawFormattedText(std::int32_t x, std::int32_t y, std::string_view text, const UITextFormat& format) {}

// PENDING(UI): compiling, measuring, placing and wrapping element text through the font system
void printLabel(const UI::ElementText& text, UIFontLabel label) {}
void compileElementText(UIFontLabel label, const UIBox& box, const UIBox& clip, const UI::ElementText& text) {}
void compileElementTextFancy(UIFontLabel label, const UIBox& box, const UIBox& clip, const UI::ElementText& text) {}
void computeTextAlignOffset(const UI::ElementText& text, bool fancy, std::int32_t boxWidth, std::int32_t boxHeight,
                            std::int32_t& offsetX, std::int32_t& offsetY) {}
void measureElementText(const UI::ElementText& text, std::int32_t& width, std::int32_t& height) {}
void measureElementTextFancy(const UI::ElementText& text, std::int32_t& width, std::int32_t& height) {}
void getCharOffset(const UI::ElementText& text, const UIBox& box, std::int32_t index, std::int32_t& x,
                   std::int32_t& y) {}
void getCharOffsetFancy(const UI::ElementText& text, const UIBox& box, std::int32_t index, std::int32_t& x,
                        std::int32_t& y) {}
void wrapElementText(std::u16string_view source, std::int32_t width, std::u16string& result,
                     const UI::ElementText& text) {
    result = source;
}

}  // namespace UIDraw
