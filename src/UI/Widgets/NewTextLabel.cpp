#include "UI/Widgets/NewTextLabel.h"

namespace UI {

// PENDING(UI): reading the label's keys, drawing, wrapping, and sizing to the text
NewTextLabel::NewTextLabel(InterfaceElement* parent, std::string_view name) : InterfaceElement(parent, name) {}
NewTextLabel::NewTextLabel(Scriptory& layout) {}
NewTextLabel::NewTextLabel(const NewTextLabel& other) : InterfaceElement(other), m_text(other.m_text) {}
NewTextLabel::~NewTextLabel() = default;
std::unique_ptr<InterfaceElement> NewTextLabel::clone() const {
    return std::make_unique<NewTextLabel>(*this);
}
void NewTextLabel::draw(UIPoint origin, const UIBox& clip) {}
void NewTextLabel::setSize(std::int32_t w, std::int32_t h) {}
void NewTextLabel::arrangeChildren() {}
void NewTextLabel::setText(std::u16string_view text, bool fancy) {}
void NewTextLabel::setWrapping(bool wrapping) {}
void NewTextLabel::setDropShadow(bool dropShadow) {}
UIBox NewTextLabel::innerBox(UIPoint origin) const {
    return {origin.x + m_marginWidth, origin.y + m_marginHeight, m_width - 2 * m_marginWidth,
            m_height - 2 * m_marginHeight};
}

}  // namespace UI
