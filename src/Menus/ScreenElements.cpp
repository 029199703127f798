/*
 * Helpers through which menus reach a screen's elements by name, fill in their texts, make rows
 * and turn values into text. A missing element, screen or text is passed over or replaced by a
 * fall-back, and firstReport keeps its trace to one. Rows come either as list box items with a
 * style from the style sheet or as marked clones of a pattern, which clearRows can take away
 * again. Cutting and wrapping measure text in the label's own font, so their results suit only the
 * display and fonts of that moment, which FittedFor records.
 */
#include "Menus/ScreenElements.h"

#include "Debug/Debug.h"
#include "Localizer/Localizer.h"
#include "Objects/Texture/Font/FontSystem.h"
#include "Sob/Static/SobStatic.h"
#include "UI/Draw/UIDrawing.h"
#include "UI/InterfaceElement.h"
#include "UI/NewUIScreen.h"
#include "UI/StringTable.h"
#include "UI/StyleSheet.h"
#include "UI/UIEvent.h"
#include "UI/UIScreenManager.h"
#include "UI/Widgets/ListBoxItem.h"
#include "UI/Widgets/NewButton.h"
#include "UI/Widgets/NewListBox.h"
#include "UI/Widgets/NewTextLabel.h"
#include "UI/Widgets/TextButton.h"
#include "Util/WideText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>
#include <vector>

