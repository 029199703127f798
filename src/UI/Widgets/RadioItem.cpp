#include "UI/Widgets/RadioItem.h"

namespace UI {

// PENDING(UI): selecting through the group, and leaving it when destroyed
RadioItem::RadioItem(InterfaceElement* group, bool selected) : m_group(group) {}
RadioItem::RadioItem(const RadioItem& other) = default;
RadioItem::~RadioItem() = default;
void RadioItem::setSelected(bool selected) {
    m_selected = selected;
}

}  // namespace UI
