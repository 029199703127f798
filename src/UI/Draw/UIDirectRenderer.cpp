#include "UI/Draw/UIDirectRenderer.h"

#include "Objects/Texture/Font/ClipRect.h"

// PENDING(UI): the clip, the "blackAndWhite" effect, timing, and drawing each primitive through the renderer
UIDirectRenderer::UIDirectRenderer() = default;
UIDirectRenderer::~UIDirectRenderer() = default;
void UIDirectRenderer::beginFrame() {
    m_clipping = false;
}
void UIDirectRenderer::drawEffectQuad(const FatVertex (&quad)[4], Texture* texture, std::int32_t effect) {}
void UIDirectRenderer::drawTexturedQuad(const FatVertex (&quad)[4], Texture* texture) {}
void UIDirectRenderer::drawQuad(const FatVertex (&quad)[4]) {}
void UIDirectRenderer::drawText(float x, float y, std::string_view text, const UITextFormat& format) {}
void UIDirectRenderer::drawLabel(const UI::ElementText& style, UIFontLabel label) {}
void UIDirectRenderer::drawLine(const FatVertex (&line)[2]) {}
void UIDirectRenderer::drawCustom(const UICustomDraw& custom) {}
void UIDirectRenderer::setClipRect(float left, float top, float right, float bottom) {
    m_clipping = true;
}