namespace Menus {

namespace {

/// Each missing thing is told once in a run, not once a frame.
bool firstReport(std::string key) {
    // One set serves several kinds of key, so callers put the kind or the screen's name in front,
    // as in "text/12". The insertion reports true only for a key not yet there.
    static std::set<std::string> s_reported;
    return s_reported.insert(std::move(key)).second;
}

/// Made rows carry this mark in their third custom value, so that clearing takes only them.
constexpr std::int32_t kMadeRowMark = 0x524F57;  // "ROW"

}  // namespace

UI::InterfaceElement* elementNamed(UI::NewUIScreen& screen, std::string_view name) {
    return screen.getElement(name);
}

void traceMissingElement(UI::NewUIScreen& screen, std::string_view name) {
    if (firstReport(screen.name() + "/" + std::string(name)))
        dbTracef("The screen %s has no element %s of the kind it needs", screen.name().c_str(),
                 std::string(name).c_str());
}

UI::InterfaceElement* find(UI::NewUIScreen& screen, std::string_view name) {
    return findElement<UI::InterfaceElement>(screen, name);
}

// Nothing here takes off an action bound earlier, so a button should be bound once for each set of
// elements.
bool onClick(UI::NewUIScreen& screen, std::string_view button, std::function<void()> action) {
    auto* found = findElement<UI::NewButton>(screen, button);
    if (!found)
        return false;
    found->clickListeners().add([action = std::move(action)](UI::NewButton*) { action(); });
    return true;
}

// A null element gives false as well, since the cast of null is null.
bool onClick(UI::InterfaceElement* element, std::function<void()> action) {
    auto* button = dynamic_cast<UI::NewButton*>(element);
    if (!button)
        return false;
    button->clickListeners().add([action = std::move(action)](UI::NewButton*) { action(); });
    return true;
}

// Presses a button only where a player could: its screen shown and not covered, and the button
// itself and each element that holds it visible and enabled. True means that the click was given,
// not that its action achieved anything.
bool pressButton(UI::NewUIScreen& screen, std::string_view button) {
    auto* found = dynamic_cast<UI::NewButton*>(elementNamed(screen, button));
    UIScreenManager* screens = UIScreenManager::instance();
    if (!found || !screen.isShown() || (screens && screens->isCovered(screen)))
        return false;
    for (const UI::InterfaceElement* element = found; element; element = element->parent())
        if (!element->isVisible() || !element->isEnabled())
            return false;
    // The click lands in the middle: a box at 100, 40 of 80 by 20 is clicked at 140, 50.
    const UIBox box = found->getAbsoluteRect();
    found->simulateClick({box.x + box.w / 2, box.y + box.h / 2}, UIMouseButton::Left);
    return true;
}

// Null or an element of another kind is passed over without a trace; the form that takes a name
// tests the kind first so that it can report it.
void setText(UI::InterfaceElement* element, std::u16string_view text) {
    if (auto* label = dynamic_cast<UI::NewTextLabel*>(element))
        label->setText(text, false);
    else if (auto* button = dynamic_cast<UI::TextButton*>(element))
        button->text().setText(text, false);
}

void setText(UI::NewUIScreen& screen, std::string_view element, std::u16string_view text) {
    UI::InterfaceElement* found = screen.getElement(element);
    if (dynamic_cast<UI::NewTextLabel*>(found) || dynamic_cast<UI::TextButton*>(found))
        setText(found, text);
    else
        traceMissingElement(screen, element);
}

// Only labels are cut to fit. Anything else goes to setText, which writes a button's text whole
// and traces what is missing.
void setFittedText(UI::NewUIScreen& screen, std::string_view element, std::u16string_view text) {
    UI::InterfaceElement* found = screen.getElement(element);
    if (dynamic_cast<UI::NewTextLabel*>(found))
        setFittedText(found, text);
    else
        setText(screen, element, text);
}

void setFittedText(UI::InterfaceElement* element, std::u16string_view text) {
    auto* label = dynamic_cast<UI::NewTextLabel*>(element);
    if (!label) {
        setText(element, text);
        return;
    }
    const UI::ElementText& shown = label->text();
    // Both margins and the text's offset come off the width: 200 wide with margins of 4 and an
    // offset of 6 leaves 186.
    const std::int32_t room = label->width() - 2 * label->m_marginWidth - shown.m_offset.x;
    const auto fits = [&](std::u16string_view candidate) {
        std::int32_t width = 0;
        std::int32_t height = 0;
        shown.measureText(candidate, width, height);
        return width <= room;
    };
    label->setText(cutToFit(text, u"", fits), false);
}

// The tail is never cut, and an empty text gives the tail alone without a test. With room for
// eight letters and no tail, "Heavy Cruiser" shrinks to "Heavy C", which with its dots is still
// ten, then loses the C and the space and ends as "Heavy...". If nothing fits, the dots and the
// tail are returned even though they are too wide.
std::u16string cutToFit(std::u16string_view text, std::u16string_view tail,
                        const std::function<bool(std::u16string_view)>& fits) {
    std::u16string fitted(text);
    if (fitted.empty() || fits(fitted + std::u16string(tail)))
        return fitted + std::u16string(tail);
    // Letters come off the end until the rest and its three dots fit; trailing spaces go with them, and a letter
    // written as two halves goes whole.
    do {
        fitted.pop_back();
        // pop_back has just taken the second half of such a letter, which leaves its first half,
        // 0xD800 to 0xDBFF, at the end; that half means nothing alone.
        while (!fitted.empty() && (fitted.back() == u' ' || (fitted.back() >= 0xD800 && fitted.back() <= 0xDBFF)))
            fitted.pop_back();
    } while (!fitted.empty() && !fits(fitted + u"..." + std::u16string(tail)));
    return fitted + u"..." + std::u16string(tail);
}

// Text cut for one pair of these numbers has to be measured again once either changes. Without a
// font system the second is 0.
FittedFor FittedFor::now() {
    const FontSystem* fonts = FontSystem::instance();
    return {UIDraw::displayGeneration(), fonts ? fonts->getFontGeneration() : 0};
}

namespace {

/// Splits a paragraph into lines that fit `width` in the label's font, breaking between words; a word wider than the
/// line stands alone.
void wrapParagraph(const UI::NewTextLabel& label, std::u16string_view paragraph, std::int32_t width,
                   std::vector<std::u16string>& lines) {
    std::u16string line;
    std::size_t start = 0;
    // Running up to and including the size gives an empty paragraph one pass and so one empty
    // line, which keeps blank lines in the text.
    while (start <= paragraph.size()) {
        std::size_t end = paragraph.find(u' ', start);
        if (end == paragraph.npos)
            end = paragraph.size();
        const std::u16string_view word = paragraph.substr(start, end - start);
        std::u16string candidate = line.empty() ? std::u16string(word) : line + u' ' + std::u16string(word);
        std::int32_t w = 0, h = 0;
        label.text().measureText(candidate, w, h);
        // With room for ten letters, "Build two frigates" closes the line "Build two" and starts
        // the next with "frigates". The test for an empty line keeps a word that is too wide by
        // itself from putting a blank line before it.
        if (w > width && !line.empty()) {
            lines.push_back(std::move(line));
            line = std::u16string(word);
        } else {
            line = std::move(candidate);
        }
        start = end + 1;
    }
    lines.push_back(std::move(line));
}

}  // namespace

// The labels are the stem with 1, 2, 3 and so on up to the first number missing, so a gap in the
// numbering hides those after it. The first label's width and font decide the breaks for all of
// them.
void setWrappedText(UI::NewUIScreen& screen, std::string_view stem, std::u16string_view text) {
    std::vector<UI::NewTextLabel*> labels;
    for (int index = 1;; ++index) {
        auto* label = dynamic_cast<UI::NewTextLabel*>(screen.getElement(std::string(stem) + std::to_string(index)));
        if (!label)
            break;
        labels.push_back(label);
    }
    if (labels.empty()) {
        traceMissingElement(screen, std::string(stem) + "1");
        return;
    }
    std::vector<std::u16string> lines;
    const std::int32_t width = labels.front()->width() - 2 * labels.front()->m_marginWidth;
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = text.find(u'\n', start);
        if (end == text.npos)
            end = text.size();
        wrapParagraph(*labels.front(), text.substr(start, end - start), width, lines);
        start = end + 1;
    }
    // Labels beyond the last line are emptied, so no earlier text stays in them. The last label
    // takes all that is left over: five lines in three labels put the third, fourth and fifth into
    // the last one, joined by spaces.
    for (std::size_t index = 0; index < labels.size(); ++index) {
        std::u16string shown = index < lines.size() ? lines[index] : u"";
        if (index + 1 == labels.size())
            for (std::size_t rest = labels.size(); rest < lines.size(); ++rest)
                shown += u' ' + lines[rest];
        labels[index]->setText(shown, false);
    }
}

