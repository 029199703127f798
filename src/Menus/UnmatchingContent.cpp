/*
 * Tells the player which content differs between this machine and the host. Two lists of names
 * become rows, a Lua file gives the look, and the look's table is filled with the rows, in that
 * order. The finished table hangs in the message screen's area and is taken out again by its id
 * once the message is answered. When either the table or the area is missing, the same rows are
 * written into the message as plain text.
 */
#include "Menus/UnmatchingContent.h"

#include "Debug/Debug.h"
#include "Menus/ErrorMessage.h"
#include "Menus/NetworkScreenParts.h"
#include "Scriptory/Scriptory.h"
#include "UI/ElementFactory.h"
#include "UI/UIScreenManager.h"
#include "UI/Widgets/Table.h"
#include "UI/Widgets/TableCell.h"
#include "UI/Widgets/TextButton.h"
#include "Util/WideText.h"

#include <algorithm>

namespace UI {

namespace {

constexpr const char* kTableFile = "data:ui/newui/unmatchingmodstable.lua";
constexpr const char* kTable = "UnmatchingModsTable";
constexpr std::string_view kMessageScreen = "ErrorMessage";
constexpr std::string_view kMessageArea = "lblMessage";  // the table stands in it, under the message's first line
constexpr std::size_t kMostRows = 64;
constexpr int kTextDiffers = 1205;

bool has(const std::vector<std::u16string>& names, const std::u16string& name) {
    return std::ranges::find(names, name) != names.end();
}

// A cell that is no text cell, or has no button, stays as it was made. A missing entry sets both
// of the button's text colours, so that neither state of the button falls back to the colour of a
// present name.
void fillCell(TableCell* cell, const std::u16string& text, const UnmatchingContentLook& look, bool missing) {
    auto* textCell = dynamic_cast<TextTableCell*>(cell);
    if (!textCell || !textCell->button())
        return;
    TextButton& button = *textCell->button();
    button.text().setText(missing ? look.missingText : text, false);
    if (missing) {
        button.text().m_colour = look.missingColour;
        button.m_overTextColor = look.missingColour;
    }
}

// Looked up afresh on each call, because the callbacks below run later and must not hold a pointer
// to a screen or element that may be gone by then.
InterfaceElement* messageArea() {
    UIScreenManager* screens = UIScreenManager::instance();
    NewUIScreen* dialog = screens ? screens->findScreen(kMessageScreen, false) : nullptr;
    return dialog ? dialog->getElement(kMessageArea) : nullptr;
}

}  // namespace

// These are defaulted here and not in the header, which only declares Table: the unique_ptr member
// needs the complete type to delete it.
UnmatchingContentLook::UnmatchingContentLook() = default;
UnmatchingContentLook::UnmatchingContentLook(UnmatchingContentLook&&) noexcept = default;
UnmatchingContentLook& UnmatchingContentLook::operator=(UnmatchingContentLook&&) noexcept = default;
UnmatchingContentLook::~UnmatchingContentLook() = default;

// Names are compared exactly, case included, and a name listed twice gives two rows. Local A, B
// against host B, C gives B beside B, then A with the host's side missing, then C with the local
// side missing.
std::vector<UnmatchingContentRow> unmatchingContentRows(const std::vector<std::u16string>& local,
                                                        const std::vector<std::u16string>& host) {
    std::vector<UnmatchingContentRow> rows;
    for (const std::u16string& name : local)
        if (has(host, name))
            rows.push_back({name, name, false, false});
    for (const std::u16string& name : local)
        if (!has(host, name))
            rows.push_back({name, u"", false, true});
    for (const std::u16string& name : host)
        if (!has(local, name))
            rows.push_back({u"", name, true, false});
    // The cut takes rows from the end: with 60 shared names and 10 that only this machine has, 4
    // of those 10 stay.
    if (rows.size() > kMostRows)
        rows.resize(kMostRows);
    return rows;
}

UnmatchingContentLook loadUnmatchingContentLook() {
    UnmatchingContentLook look;
    Scriptory state{kTable, Scriptory::kDataBudget};
    if (!state.LoadFile(kTableFile))
        return look;
    if (state.GetType(kTable) != LuaType::Table) {
        dbWarningf("%s holds no table %s", kTableFile, kTable);
        return look;
    }
    const auto scope = state.Enter(kTable);
    state.Get("MissingText", look.missingText);
    readColor(state, "MissingModColor", look.missingColour);
    std::unique_ptr<InterfaceElement> element = ElementFactory(state, "Table");
    // The type is checked before the release, so an element of another kind stays owned by the
    // local pointer and is deleted with it, and the look keeps its null table.
    if (dynamic_cast<Table*>(element.get()))
        look.table.reset(static_cast<Table*>(element.release()));
    return look;
}

std::unique_ptr<Table> unmatchingContentTable(const std::vector<UnmatchingContentRow>& rows,
                                              UnmatchingContentLook look) {
    // Only the table leaves the look here; its text and colour are still read for each cell below.
    std::unique_ptr<Table> table = std::move(look.table);
    if (!table || table->columnCount() < 2)
        return nullptr;
    // Rows that came with the layout are dropped, so that the table holds the given rows alone.
    table->removeAllRows();
    for (const UnmatchingContentRow& row : rows) {
        TableRow* added = table->insertRow(std::make_unique<TableRow>(*table), table->rowCount(), false);
        fillCell(added->cell(0), row.local, look, row.localMissing);
        fillCell(added->cell(1), row.host, look, row.hostMissing);
    }
    table->layout();
    return table;
}

void showUnmatchingContent(const std::vector<std::u16string>& local, const std::vector<std::u16string>& host) {
    const std::vector<UnmatchingContentRow> rows = unmatchingContentRows(local, host);
    UnmatchingContentLook look = loadUnmatchingContentLook();
    // Copied before the look is moved away, since the plain text below needs it as well.
    const std::u16string missing = look.missingText;
    std::unique_ptr<Table> table = unmatchingContentTable(rows, std::move(look));
    InterfaceElement* area = messageArea();
    if (!table || !area) {
        // Without the screen or the table the rows go with the text, one a line.
        std::u16string text = localText(kTextDiffers);
        for (const UnmatchingContentRow& row : rows)
            text +=
                u"\\n" + (row.localMissing ? missing : row.local) + u"  |  " + (row.hostMissing ? missing : row.host);
        showNetworkText(text);
        return;
    }
    // The id is read while the pointer still owns the table. The later removal goes by id, so it
    // does nothing when the table has already left the area.
    const std::uint32_t id = table->id();
    // A lambda that held the unique_ptr itself could not be copied. Copies of this one share the
    // one owner, and after the first successful call that owner is empty, so a second call adds
    // nothing.
    const auto shared = std::make_shared<std::unique_ptr<InterfaceElement>>(std::move(table));
    const auto put = [shared] {
        if (InterfaceElement* place = messageArea(); place && *shared)
            place->addChild(std::move(*shared));
    };
    // A message that shows now keeps the area until it is answered; this one's table comes with this one.
    if (const NewUIScreen* dialog = UIScreenManager::instance()->findScreen(kMessageScreen, false);
        dialog && dialog->isShown())
        ErrorMessage::addCallback([put](bool) { put(); });
    else
        put();
    showNetworkText(localText(kTextDiffers));
    ErrorMessage::addCallback([id](bool) {
        InterfaceElement* place = messageArea();
        if (!place)
            return;
        const auto& children = place->children();
        const auto found = std::ranges::find_if(children, [id](const auto& child) { return child->id() == id; });
        if (found != children.end())
            place->removeChild(found->get());
    });
}

}  // namespace UI
