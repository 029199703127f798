#pragma once

#include "Math/Vector.h"

#include <cstdint>
#include <functional>
#include <string_view>

#include <memory>
#include <vector>

namespace UI {
class ListBoxItem;
class NewListBox;
}  // namespace UI

/// A titled list of one-line items that a tool builds in code on a screen made by the program (see
/// UIScreenManager::addScreen); it calls back when an item is clicked. A thin owner of a NewListBox: the box joins the
/// screen's root when made and leaves it when this is destroyed. Positions and sizes are pixels of the window.
class UIListBox {
public:
    UIListBox(std::string_view screen, std::string_view title);
    UIListBox(const UIListBox&) = delete;
    UIListBox& operator=(const UIListBox&) = delete;
    ~UIListBox();

    void place(const vector2& position, const vector2& size);
    /// Red, green, blue and alpha, a byte each, red highest.
    void setBackgroundColour(std::uint32_t rgba);
    /// Returns the item's number in the box.
    int addItem(std::u16string_view text, const vector2& size, std::function<void()> onClick);
    void setItemText(int item, std::u16string_view text);

private:
    bool alive() const;

    UI::NewListBox* m_box = nullptr;        ///< owned by the screen's root
    std::weak_ptr<const void> m_boxAlive;   ///< the screen may go first
    std::vector<UI::ListBoxItem*> m_items;  ///< owned by the box, by number
};
