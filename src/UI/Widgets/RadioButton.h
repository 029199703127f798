#pragma once

#include "UI/Widgets/RadioItem.h"
#include "UI/Widgets/TextButton.h"

namespace UI {

/// A text button that is a radio item, showing its selection as the toggled state; always a toggle. Clicking it selects
/// it (the group's others are deselected), runs the button's click, and leaves it on, so its selection listeners fire
/// on every click.
class RadioButton : public TextButton, public RadioItem {
public:
    using SelectionListeners = ListenerList<InterfaceElement*>;

    explicit RadioButton(InterfaceElement* parent = nullptr, std::string_view name = {});
    /// Named "unamedRadioButton" until its keys say otherwise; the keys of a text button.
    explicit RadioButton(Scriptory& layout);
    /// Selection, group and listeners included.
    RadioButton(const RadioButton& other);
    ~RadioButton() override;

    std::unique_ptr<InterfaceElement> clone() const override;
    void onMouseClicked(UIPoint point, std::int32_t button) override;
    /// The item's part, then the toggled state; true fires the selection listeners.
    void setSelected(bool selected) override;
    SelectionListeners& selectionListeners() { return m_selectionListeners; }

private:
    SelectionListeners m_selectionListeners;
};

}  // namespace UI
