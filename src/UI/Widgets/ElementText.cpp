#include "UI/Widgets/ElementText.h"

namespace UI {

// PENDING(UI): the default text style, reading a table, setting and wrapping text, compiling, drawing and measuring
ElementText::ElementText(Scriptory& table) {}
ElementText::ElementText(const char16_t* text) : m_colour(UIColors::OpaqueWhite) {}
ElementText::ElementText(const ElementText& other) {}
ElementText& ElementText::operator=(const ElementText& other) {
    copyTextFrom(other);
    return *this;
}
ElementText::~ElementText() = default;
void ElementText::copyTextFrom(const ElementText& other) {}
void ElementText::load(Scriptory& table) {}
void ElementText::setText(const char16_t* text, bool fancy) {}
void ElementText::setText(std::u16string_view text, bool fancy) {}
void ElementText::setWrapWidth(std::int32_t width) {}
void ElementText::clearWrap() {
    m_wrapWidth = 0;
    m_wrappedText.clear();
}
void ElementText::expandLineBreaks(std::u16string_view sequence) {}
void ElementText::draw(const UIBox& box, const UIBox& clip) {}
void ElementText::measure(std::int32_t& width, std::int32_t& height) const {}
void ElementText::measureText(std::u16string_view text, std::int32_t& width, std::int32_t& height) const {}
void ElementText::charOffset(const UIBox& box, std::int32_t n, std::int32_t& x, std::int32_t& y) const {}
void ElementText::freeLabel() {}
void ElementText::rewrap() {}

}  // namespace UI
