#include "UI/Widgets/NewDropDownListBox.h"

#include "UI/Widgets/ListBoxItem.h"
#include "UI/Widgets/NewButton.h"
#include "UI/Widgets/NewListBox.h"

namespace UI {

// PENDING(UI): the parts, reading the keys, opening and closing the popup, and closing it when destroyed while open
NewDropDownListBox::NewDropDownListBox(InterfaceElement* parent, std::string_view name)
    : InterfaceElement(parent, name), m_listBox(std::make_unique<NewListBox>()) {}
NewDropDownListBox::NewDropDownListBox(Scriptory& layout) : m_listBox(std::make_unique<NewListBox>()) {}
NewDropDownListBox::NewDropDownListBox(const NewDropDownListBox& other)
    : InterfaceElement(other), m_listBox(std::make_unique<NewListBox>()) {}
NewDropDownListBox::~NewDropDownListBox() = default;
std::unique_ptr<InterfaceElement> NewDropDownListBox::clone() const {
    return std::make_unique<NewDropDownListBox>(*this);
}
void NewDropDownListBox::draw(UIPoint origin, const UIBox& clip) {}
void NewDropDownListBox::onResized(std::int32_t oldWidth, std::int32_t oldHeight) {}
void NewDropDownListBox::onEnabledChanged(bool enabled) {}
void NewDropDownListBox::copyDropDownFrom(const NewDropDownListBox& other) {}
void NewDropDownListBox::showDrop() {
    static_cast<void>(m_dropDownButton);
}
void NewDropDownListBox::hideDrop() {}
bool NewDropDownListBox::isOpen() const {
    return false;
}
void NewDropDownListBox::addItem(std::unique_ptr<ListBoxItem> item, bool resizeToListBox) {}
std::unique_ptr<ListBoxItem> NewDropDownListBox::removeItem(ListBoxItem* item) {
    return nullptr;
}
void NewDropDownListBox::clearItems() {}
std::vector<std::unique_ptr<ListBoxItem>> NewDropDownListBox::removeAllItems() {
    return {};
}
void NewDropDownListBox::selectItem(std::int32_t index) {}
bool NewDropDownListBox::selectByCustomData(std::int64_t key) {
    return false;
}
bool NewDropDownListBox::selectByCustomData2(std::int32_t key) {
    return false;
}
void NewDropDownListBox::setListHeight(std::int32_t height) {}

}  // namespace UI
