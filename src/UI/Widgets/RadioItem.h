#pragma once

namespace UI {

class InterfaceElement;

/// Something that can be selected in a group where at most one item is selected. The group is an element that lists
/// its items (borrowed); an item leaves its group when destroyed.
class RadioItem {
public:
    /// The selection goes through setSelected.
    explicit RadioItem(InterfaceElement* group = nullptr, bool selected = false);
    RadioItem(const RadioItem& other);
    RadioItem& operator=(const RadioItem&) = delete;
    virtual ~RadioItem();

    /// True first deselects every item of the group, this one included.
    virtual void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    InterfaceElement* group() const { return m_group; }
    void setGroup(InterfaceElement* group) { m_group = group; }

protected:
    bool m_selected = false;
    InterfaceElement* m_group = nullptr;
};

}  // namespace UI
