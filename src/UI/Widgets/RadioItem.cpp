#include "UI/Widgets/RadioItem.h"

#include "UI/InterfaceElement.h"

namespace UI {

RadioItem::RadioItem(InterfaceElement* group, bool selected) : m_group(group) {
    setSelected(selected);
}

RadioItem::RadioItem(const RadioItem& other) = default;

RadioItem::~RadioItem() {
    if (m_group)
        m_group->removeRadioItem(this);
}

void RadioItem::setSelected(bool selected) {
    if (selected && m_group)
        m_group->deselectRadioGroup();
    m_selected = selected;
}

}  // namespace UI
