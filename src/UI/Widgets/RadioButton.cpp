/*
 * Joins a text button to a radio group by routing clicks through setSelected, which updates the
 * group first, then the pressed state, then the listeners.
 */
#include "UI/Widgets/RadioButton.h"

#include "UI/StyleSheet.h"

namespace UI {

RadioButton::RadioButton(InterfaceElement* parent, std::string_view name) : TextButton(parent, name) {
    m_toggleButton = true;
}

RadioButton::RadioButton(Scriptory& layout) : TextButton(nullptr, {}) {
    if (const TextButton* style = defaultStyle())
        copyTextButtonFrom(*style);
    setName("unamedRadioButton");
    read(layout);
    // Set after the style and the keys, so neither can turn the toggle off.
    m_toggleButton = true;
}

RadioButton::RadioButton(const RadioButton& other)
    : TextButton(other), RadioItem(other), m_selectionListeners(other.m_selectionListeners) {
    m_toggleButton = true;
}

RadioButton::~RadioButton() = default;

std::unique_ptr<InterfaceElement> RadioButton::clone() const {
    return std::make_unique<RadioButton>(*this);
}

void RadioButton::onMouseClicked(UIPoint point, std::int32_t button) {
    setSelected(true);
    TextButton::onMouseClicked(point, button);
    // Pressed again after the base click, so the button ends up on whatever that click did to the
    // toggle.
    setPressed(true);
}

void RadioButton::setSelected(bool selected) {
    RadioItem::setSelected(selected);
    setPressed(selected);
    if (selected)
        m_selectionListeners(this);
}

}  // namespace UI
