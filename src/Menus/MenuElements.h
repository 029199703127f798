// The few things every menu screen does with the elements of its layout: find them by name, write their texts, hear
// their clicks and fill lists from a hidden row that the layout gives as the pattern.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace UI {
class InterfaceElement;
class NewUIScreen;
}  // namespace UI

namespace MenuElements {

/// The element of that name. A screen whose layout lacks it leaves one trace for each screen and name, and gets null.
UI::InterfaceElement* find(UI::NewUIScreen& screen, std::string_view name);

template <class Element>
Element* findAs(UI::NewUIScreen& screen, std::string_view name) {
    return dynamic_cast<Element*>(find(screen, name));
}

/// Writes a label's or a button's text; nothing when the element is missing or shows no text.
void setText(UI::InterfaceElement* element, std::u16string_view text);
void setText(UI::NewUIScreen& screen, std::string_view name, std::u16string_view text);
/// A button's clicks call `action`; false when there is no such button.
bool onClick(UI::InterfaceElement* element, std::function<void()> action);
bool onClick(UI::NewUIScreen& screen, std::string_view name, std::function<void()> action);
void setPressed(UI::InterfaceElement* element, bool pressed);

/// The interface's string table's text for the key; a key that it lacks gives the fall-back (the table traces it).
std::u16string text(std::string_view key, std::u16string_view fallback);

/// A shown copy of the hidden pattern row, renamed and placed at (x, y) in the pattern's parent; null without one.
UI::InterfaceElement* addRow(UI::InterfaceElement& pattern, std::string_view name, std::int32_t x, std::int32_t y);
/// Takes out the rows made from the pattern; the pattern stays.
void clearRows(UI::InterfaceElement& pattern);

/// The whole part of a value for display: 0 for what is not a number, the ends of the range past them.
std::int32_t whole(float value);
/// Whole numbers for display, without the locale.
std::u16string number(std::int64_t value);
/// "m:ss".
std::u16string duration(std::int32_t seconds);

}  // namespace MenuElements
