#include "UI/Widgets/ListBoxItem.h"

namespace UI {

// PENDING(UI): reading the item's keys, selecting in the list on a click, and the row's own input
ListBoxItem::ListBoxItem(std::string_view name) : TextButton(nullptr, name) {}
ListBoxItem::ListBoxItem(Scriptory& layout) : TextButton(layout) {}
ListBoxItem::ListBoxItem(const ListBoxItem& other) : TextButton(other) {}
ListBoxItem::~ListBoxItem() = default;
std::unique_ptr<InterfaceElement> ListBoxItem::clone() const {
    return std::make_unique<ListBoxItem>(*this);
}
void ListBoxItem::onMousePressed(UIPoint point, std::int32_t button) {}
void ListBoxItem::onMouseReleased(UIPoint point, std::int32_t button) {}
void ListBoxItem::onMouseClicked(UIPoint point, std::int32_t button) {}
void ListBoxItem::onMouseEnter(UIPoint point, std::int32_t button) {}
void ListBoxItem::onMouseExit(UIPoint point, std::int32_t button) {}
void ListBoxItem::onKeyPressed(std::uint8_t key, std::int32_t modifiers) {}
void ListBoxItem::onKeyReleased(std::uint8_t key, std::int32_t modifiers) {}
void ListBoxItem::setSelected(bool selected) {
    m_selected = selected && m_selectable;
    setPressed(m_selected);
}
void ListBoxItem::copyListItemFrom(const ListBoxItem& other) {}

// PENDING(UI): "textColor" from a table, and drawing
TextListBoxItem::TextListBoxItem(std::string_view name) : ListBoxItem(name) {}
TextListBoxItem::TextListBoxItem(Scriptory& layout) : ListBoxItem(layout) {}
TextListBoxItem::TextListBoxItem(const TextListBoxItem& other) : ListBoxItem(other) {}
TextListBoxItem::~TextListBoxItem() = default;
std::unique_ptr<InterfaceElement> TextListBoxItem::clone() const {
    return std::make_unique<TextListBoxItem>(*this);
}
void TextListBoxItem::draw(UIPoint origin, const UIBox& clip) {}

}  // namespace UI
