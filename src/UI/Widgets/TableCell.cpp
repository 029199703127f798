/*
 * Holds the elements of one table square and fits them inside the padding that its table sets. A
 * cell is filled by read(), which create() calls once it has picked the class, or by copying
 * another cell; m_table is a plain pointer set by the table or row that takes the cell in. A text
 * cell adds a button that it reaches directly and finds again by name after its children were
 * replaced.
 */
#include "UI/Widgets/TableCell.h"

#include "Debug/Debug.h"
#include "Scriptory/Scriptory.h"
#include "UI/ElementFactory.h"
#include "UI/Widgets/Table.h"
#include "UI/Widgets/TextButton.h"

namespace UI {

namespace {

constexpr std::string_view kButtonName = "m_btnText";

}  // namespace

TableCell::TableCell(InterfaceElement* parent, std::string_view name) : InterfaceElement(parent, name) {}

// The copy names the source's table until the row or table that takes it in sets its own.
TableCell::TableCell(const TableCell& other)
    : InterfaceElement(other), m_table(other.m_table), m_resizeChildren(other.m_resizeChildren) {}

TableCell::~TableCell() = default;

std::unique_ptr<InterfaceElement> TableCell::clone() const {
    return std::make_unique<TableCell>(*this);
}

// A cell without a table, such as one fresh from create(), has no padding.
UIPoint TableCell::padding() const {
    return m_table ? m_table->m_cellPadding : UIPoint{};
}

// A cell of 50 by 10 with a padding of 2 and 1 gives its child 46 by 8 at (2, 1).
void TableCell::fitChild(InterfaceElement& child) const {
    const UIPoint pad = padding();
    child.setSize(m_width - 2 * pad.x, m_height - 2 * pad.y);
    child.setPosition(pad.x, pad.y);  // a child that fills the cell sits inside its padding
}

void TableCell::onResized(std::int32_t oldWidth, std::int32_t oldHeight) {
    if (!m_resizeChildren)
        return;
    for (InterfaceElement* child : childPointers())
        fitChild(*child);
}

void TableCell::read(Scriptory& layout) {
    readCommonKeys(*this, layout);
    layout.GetBool("resizeChildren", m_resizeChildren);
    for (const Scriptory::Entry& entry : layout.Entries()) {
        if (entry.type != LuaType::Table)
            continue;
        const auto table = layout.Enter(entry.key);
        std::string type;
        if (!layout.GetString("type", type))
            continue;
        std::unique_ptr<InterfaceElement> child = ElementFactory(layout, type);
        if (!child)
            continue;
        InterfaceElement& added = *child;
        addChild(std::move(child));
        if (m_resizeChildren)
            fitChild(added);
        if (m_table)
            added.setPosition(m_table->m_cellPadding.x, m_table->m_cellPadding.y);
    }
}

std::unique_ptr<TableCell> TableCell::create(Scriptory& layout) {
    std::string type;
    layout.GetString("type", type);
    std::unique_ptr<TableCell> cell;
    // An empty type quietly gives a plain cell and an unknown one does so with a warning, so the
    // result is never null.
    if (type.empty() || type == "TableCell") {
        cell = std::make_unique<TableCell>();
    } else if (type == "TextTableCell") {
        cell = std::make_unique<TextTableCell>();
    } else {
        dbWarningf("Invalid table cell type %s", type.c_str());
        cell = std::make_unique<TableCell>();
    }
    cell->read(layout);
    return cell;
}

TextTableCell::TextTableCell(InterfaceElement* parent, std::string_view name) : TableCell(parent, name) {
    m_btnText = new TextButton(this, kButtonName);  // owned by this cell as its child
}

TextTableCell::TextTableCell(const TextTableCell& other) : TableCell(other) {
    findButton();  // the copy has the source's children, the text button among them
}

void TextTableCell::findButton() {
    // If several children carry the name, the last one counts; if none does, a new button is made,
    // so m_btnText is set either way.
    m_btnText = nullptr;
    for (InterfaceElement* child : childPointers())
        if (auto* button = dynamic_cast<TextButton*>(child); button && button->name() == kButtonName)
            m_btnText = button;
    if (!m_btnText)
        m_btnText = new TextButton(this, kButtonName);
}

TextTableCell::~TextTableCell() = default;

std::unique_ptr<InterfaceElement> TextTableCell::clone() const {
    return std::make_unique<TextTableCell>(*this);
}

void TextTableCell::read(Scriptory& layout) {
    if (const auto table = layout.Enter("TextButton")) {
        const TextButton button(layout);
        // Copied into the existing button, so m_btnText stays valid; the name is then set again
        // because findButton() looks for it.
        m_btnText->copyTextButtonFrom(button);
        m_btnText->setName(kButtonName);
    }
    TableCell::read(layout);
    // The button read from the layout brought its own size; the cell's decides.
    if (m_resizeChildren)
        fitChild(*m_btnText);
}

}  // namespace UI
