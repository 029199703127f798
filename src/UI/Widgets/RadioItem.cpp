#include "UI/Widgets/RadioItem.h"

#include "UI/InterfaceElement.h"

namespace UI {

RadioItem::RadioItem(InterfaceElement* group, bool selected) : m_group(group) {
    setSelected(selected);
}

RadioItem::RadioItem(const RadioItem& other) : m_selected(other.m_selected), m_group(other.m_group) {
    // A copy is a member of the group too, so that the group knows of it for as long as it points there.
    if (m_group)
        m_group->addRadioItem(this);
}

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
