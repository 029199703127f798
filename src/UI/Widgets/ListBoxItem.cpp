/*
 * Rows of a list box: mouse events of a text button become requests to the owning list to select
 * the row's index. A release asks in a multiple-selection list and a click in a single-selection
 * one, so one press does not ask twice. setSelected() records the state and shows it as the
 * pressed look.
 */
#include "UI/Widgets/ListBoxItem.h"

#include "Scriptory/Scriptory.h"
#include "UI/ElementFactory.h"
#include "UI/Widgets/NewListBox.h"

namespace UI {

ListBoxItem::ListBoxItem(std::string_view name) : TextButton(nullptr, name) {
    m_toggleButton = true;
}

ListBoxItem::ListBoxItem(Scriptory& layout) : TextButton(nullptr, "noname") {
    readItem(layout);
}

// The index and the list are left at their defaults, so a clone cannot select a row in the
// original's list.
ListBoxItem::ListBoxItem(const ListBoxItem& other)
    : TextButton(other), m_selectable(other.m_selectable), m_selected(other.m_selected) {}

ListBoxItem::~ListBoxItem() = default;

std::unique_ptr<InterfaceElement> ListBoxItem::clone() const {
    return std::make_unique<ListBoxItem>(*this);
}

void ListBoxItem::readItem(Scriptory& layout) {
    // Has to be read before "selected", because setSelected() refuses a row that is not
    // selectable.
    layout.GetBool("selectable", m_selectable);
    if (bool selected = false; layout.GetBool("selected", selected))
        setSelected(selected);
    read(layout);
}

void ListBoxItem::onMousePressed(UIPoint point, std::int32_t button) {
    TextButton::onMousePressed(point, button);
}

void ListBoxItem::onMouseReleased(UIPoint point, std::int32_t button) {
    TextButton::onMouseReleased(point, button);
    // In multiple selection the toggle happens as the button comes up.
    if (m_listBox && m_listBox->m_multiSelect && m_selectable)
        m_listBox->select(m_index);
}

void ListBoxItem::onMouseClicked(UIPoint point, std::int32_t button) {
    // A row never flips like a toggle button and makes no toggle sound: the list decides what is selected.
    const auto alive = lifeToken();
    // A listener may destroy this row; the token was taken beforehand, so its expiry can be
    // checked without touching a member.
    clickListeners()(this);
    if (alive.expired())
        return;
    if (m_listBox && !m_listBox->m_multiSelect && m_selectable)
        m_listBox->select(m_index);
}

void ListBoxItem::onMouseEnter(UIPoint point, std::int32_t button) {
    if (m_selectable && m_selected)
        return;  // a chosen row keeps its look and its animations
    TextButton::onMouseEnter(point, button);
}

void ListBoxItem::onMouseExit(UIPoint point, std::int32_t button) {
    if (m_selectable && m_selected)
        return;
    TextButton::onMouseExit(point, button);
}

// The empty bodies keep the text button's own key handling from running for a row.
void ListBoxItem::onKeyPressed(std::uint8_t key, std::int32_t modifiers) {}
void ListBoxItem::onKeyReleased(std::uint8_t key, std::int32_t modifiers) {}

void ListBoxItem::setSelected(bool selected) {
    m_selected = selected && m_selectable;
    // Follows the stored state and not the argument, so a refused row does not look pressed.
    setPressed(m_selected);
}

void ListBoxItem::copyListItemFrom(const ListBoxItem& other) {
    if (&other == this)
        return;
    copyTextButtonFrom(other);
    m_selected = other.m_selected;
    m_selectable = other.m_selectable;
    // Unlike the copy constructor, this also takes over the place and the list of the source.
    m_index = other.m_index;
    m_listBox = other.m_listBox;
}

TextListBoxItem::TextListBoxItem(std::string_view name) : ListBoxItem(name) {}

// Goes through the name constructor, so the row becomes a toggle button and the table is read
// once, here.
TextListBoxItem::TextListBoxItem(Scriptory& layout) : ListBoxItem(std::string_view{}) {
    readItem(layout);
    // Read after the item's other keys, so this colour wins; the label is marked because the field
    // is written directly.
    if (readColor(layout, "textColor", m_text.m_colour))
        m_text.markDirty();
}

TextListBoxItem::TextListBoxItem(const TextListBoxItem& other) : ListBoxItem(other) {}
TextListBoxItem::~TextListBoxItem() = default;

std::unique_ptr<InterfaceElement> TextListBoxItem::clone() const {
    return std::make_unique<TextListBoxItem>(*this);
}

void TextListBoxItem::draw(UIPoint origin, const UIBox& clip) {
    TextButton::draw(origin, clip);
}

}  // namespace UI
