#include "UI/Widgets/TextButton.h"

namespace UI {

// PENDING(UI): the styles, reading the keys, copying, and the state colours of the text
TextButton::TextButton(InterfaceElement* parent, std::string_view name) : NewButton(parent, name) {}
TextButton::TextButton(Scriptory& layout) : NewButton(layout) {}
TextButton::TextButton(const TextButton& other) : NewButton(other), m_text(other.m_text) {}
TextButton::~TextButton() = default;
std::unique_ptr<InterfaceElement> TextButton::clone() const {
    return std::make_unique<TextButton>(*this);
}
void TextButton::draw(UIPoint origin, const UIBox& clip) {}
void TextButton::read(Scriptory& layout) {}
void TextButton::copyTextButtonFrom(const TextButton& other) {}

}  // namespace UI
