#include "UI/Widgets/RadioButton.h"

namespace UI {

// PENDING(UI): always a toggle, the name from a table, clicking and selection listeners
RadioButton::RadioButton(InterfaceElement* parent, std::string_view name) : TextButton(parent, name) {}
RadioButton::RadioButton(Scriptory& layout) : TextButton(layout) {}
RadioButton::RadioButton(const RadioButton& other) : TextButton(other), RadioItem(other) {}
RadioButton::~RadioButton() = default;
std::unique_ptr<InterfaceElement> RadioButton::clone() const {
    return std::make_unique<RadioButton>(*this);
}
void RadioButton::onMouseClicked(UIPoint point, std::int32_t button) {}
void RadioButton::setSelected(bool selected) {
    RadioItem::setSelected(selected);
}

}  // namespace UI