// Grows the row by what the text needs beyond its first line: with a least height of 20, a line
// height of 12 and a wrapped text 36 high, the row becomes 44 high. A text of one line keeps the
// least height. The wrap width has to be set before the text is measured.
void wrapRowText(UI::TextButton& row, std::int32_t least) {
    UI::ElementText& text = row.text();
    // The text keeps as much room at the right as its offset gives it at the left.
    text.setWrapWidth(row.width() - 2 * row.m_marginWidth - text.m_offset.x);
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t lineHeight = 0;
    text.measure(width, height);
    // "Ag" reaches both above and below the small letters, so it stands for the height of one
    // line. The width it writes is not used.
    text.measureText(u"Ag", width, lineHeight);
    row.setSize(row.width(), std::max(least, least + height - lineHeight));
}

void setEnabled(UI::NewUIScreen& screen, std::string_view element, bool enabled) {
    if (UI::InterfaceElement* found = findElement<UI::InterfaceElement>(screen, element))
        found->setEnabled(enabled);
}

void setVisible(UI::NewUIScreen& screen, std::string_view element, bool visible) {
    if (UI::InterfaceElement* found = findElement<UI::InterfaceElement>(screen, element))
        found->setVisible(visible);
}

void setPressed(UI::NewUIScreen& screen, std::string_view button, bool pressed) {
    if (auto* found = findElement<UI::NewButton>(screen, button))
        found->setPressed(pressed);
}

void setPressed(UI::InterfaceElement* button, bool pressed) {
    if (auto* found = dynamic_cast<UI::NewButton*>(button))
        found->setPressed(pressed);
}

namespace {

// Returns null without a trace when there is no screen manager; a screen that is not found is
// traced once.
UI::NewUIScreen* show(std::string_view name, std::int32_t transition) {
    UIScreenManager* manager = UIScreenManager::instance();
    if (!manager)
        return nullptr;
    UI::NewUIScreen* screen = manager->findScreen(name, false);
    if (!screen) {
        if (firstReport("screen/" + std::string(name)))
            dbTracef("The menus have no screen %s to show", std::string(name).c_str());
        return nullptr;
    }
    manager->showScreen(screen, transition);
    return screen;
}

}  // namespace

bool showScreen(std::string_view name) {
    return show(name, ScreenTransition::Transition) != nullptr;
}

void hideScreen(std::string_view name) {
    if (UIScreenManager* manager = UIScreenManager::instance())
        if (UI::NewUIScreen* screen = manager->findScreen(name, false))
            manager->hideScreen(screen);
}

// The style is copied first, so that the name, the toggle setting and the text given here are not
// overwritten by those of the style.
void styleRow(UI::TextButton& row, std::string_view name, std::u16string_view text) {
    if (StyleSheet* styles = StyleSheet::instance())
        if (const UI::TextButton* look = styles->findButtonStyle("ListRow"))
            row.copyTextButtonFrom(*look);
    row.setName(name);
    row.m_toggleButton = true;
    row.text().setText(text, false);
}

std::unique_ptr<UI::ListBoxItem> makeRow(std::string_view name, std::u16string_view text, int height) {
    auto row = std::make_unique<UI::TextListBoxItem>(name);
    styleRow(*row, name, text);
    // After styleRow, because the height wanted here must win over one brought by the style; the
    // width stays as it is.
    row->setSize(row->width(), height);
    return row;
}

UI::ListBoxItem& addRow(UI::NewListBox& list, std::string_view name, std::u16string_view text, int height) {
    auto row = makeRow(name, text, height);
    // Taken before the row is moved into the list. The item itself stays where it is in memory, so
    // the reference holds for as long as the list keeps the item.
    UI::ListBoxItem& added = *row;
    row->setSize(list.width(), height);
    list.addItem(std::move(row), true);
    return added;
}

