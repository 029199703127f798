/*
 * Builds tabs, item rows and log lines from a hidden pattern element, whose rectangle gives the
 * place of the first row and the least size of a step. Each builder takes out the rows made
 * before, then adds new ones and moves a running position on. Tabs run to the right, PatternRows
 * keeps its position between calls of add, and the log adds its rows first and places them once
 * their heights are known.
 */
#include "Menus/PatternRows.h"

#include "Menus/ScreenElements.h"
#include "Platform/InputInterface.h"
#include "Rules/Players/FamilyList.h"
#include "Rules/Players/Player.h"
#include "Rules/Production/BuildData.h"
#include "Rules/Production/BuildManager.h"
#include "Sim/Setup/GameSettings.h"
#include "UI/InterfaceElement.h"
#include "Util/Text.h"
#include "Util/WideText.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace Menus {

namespace {

constexpr std::int32_t kTabGap = 2;
/// Log lines sit close: a log shows as many as it can.
constexpr std::int32_t kLineGap = 1;

}  // namespace

int localPlayerIndex() {
    // Without game settings the answer is 0, which a caller can't tell from a real player 0.
    return GameSettings::exists() ? GameSettings::i()->getLocalPlayerIndex() : 0;
}

std::optional<std::string> displayFamilyName(std::string_view family) {
    // Tested before the list, so "ALL" comes back as "All" even if no family has that name.
    if (strEqualNoCase(family, kAllFamilies))
        return std::string(kAllFamilies);
    const FamilyList::FamilyKind& display = FamilyList::instance().display;
    if (!display.contains(family))
        return std::nullopt;
    return display.find(family).name;
}

void makeFamilyTabs(UI::InterfaceElement& pattern, std::span<const std::int32_t> families, std::string_view selected,
                    const std::function<void(const std::string&)>& select) {
    clearRows(pattern);
    const UIBox box = pattern.getRect();
    std::int32_t x = box.x;
    const auto addTab = [&](const std::string& family, std::u16string_view title) {
        UI::InterfaceElement* tab = addRow(pattern, "fam" + family, x, box.y);
        setText(tab, title);
        setPressed(tab, strEqualNoCase(family, selected));
        // The handler holds copies of both, because the click comes after this call has returned.
        onClick(tab, [select, family] { select(family); });
        // A pattern 60 wide at x 10 puts the tabs at 10, 72 and 134.
        x += box.w + kTabGap;
    };
    addTab(std::string(kAllFamilies), text("BuildAllFamilies", u"All"));
    const FamilyList::FamilyKind& display = FamilyList::instance().display;
    for (const std::int32_t index : families) {
        const Family* family = display.get(index);
        // An index without a family is passed over before x moves, so it leaves no gap.
        if (!family)
            continue;
        // "FRIGATE" as "Frigate", which is also how played input names its tab.
        std::string name = family->name;
        // The first letter stays as the list spells it. The cast to unsigned char matters, since
        // tolower is undefined for negative values.
        for (std::size_t n = 1; n < name.size(); ++n)
            name[n] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[n])));
        addTab(name, family->stringParam.empty() ? toWide(name) : family->stringParam);
    }
}

PatternRows::PatternRows(UI::InterfaceElement& pattern, std::int32_t gap) : m_pattern(pattern) {
    clearRows(pattern);
    const UIBox box = pattern.getRect();
    m_x = box.x;
    m_y = box.y;
    // With a height of 20 and a gap of 4, rows starting at y 100 stand at 100, 124 and 148.
    m_step = box.h + gap;
}

std::u16string neededModule(std::span<const std::uint32_t> lacked, const Player& owner) {
    // The order of `lacked` decides, not that of the build list: a later kind is named only when
    // no design builds an earlier one.
    for (const std::uint32_t kind : lacked)
        for (const auto& module : owner.getBuildManager().getBuildData())
            if (module->isSubSystem() && module->getSubSystemTypeStringId() == kind)
                return text("BuildNeedsPrefix", u"needs ") +
                       shownName(module->getDisplayedName(), module->getThingToBuild());
    return text("BuildNeedsModule", u"needs another module");
}

bool clickMovesToTop() {
    const InputInterface* input = InputInterface::i();
    // Reads Shift as it is at the moment of the call, so ask while handling the click. Without
    // input the answer is false.
    return input && input->isKeyDown(Key::Shift);
}

UI::InterfaceElement* PatternRows::add(std::string_view name, std::u16string_view tip, std::function<void()> action) {
    UI::InterfaceElement* row = addRow(m_pattern, name, m_x, m_y);
    if (!row)
        return nullptr;
    // Moves on only after a row was made, so a failed add leaves the place free for the next.
    m_y += m_step;
    for (UI::InterfaceElement* child : row->childPointers())
        child->setGiveParentMouseInputRecursive(true);
    row->setHelpTip(tip);
    row->setHelpTipTextLabel("lblDetails");
    onClick(row, std::move(action));
    return row;
}

void writeChild(UI::InterfaceElement& row, std::string_view label, std::u16string_view text) {
    setText(row.findChild(label), text);
}

std::size_t showNewestLines(UI::InterfaceElement& pattern, std::string_view stem, std::span<const std::u16string> lines,
                            std::u16string_view emptyText, std::optional<std::size_t> keptFrom) {
    UI::InterfaceElement* parent = pattern.parent();
    // The place past the last line means that none is shown.
    if (!parent)
        return lines.size();
    clearRows(pattern);
    setText(parent->findChild("lblEmpty"), lines.empty() ? emptyText : std::u16string_view());
    // From the newest line up, as many rows as the room below the pattern holds: a row of a pattern that wraps its
    // text is as tall as its lines, and the oldest row that does not fit goes again.
    const UIBox box = pattern.getRect();
    const std::int32_t room = parent->height() - box.y;
    std::vector<UI::InterfaceElement*> shown;  // newest first
    std::int32_t used = 0;
    std::size_t oldest = lines.size();
    // The test comes before the decrement, so n runs from size - 1 down to 0 and an empty list
    // never enters the loop.
    for (std::size_t n = lines.size(); n-- > 0;) {
        if (keptFrom && n < *keptFrom)
            break;
        UI::InterfaceElement* row = addRow(pattern, std::string(stem) + std::to_string(n), box.x, box.y);
        if (!row)
            break;
        // The text goes in before the height is read, since wrapping may change it.
        setText(row, lines[n]);
        const std::int32_t height = std::max(row->height(), box.h) + kLineGap;
        // The newest line stays even if it alone is too tall. With room 50 and rows of 13
        // including the gap, three take 39 and a fourth would need 52, so of ten lines the result
        // is 7.
        if (!keptFrom && !shown.empty() && used + height > room) {
            parent->removeChild(row);
            break;
        }
        shown.push_back(row);
        used += height;
        oldest = n;
    }
    // `shown` is newest first, so walking it backwards puts the oldest at the pattern's top. The
    // step must match the height measured above, or rows would overlap or drift apart.
    std::int32_t y = box.y;
    for (auto row = shown.rbegin(); row != shown.rend(); ++row) {
        (*row)->setPosition(box.x, y);
        y += std::max((*row)->height(), box.h) + kLineGap;
    }
    return oldest;
}

}  // namespace Menus
