#include "Menus/PatternRows.h"

#include "Menus/ScreenElements.h"
#include "Platform/InputInterface.h"
#include "Rules/Players/FamilyList.h"
#include "Sim/Setup/GameSettings.h"
#include "UI/InterfaceElement.h"
#include "Util/Text.h"
#include "Util/WideText.h"

#include <algorithm>
#include <cctype>

namespace Menus {

namespace {

constexpr std::int32_t kTabGap = 2;
/// Log lines sit close: a log shows as many as it can.
constexpr std::int32_t kLineGap = 1;

}  // namespace

int localPlayerIndex() {
    return GameSettings::exists() ? GameSettings::i()->getLocalPlayerIndex() : 0;
}

std::optional<std::string> displayFamilyName(std::string_view family) {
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
        onClick(tab, [select, family] { select(family); });
        x += box.w + kTabGap;
    };
    addTab(std::string(kAllFamilies), text("BuildAllFamilies", u"All"));
    const FamilyList::FamilyKind& display = FamilyList::instance().display;
    for (const std::int32_t index : families) {
        const Family* family = display.get(index);
        if (!family)
            continue;
        // "FRIGATE" as "Frigate", which is also how played input names its tab.
        std::string name = family->name;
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
    m_step = box.h + gap;
}

bool clickMovesToTop() {
    const InputInterface* input = InputInterface::i();
    return input && input->isKeyDown(Key::Shift);
}

UI::InterfaceElement* PatternRows::add(std::string_view name, std::u16string_view tip, std::function<void()> action) {
    UI::InterfaceElement* row = addRow(m_pattern, name, m_x, m_y);
    if (!row)
        return nullptr;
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

void showNewestLines(UI::InterfaceElement& pattern, std::string_view stem, std::span<const std::u16string> lines,
                     std::u16string_view emptyText) {
    if (!pattern.parent())
        return;
    clearRows(pattern);
    setText(pattern.parent()->findChild("lblEmpty"), lines.empty() ? emptyText : std::u16string_view());
    const UIBox box = pattern.getRect();
    const std::int32_t rows = std::max(1, (pattern.parent()->height() - box.y) / (box.h + kLineGap));
    const std::size_t first = lines.size() > static_cast<std::size_t>(rows) ? lines.size() - rows : 0;
    std::int32_t y = box.y;
    for (std::size_t n = first; n < lines.size(); ++n) {
        setText(addRow(pattern, std::string(stem) + std::to_string(n), box.x, y), lines[n]);
        y += box.h + kLineGap;
    }
}

}  // namespace Menus