std::u16string localizedText(int id, std::u16string_view fallback) {
    if (const std::u16string* text = Localizer::FindText(id))
        return *text;
    if (firstReport("text/" + std::to_string(id)))
        dbTracef("The text %d is in no dictionary", id);
    return std::u16string(fallback);
}

std::u16string text(std::string_view key, std::u16string_view fallback) {
    // A key that the table lacks is asked for once; the table traces that miss, and the fall-back serves after it.
    static std::set<std::string, std::less<>> s_missing;
    std::u16string found;
    // A miss is remembered for the rest of the run, so an entry added to the table later under
    // that key would not be seen.
    if (s_missing.contains(key))
        return std::u16string(fallback);
    if (const StringTable* strings = StringTable::instance(); strings && strings->lookup(key, found))
        return found;
    // A key counts as missing only if there was a table to ask; one asked for too early is looked
    // up again the next time.
    if (StringTable::instance())
        s_missing.emplace(key);
    return std::u16string(fallback);
}

// The clone becomes a sibling of the pattern and is owned by their parent; without a parent there
// is nowhere to put it, and the result is null. It is made visible because the pattern itself may
// be hidden.
UI::InterfaceElement* addRow(UI::InterfaceElement& pattern, std::string_view name, std::int32_t x, std::int32_t y) {
    UI::InterfaceElement* parent = pattern.parent();
    if (!parent)
        return nullptr;
    std::unique_ptr<UI::InterfaceElement> row = pattern.clone();
    row->setName(name);
    row->setVisible(true);
    row->m_customData3 = kMadeRowMark;
    row->setPosition(x, y);
    UI::InterfaceElement* added = row.get();
    parent->addChild(std::move(row));
    return added;
}

// Takes each marked row under the parent, whichever pattern it was made from, so patterns whose
// rows are cleared separately need parents of their own. The pattern stays even if it carries the
// mark itself.
void clearRows(UI::InterfaceElement& pattern) {
    UI::InterfaceElement* parent = pattern.parent();
    if (!parent)
        return;
    for (UI::InterfaceElement* child : parent->childPointers())
        if (child != &pattern && child->m_customData3 == kMadeRowMark)
            parent->removeChild(child);
}

// Drops the fraction, so 2.9 gives 2 and -2.9 gives -2. Only a value that is not a number differs
// from itself; it gives 0. Larger values are held to the limit first, since converting a float
// beyond the integer's range is undefined.
std::int32_t whole(float value) {
    if (!(value == value))
        return 0;
    constexpr float kLimit = 2147483520.0f;  // the largest float below 2^31
    return static_cast<std::int32_t>(std::clamp(value, -kLimit, kLimit));
}

std::u16string number(std::int64_t value) {
    return toWide(std::to_string(value));
}

// Minutes and two-digit seconds, with no hours: 125 gives "2:05", 3600 gives "60:00", and a
// negative time "0:00".
std::u16string duration(std::int32_t seconds) {
    const std::int32_t whole = std::max(seconds, 0);
    const std::int32_t rest = whole % 60;
    return toWide(std::to_string(whole / 60) + (rest < 10 ? ":0" : ":") + std::to_string(rest));
}

std::u16string shownName(std::u16string_view displayed, std::string_view name) {
    return displayed.empty() ? toWide(name) : std::u16string(displayed);
}

// Without a displayed name, the type's name is used without its part up to the first underscore,
// its first letter made large and the rest small: "abc_SCOUT_two" gives "Scout_two".
std::u16string shownName(const SobStatic& type) {
    if (!type.displayedName.empty())
        return type.displayedName;
    std::string_view name = type.getName();
    // A name whose first underscore is its last letter is kept whole, as cutting it would leave
    // nothing to show.
    if (const auto cut = name.find('_'); cut != std::string_view::npos && cut + 1 < name.size())
        name.remove_prefix(cut + 1);
    std::string title(name);
    for (std::size_t n = 0; n < title.size(); ++n)
        title[n] = n == 0 ? static_cast<char>(std::toupper(static_cast<unsigned char>(title[n])))
                          : static_cast<char>(std::tolower(static_cast<unsigned char>(title[n])));
    return toWide(title);
}

// Rounds to the nearest whole percent: 0.256 gives "26%" and 1.7 gives "100%".
std::u16string percentText(float fraction) {
    // fmax returns its other argument when one is not a number, so such a fraction shows as "0%".
    const float clamped = std::fmin(std::fmax(fraction, 0.0f), 1.0f);
    return toWide(std::to_string(static_cast<int>(std::lround(clamped * 100.0f))) + "%");
}

}  // namespace Menus
