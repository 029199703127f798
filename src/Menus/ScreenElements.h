// The few things every menu screen does with the elements of its layout: find them by name, give buttons their
// actions and labels their texts, and fill lists, either with rows of the stylesheet's look or with copies of a hidden
// row that the layout gives as the pattern. A layout that lacks an element leaves one trace that names it, and the
// screen works on without it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class SobStatic;

namespace UI {
class InterfaceElement;
class ListBoxItem;
class NewListBox;
class NewUIScreen;
class TextButton;
}  // namespace UI

namespace Menus {

/// The element of that name, or null; no trace.
UI::InterfaceElement* elementNamed(UI::NewUIScreen& screen, std::string_view name);
/// One trace for each screen and name in a run: the layout lacks the element, or has it of another class.
void traceMissingElement(UI::NewUIScreen& screen, std::string_view name);

/// The element of that name, of the wanted class; null with one trace when the layout has none or another class.
template <class Element>
Element* findElement(UI::NewUIScreen& screen, std::string_view name) {
    auto* element = dynamic_cast<Element*>(elementNamed(screen, name));
    if (!element)
        traceMissingElement(screen, name);
    return element;
}
/// The element of that name, of any class.
UI::InterfaceElement* find(UI::NewUIScreen& screen, std::string_view name);

/// A click on the button (any button class) runs `action`. False, with a trace, when the layout lacks it.
bool onClick(UI::NewUIScreen& screen, std::string_view button, std::function<void()> action);
/// The same for an element at hand; false when it is no button.
bool onClick(UI::InterfaceElement* element, std::function<void()> action);
/// Clicks the button as the pointer would, provided that it and the elements around it are shown and enabled and that
/// no question, notice or movie is shown over its screen: what a key stands in for does what the button does, and
/// nothing while the button is not offered. False when it was not.
bool pressButton(UI::NewUIScreen& screen, std::string_view button);
/// Sets a label's or a button's text; nothing but the trace when it is missing.
void setText(UI::NewUIScreen& screen, std::string_view element, std::u16string_view text);
/// The same for an element at hand; nothing when it is missing or shows no text.
void setText(UI::InterfaceElement* element, std::u16string_view text);
/// Sets a one-line label's text that a player chose, a name: one too wide for the label's box is cut short, ending in
/// "...", so that it stays within its column. Other elements get the text as setText gives it.
void setFittedText(UI::NewUIScreen& screen, std::string_view element, std::u16string_view text);
/// The same for an element at hand, such as a label of a row; nothing when it is missing.
void setFittedText(UI::InterfaceElement* element, std::u16string_view text);
/// `text` and then `tail`, with `text` cut short and ending in "..." where the whole does not pass `fits`: letters
/// come off its end, trailing spaces with them, a letter written as two halves whole. `tail` always stays.
std::u16string cutToFit(std::u16string_view text, std::u16string_view tail,
                        const std::function<bool(std::u16string_view)>& fits);
/// The display size and the fonts that texts were fitted for. A name is measured in the fonts of the window's size:
/// a screen that cut one short cuts it again once this changes.
struct FittedFor {
    std::uint32_t display = 0;
    std::uint32_t fonts = 0;

    bool operator==(const FittedFor&) const = default;
    static FittedFor now();
};
/// Lays a long text out over the one-line labels `stem`1, `stem`2 and so on, word by word, as wide as the labels are;
/// a line break in the text starts a new line. What does not fit goes on the last label.
void setWrappedText(UI::NewUIScreen& screen, std::string_view stem, std::u16string_view text);
/// A row of a list (a text button) that shows its whole text, as a label that wraps and sizes itself does: the text
/// wraps at the row's width, and the row grows by the lines that it takes beyond one; never below `least` high.
void wrapRowText(UI::TextButton& row, std::int32_t least);
void setEnabled(UI::NewUIScreen& screen, std::string_view element, bool enabled);
void setVisible(UI::NewUIScreen& screen, std::string_view element, bool visible);
/// A toggle button's pressed state.
void setPressed(UI::NewUIScreen& screen, std::string_view button, bool pressed);
void setPressed(UI::InterfaceElement* button, bool pressed);

/// Shows the named screen as a transition, or traces once when no such screen is loaded; false then.
bool showScreen(std::string_view name);
void hideScreen(std::string_view name);

/// Gives a row that code made the stylesheet's "ListRow" look, the name that played input clicks it by and its text.
void styleRow(UI::TextButton& row, std::string_view name, std::u16string_view text);
/// A row for a list that code fills, in the stylesheet's "ListRow" look, named so that played input can click it.
std::unique_ptr<UI::ListBoxItem> makeRow(std::string_view name, std::u16string_view text, int height);
/// Adds a row at the list's width.
UI::ListBoxItem& addRow(UI::NewListBox& list, std::string_view name, std::u16string_view text, int height = 24);

/// A shown copy of the hidden pattern row, renamed and placed at (x, y) in the pattern's parent; null without one.
UI::InterfaceElement* addRow(UI::InterfaceElement& pattern, std::string_view name, std::int32_t x, std::int32_t y);
/// Takes out the rows made from the pattern; the pattern stays.
void clearRows(UI::InterfaceElement& pattern);

/// The localised text of that number; when no dictionary holds it, one trace and the fallback.
std::u16string localizedText(int id, std::u16string_view fallback);
/// The interface's string table's text for the key; a key that it lacks gives the fall-back (the table traces it).
std::u16string text(std::string_view key, std::u16string_view fallback);

/// What a player reads for a thing of the data: its displayed name, or `name` as the data spells it where it gives
/// none.
std::u16string shownName(std::u16string_view displayed, std::string_view name);
/// What a player reads for a ship or a module: its type's displayed name, or its title where the data gives none,
/// "KOR_MOTHERSHIP" as "Mothership": the name without its race's prefix, in a capital and small letters.
std::u16string shownName(const SobStatic& type);

/// Formats a number of percent, "75%".
std::u16string percentText(float fraction);
/// The whole part of a value for display: 0 for what is not a number, the ends of the range past them.
std::int32_t whole(float value);
/// Whole numbers for display, without the locale.
std::u16string number(std::int64_t value);
/// "m:ss".
std::u16string duration(std::int32_t seconds);

}  // namespace Menus
