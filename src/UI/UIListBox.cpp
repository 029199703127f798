#include "UI/UIListBox.h"

// PENDING(UI): make the list box on the named screen, place it, colour it, and add and rename its items
UIListBox::UIListBox(std::string_view screen, std::string_view title) {}
UIListBox::~UIListBox() = default;
void UIListBox::place(const vector2& position, const vector2& size) {
    static_cast<void>(m_box);
}
void UIListBox::setBackgroundColour(std::uint32_t rgba) {}
int UIListBox::addItem(std::u16string_view text, const vector2& size, std::function<void()> onClick) {
    return 0;
}
void UIListBox::setItemText(int item, std::u16string_view text) {}
