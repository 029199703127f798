// The few things every menu screen does with the elements of its layout: find them by name, give buttons their
// actions and labels their texts. A layout that lacks an element leaves one trace that names it, and the screen works
// on without it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <memory>

namespace UI {
class InterfaceElement;
class ListBoxItem;
class NewListBox;
class NewUIScreen;
}  // namespace UI

namespace Menus {

/// The element of that name, of the wanted class; null with one trace when the layout has none or another class.
template <class Element>
Element* findElement(UI::NewUIScreen& screen, std::string_view name);

/// A click on the button (any button class) runs `action`. False, with a trace, when the layout lacks it.
bool onClick(UI::NewUIScreen& screen, std::string_view button, std::function<void()> action);
/// Sets a label's or a button's text; nothing but the trace when it is missing.
void setText(UI::NewUIScreen& screen, std::string_view element, std::u16string_view text);
/// Lays a long text out over the one-line labels `stem`1, `stem`2 and so on, word by word, as wide as the labels are;
/// a line break in the text starts a new line. What does not fit goes on the last label.
void setWrappedText(UI::NewUIScreen& screen, std::string_view stem, std::u16string_view text);
void setEnabled(UI::NewUIScreen& screen, std::string_view element, bool enabled);
void setVisible(UI::NewUIScreen& screen, std::string_view element, bool visible);
/// A toggle button's pressed state.
void setPressed(UI::NewUIScreen& screen, std::string_view button, bool pressed);

/// Shows the named screen as a transition, or traces once when no such screen is loaded; false then.
bool showScreen(std::string_view name);
/// Shows the named screen over the others.
bool showPopup(std::string_view name);
void hideScreen(std::string_view name);

/// A row for a list that code fills, in the stylesheet's "ListRow" look, named so that played input can click it.
std::unique_ptr<UI::ListBoxItem> makeRow(std::string_view name, std::u16string_view text, int height);
/// Adds a row at the list's width.
UI::ListBoxItem& addRow(UI::NewListBox& list, std::string_view name, std::u16string_view text, int height = 24);

/// The localised text of that number; when no dictionary holds it, one trace and the fallback.
std::u16string localizedText(int id, std::u16string_view fallback);

/// Formats a number of percent, "75%".
std::u16string percentText(float fraction);

}  // namespace Menus
