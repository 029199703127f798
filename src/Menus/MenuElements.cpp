/*
 * Finds, writes, wires and copies layout elements on behalf of the menu screens, taking a missing
 * or unsuitable element as a quiet no-op. The overloads that take a screen and a name look the
 * element up and pass the result, null included, to those that take an element. Misses are
 * remembered for the life of the program, both for elements and for string keys.
 */
#include "Menus/MenuElements.h"

#include "Debug/Debug.h"
#include "UI/InterfaceElement.h"
#include "UI/NewUIScreen.h"
#include "UI/StringTable.h"
#include "UI/Widgets/NewButton.h"
#include "UI/Widgets/NewTextLabel.h"
#include "UI/Widgets/TextButton.h"
#include "Util/WideText.h"

#include <algorithm>
#include <set>
#include <vector>

namespace MenuElements {

namespace {

/// Made rows carry this mark in their third custom value, so that clearing takes only them.
constexpr std::int32_t kMadeRowMark = 0x524F57;  // "ROW"

std::set<std::string, std::less<>>& tracedMisses() {
    static std::set<std::string, std::less<>> s_traced;
    return s_traced;
}

}  // namespace

UI::InterfaceElement* find(UI::NewUIScreen& screen, std::string_view name) {
    if (UI::InterfaceElement* element = screen.getElement(name))
        return element;
    std::string key = screen.name() + "/" + std::string(name);
    // insert reports true only for a new key such as "GameSetup/btnStart", so a lookup repeated
    // every frame traces once.
    if (tracedMisses().insert(std::move(key)).second)
        dbTracef("Menu screen %s has no element %s", screen.name().c_str(), std::string(name).c_str());
    return nullptr;
}

void setText(UI::InterfaceElement* element, std::u16string_view text) {
    if (auto* label = dynamic_cast<UI::NewTextLabel*>(element))
        label->setText(text, false);
    else if (auto* button = dynamic_cast<UI::TextButton*>(element))
        button->text().setText(text, false);
}

void setText(UI::NewUIScreen& screen, std::string_view name, std::u16string_view text) {
    setText(find(screen, name), text);
}

bool onClick(UI::InterfaceElement* element, std::function<void()> action) {
    auto* button = dynamic_cast<UI::NewButton*>(element);
    if (!button)
        return false;
    // Listeners add up: binding the same button twice runs both actions on one click.
    button->clickListeners().add([action = std::move(action)](UI::NewButton*) { action(); });
    return true;
}

bool onClick(UI::NewUIScreen& screen, std::string_view name, std::function<void()> action) {
    return onClick(find(screen, name), std::move(action));
}

void setPressed(UI::InterfaceElement* element, bool pressed) {
    if (auto* button = dynamic_cast<UI::NewButton*>(element))
        button->setPressed(pressed);
}

std::u16string text(std::string_view key, std::u16string_view fallback) {
    // A key that the table lacks is asked for once; the table traces that miss, and the fall-back serves after it.
    static std::set<std::string, std::less<>> s_missing;
    std::u16string found;
    if (s_missing.contains(key))
        return std::u16string(fallback);
    if (const StringTable* strings = StringTable::instance(); strings && strings->lookup(key, found))
        return found;
    // A miss counts only when a table was there to ask. Keys requested before it exists are looked
    // up again later, whereas a recorded miss keeps its fall-back from then on.
    if (StringTable::instance())
        s_missing.emplace(key);
    return std::u16string(fallback);
}

UI::InterfaceElement* addRow(UI::InterfaceElement& pattern, std::string_view name, std::int32_t x, std::int32_t y) {
    UI::InterfaceElement* parent = pattern.parent();
    if (!parent)
        return nullptr;
    std::unique_ptr<UI::InterfaceElement> row = pattern.clone();
    row->setName(name);
    row->setVisible(true);
    row->m_customData3 = kMadeRowMark;
    row->setPosition(x, y);
    // The plain pointer is taken before the move, since the parent owns the row afterwards and
    // `row` is empty.
    UI::InterfaceElement* added = row.get();
    parent->addChild(std::move(row));
    return added;
}

void clearRows(UI::InterfaceElement& pattern) {
    UI::InterfaceElement* parent = pattern.parent();
    if (!parent)
        return;
    // The mark does not say which pattern a row was made from, so all marked children of this
    // parent go. Lists that are cleared separately need separate parents.
    for (UI::InterfaceElement* child : parent->childPointers())
        if (child != &pattern && child->m_customData3 == kMadeRowMark)
            parent->removeChild(child);
}

std::int32_t whole(float value) {
    // Only NaN differs from itself. It must be caught before the cast, which is undefined for NaN
    // and for values out of range. Otherwise 3e9 gives 2147483520 and -2.7 gives -2.
    if (!(value == value))
        return 0;
    constexpr float kLimit = 2147483520.0f;  // the largest float below 2^31
    return static_cast<std::int32_t>(std::clamp(value, -kLimit, kLimit));
}

std::u16string number(std::int64_t value) {
    return toWide(std::to_string(value));
}

std::u16string duration(std::int32_t seconds) {
    // Negative times show as "0:00". There is no hours part: 125 gives "2:05" and 3600 gives
    // "60:00".
    const std::int32_t whole = std::max(seconds, 0);
    const std::int32_t rest = whole % 60;
    return toWide(std::to_string(whole / 60) + (rest < 10 ? ":0" : ":") + std::to_string(rest));
}

}  // namespace MenuElements
