#pragma once

#include "Math/Vector.h"

#include <cstdint>
#include <functional>
#include <string_view>

/// A titled list of one-line items on a screen, which calls back when an item is clicked.
class UIListBox {
public:
    // PENDING(UI): the box, its items, their drawing and input
    /// Added to the screen of that name; it leaves the screen when destroyed.
    UIListBox(std::string_view screen, std::string_view title) {}

    /// In pixels.
    void place(const vector2& position, const vector2& size) {}
    /// Red, green, blue and alpha, a byte each, red highest.
    void setBackgroundColour(std::uint32_t rgba) {}
    /// Returns the item's number in the box.
    int addItem(std::u16string_view text, const vector2& size, std::function<void()> onClick) { return 0; }
    void setItemText(int item, std::u16string_view text) {}
};
