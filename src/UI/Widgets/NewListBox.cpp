#include "UI/Widgets/NewListBox.h"

#include "UI/Widgets/ListBoxItem.h"

namespace UI {

// PENDING(UI): the parts, reading the keys, items with their limit, selection, scrolling and layout
NewListBox::NewListBox(InterfaceElement* parent, std::string_view name) : InterfaceElement(parent, name) {}
NewListBox::NewListBox(Scriptory& layout) {}
NewListBox::NewListBox(const NewListBox& other) : InterfaceElement(other) {}
NewListBox::~NewListBox() = default;
std::unique_ptr<InterfaceElement> NewListBox::clone() const {
    return std::make_unique<NewListBox>(*this);
}
void NewListBox::addChild(std::unique_ptr<InterfaceElement> child) {}
std::unique_ptr<InterfaceElement> NewListBox::removeChild(InterfaceElement* child) {
    return nullptr;
}
void NewListBox::onResized(std::int32_t oldWidth, std::int32_t oldHeight) {}
void NewListBox::onChildResized() {}
void NewListBox::copyListBoxFrom(const NewListBox& other) {}
void NewListBox::addItem(std::unique_ptr<ListBoxItem> item, bool resizeToListBox) {}
std::unique_ptr<ListBoxItem> NewListBox::removeItem(ListBoxItem* item) {
    return nullptr;
}
std::unique_ptr<ListBoxItem> NewListBox::removeItemAt(std::int32_t index) {
    return nullptr;
}
void NewListBox::clear() {}
std::vector<std::unique_ptr<ListBoxItem>> NewListBox::removeAllItems() {
    return {};
}
ListBoxItem* NewListBox::getItem(std::int32_t index) const {
    return index >= 0 && index < itemCount() ? m_items[static_cast<std::size_t>(index)] : nullptr;
}
bool NewListBox::isItemSelected(std::int32_t index) const {
    return false;
}
void NewListBox::select(std::int32_t index) {}
void NewListBox::deselectAll() {}
bool NewListBox::selectByCustomData(std::int64_t key) {
    return false;
}
bool NewListBox::selectByCustomData2(std::int32_t key) {
    return false;
}
ListBoxItem* NewListBox::findByCustomData(std::int64_t key) const {
    return nullptr;
}
void NewListBox::scrollToSelected() {}
UIPoint NewListBox::getItemAreaSize() const {
    return {};
}
UIPoint NewListBox::getContentsSize() const {
    return {};
}
void NewListBox::setScrollBarSpace(std::int32_t space) {}
void NewListBox::layout() {
    static_cast<void>(m_scrollOffset), static_cast<void>(m_contentHeight), static_cast<void>(m_scrollBarSpace);
    static_cast<void>(m_scrollBarWidth);
}

}  // namespace UI
