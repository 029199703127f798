/*
 * Builds a scrollable grid whose columns, rows and cells come from a style, a layout or calls made
 * at run time. Column titles sit directly in the table, while each row's frame sits in the scroll
 * view and holds that row's cells; the element tree owns all of these, and plain pointers give
 * access by index. Titles, widths and sorts run parallel by column, rows and heights by row, so an
 * insertion or removal has to touch each of them. Inserting places only the new item; layout()
 * then moves the rest. Click listeners look up the current index before they sort or select.
 */
#include "UI/Widgets/Table.h"

#include "Debug/Debug.h"
#include "Scriptory/Scriptory.h"
#include "UI/ElementFactory.h"
#include "UI/StyleSheet.h"
#include "UI/Widgets/NewFrame.h"
#include "UI/Widgets/NewTextLabel.h"
#include "UI/Widgets/ScrollView.h"
#include "UI/Widgets/TableCell.h"
#include "UI/Widgets/TextButton.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace UI {

namespace {

constexpr std::size_t kStyleNameLength = 255;
constexpr std::string_view kRowFrameName = "m_rowFrame";
constexpr std::string_view kContentsName = "m_contents";
constexpr std::string_view kSortLabelName = "lblDefaultCell";

// clone() is virtual, so a TextTableCell comes back as one, and the cast holds because a cell's
// clone() makes a cell. A new cell class without its own override would come back as its base
// class.
std::unique_ptr<TableCell> cloneCell(const TableCell& cell) {
    return std::unique_ptr<TableCell>(static_cast<TableCell*>(cell.clone().release()));
}

/// The values and children of `source` in `cell`, which keeps its place and size.
void copyCellValues(TableCell& cell, const TableCell& source) {
    // Deleting the children of a cell that is its own source would leave nothing to copy.
    if (&cell == &source)
        return;
    // Written back at the end straight to the fields, not through setSize(). m_table is left to
    // the callers, which set it to their own table.
    const UIBox rect = cell.getRect();
    cell.deleteAllChildren();
    cell.copyFromWithChildren(source);
    if (auto* text = dynamic_cast<TextTableCell*>(&cell))
        text->findButton();  // its own button went with the children it had
    cell.m_resizeChildren = source.m_resizeChildren;
    cell.m_x = rect.x;
    cell.m_y = rect.y;
    cell.m_width = rect.w;
    cell.m_height = rect.h;
}

/// The text that a cell sorts by: that of its child "lblDefaultCell", a label or a text button; a text cell without
/// one sorts by its own button's text, any other cell as an empty text.
std::u16string_view sortText(const TableCell& cell) {
    // The first child in which the name is found decides, even when the element found is neither
    // label nor button: the text is then empty and later children are not tried. The result is a
    // view that owns no text, so it has to be used before the widget changes.
    for (const auto& child : cell.children()) {
        InterfaceElement* found = child->findChild(kSortLabelName);
        if (!found)
            continue;
        if (const auto* label = dynamic_cast<const NewTextLabel*>(found))
            return label->text().text();
        if (const auto* button = dynamic_cast<const TextButton*>(found))
            return button->text().text();
        return {};
    }
    if (const auto* text = dynamic_cast<const TextTableCell*>(&cell); text && text->button())
        return text->button()->text().text();
    return {};
}

/// By the texts of the cells' "lblDefaultCell" children, character code by character code.
class AlphabeticalSort final : public Table::SortPred {
public:
    int compare(const TableCell& a, const TableCell& b) const override {
        // Code units are compared, not letters or numbers: "Z" (0x5A) comes before "a" (0x61), and
        // "10" before "9".
        const int order = sortText(a).compare(sortText(b));
        return order < 0 ? -1 : (order > 0 ? 1 : 0);
    }
};

}  // namespace

// Rows.

TableRow::TableRow(Table& table, std::unique_ptr<TableCell> title) : m_table(&table) {
    // The contents own the frame and the row keeps only a pointer, so the table needs its scroll
    // view before the first row is made. The frame is sized before the cells go in, because
    // insertCell() reads its height.
    auto frame = std::make_unique<NewFrame>(nullptr, kRowFrameName);
    m_rowFrame = frame.get();
    table.contents()->addChild(std::move(frame));
    m_rowFrame->setSize(table.width(), table.m_defaultRowHeight);
    if (!title)
        title = cloneCell(table.defaultRowTitleCell());
    m_titleCell = title.get();
    m_titleCell->m_table = &table;
    m_titleCell->setGiveParentMouseInputRecursive(true);
    m_rowFrame->addChild(std::move(title));
    m_titleCell->setPosition(0, 0);
    m_titleCell->setVisible(table.m_showRowTitles);
    for (std::int32_t column = 0; column < table.columnCount(); ++column)
        insertCell(cloneCell(table.defaultCell()), column);
}

// m_rowFrame is not owned, and reading it here relies on the contents still being alive: a row
// must not outlive its table.
TableRow::~TableRow() {
    // The frame, with the cells and the title, leaves the contents and goes with the row.
    if (m_rowFrame && m_rowFrame->parent())
        std::unique_ptr<InterfaceElement> frame = m_rowFrame->parent()->removeChild(m_rowFrame);
}

// A negative index appends just like one past the end: in a row of 3 cells, -1 and 7 both give
// column 3. Cells to the right keep their old positions until layOut() runs.
void TableRow::insertCell(std::unique_ptr<TableCell> cell, std::int32_t index) {
    if (!cell)
        return;
    TableCell& inserted = *cell;
    // The table is set before the size, since a cell takes its padding from the table when it fits
    // its children.
    inserted.m_table = m_table;
    const auto at =
        index >= 0 && index < static_cast<std::int32_t>(m_cells.size()) ? m_cells.begin() + index : m_cells.end();
    // Taken before the insertion, which can invalidate the iterator.
    const auto column = static_cast<std::int32_t>(at - m_cells.begin());
    m_cells.insert(at, &inserted);
    inserted.setSize(m_table->columnWidth(column), m_rowFrame->height());
    // A click anywhere in the row reaches the row's frame, which selects it.
    inserted.setGiveParentMouseInputRecursive(true);
    m_rowFrame->addChild(std::move(cell));
    inserted.setPosition(m_table->columnX(column), 0);
}

// An index without a cell makes this an insertion at the end. A null cell only removes the old
// one, and the cells to its right then move one index down.
void TableRow::setCell(std::unique_ptr<TableCell> cell, std::int32_t index) {
    if (TableCell* old = this->cell(index)) {
        m_cells.erase(m_cells.begin() + index);
        std::unique_ptr<InterfaceElement> removed = m_rowFrame->removeChild(old);
    }
    insertCell(std::move(cell), index);
}

void TableRow::setTitleCell(const TableCell& cell) {
    copyCellValues(*m_titleCell, cell);
    m_titleCell->m_table = m_table;
}

void TableRow::setHeight(std::int32_t height) {
    m_rowFrame->setSize(m_rowFrame->width(), height);
    for (TableCell* cell : m_cells)
        cell->setSize(cell->width(), height);
    m_titleCell->setSize(m_titleCell->width(), height);
}

TableCell* TableRow::cell(std::int32_t index) const {
    return index >= 0 && index < static_cast<std::int32_t>(m_cells.size()) ? m_cells[static_cast<std::size_t>(index)]
                                                                           : nullptr;
}

void TableRow::layOut(std::int32_t frameWidth) {
    m_rowFrame->setSize(frameWidth, m_rowFrame->height());
    const std::int32_t height = m_rowFrame->height();
    m_titleCell->setVisible(m_table->m_showRowTitles);
    // A hidden title keeps its last size; columnX() leaves no room for it, so the cells start at
    // 0.
    if (m_table->m_showRowTitles)
        m_titleCell->setSize(m_table->m_titleWidth, height);
    for (std::int32_t j = 0; j < static_cast<std::int32_t>(m_cells.size()); ++j) {
        TableCell* cell = m_cells[static_cast<std::size_t>(j)];
        cell->setPosition(m_table->columnX(j), 0);
        cell->setSize(m_table->columnWidth(j), height);
    }
}

// The table.

Table::Table(InterfaceElement* parent, std::string_view name, const Table* style)
    : InterfaceElement(parent, name), m_defaultCell(std::make_unique<TableCell>()),
      m_defaultRowTitleCell(std::make_unique<TableCell>()), m_defaultColTitleCell(std::make_unique<TableCell>()) {
    // The scroll view has to exist before a style is copied, since copied rows put their frames
    // into it.
    makeContents();
    if (!style)
        if (const StyleSheet* sheet = StyleSheet::instance())
            style = sheet->defaultTableStyle();
    if (style && style != this)
        copyTableFrom(*style);
    // copyTableFrom() lays out by itself; this call covers a table that got no style.
    layout();
}

Table::Table(Scriptory& layout)
    : InterfaceElement(DefaultsOnly{}), m_defaultCell(std::make_unique<TableCell>()),
      m_defaultRowTitleCell(std::make_unique<TableCell>()), m_defaultColTitleCell(std::make_unique<TableCell>()) {
    makeContents();
    read(layout);
    this->layout();
}

// The base starts from defaults because copying it would bring the source's children along, which
// TextTableCell's copy constructor counts on. Here that would leave a second view and titles
// unknown to m_contents and m_columnTitles.
Table::Table(const Table& other)
    : InterfaceElement(DefaultsOnly{}), m_defaultCell(std::make_unique<TableCell>()),
      m_defaultRowTitleCell(std::make_unique<TableCell>()), m_defaultColTitleCell(std::make_unique<TableCell>()) {
    makeContents();
    copyTableFrom(other);
}

Table::~Table() {
    // Rows first: each takes its frame out of the contents, which go with the children.
    m_rows.clear();
}

std::unique_ptr<InterfaceElement> Table::clone() const {
    return std::make_unique<Table>(*this);
}

void Table::makeContents() {
    auto contents = std::make_unique<ScrollView>(nullptr, kContentsName);
    m_contents = contents.get();
    InterfaceElement::addChild(std::move(contents));
    m_contents->setPosition(0, 0);
    m_contents->setHorzScrollBarVisible(false);
}

// The order matters: first the style, as copying it replaces the columns, rows and settings, then
// the table's own keys, then the columns and rows that are built from them.
void Table::read(Scriptory& layout) {
    StyleSheet* sheet = StyleSheet::instance();
    const Table* style = nullptr;
    if (std::string name; layout.GetString("tableStyle", name, kStyleNameLength) && sheet)
        style = sheet->getTableStyle(layout, name);
    if (!style && sheet)
        style = sheet->defaultTableStyle();
    if (style && style != this)
        copyTableFrom(*style);

    readCommonKeys(*this, layout);
    layout.GetBool("showColumnTitles", m_showColumnTitles);
    layout.GetBool("showRowTitles", m_showRowTitles);
    readPoint(layout, "cellPadding", m_cellPadding);
    readPoint(layout, "cellSpacing", m_cellSpacing);
    // A prototype has no table while it is read, so its children are fitted without padding;
    // adoptPrototypes() sets the table afterwards.
    if (const auto table = layout.Enter("DefaultCell"))
        m_defaultCell = TableCell::create(layout);
    if (const auto table = layout.Enter("DefaultRowTitleCell"))
        m_defaultRowTitleCell = TableCell::create(layout);
    if (const auto table = layout.Enter("DefaultColTitleCell"))
        m_defaultColTitleCell = TableCell::create(layout);
    adoptPrototypes();
    // These come before "Columns" and "Rows" because insertColumn() and insertRow() store the
    // default width and height for each item. Changing a default later does not reach items that
    // already exist.
    layout.GetInt("defaultRowHeight", m_defaultRowHeight);
    layout.GetInt("defaultColWidth", m_defaultColWidth);
    layout.GetInt("titleHeight", m_titleHeight);
    layout.GetInt("titleWidth", m_titleWidth);
    layout.GetInt("headerSpacing", m_headerSpacing);
    readColor(layout, "selectedRowColor", m_selectedRowColor);
    readColor(layout, "defaultRowColor", m_defaultRowColor);

    if (const auto columns = layout.Enter("Columns")) {
        for (const Scriptory::Entry& entry : layout.Entries()) {
            if (entry.type != LuaType::Table)
                continue;
            const auto column = layout.Enter(entry.key);
            std::unique_ptr<TableCell> title;
            if (const auto cell = layout.Enter("TitleCell"))
                title = TableCell::create(layout);
            else
                title = cloneCell(*m_defaultColTitleCell);
            // Columns copied from the style stay in front: if it has 2, the first one read here
            // gets index 2.
            const std::int32_t index = columnCount();
            insertColumn(index, std::move(title));
            if (std::int32_t width = 0; layout.GetInt("width", width))
                setColumnWidth(index, width);
        }
    }
    if (const auto rows = layout.Enter("Rows")) {
        for (const Scriptory::Entry& entry : layout.Entries()) {
            if (entry.type != LuaType::Table)
                continue;
            const auto rowTable = layout.Enter(entry.key);
            readRow(layout);
        }
    }
    std::int32_t columns = 0, rows = 0;
    layout.GetInt("columns", columns);
    layout.GetInt("rows", rows);
    // The index counts from 0, so these go in front of the columns already there: with A and B
    // present and "columns" at 2, the result is new, new, A, B. The rows below are added in the
    // same way.
    for (std::int32_t i = 0; i < columns; ++i)
        insertColumn(i, cloneCell(*m_defaultColTitleCell));
    for (std::int32_t i = 0; i < rows; ++i)
        insertRow(std::make_unique<TableRow>(*this), i, false);
    // The rows read come sorted by a column's texts, from the top.
    if (std::int32_t column = -1; layout.GetInt("sortByColumn", column))
        sortAlphabetically(column, Ascending);
}

void Table::readRow(Scriptory& layout) {
    if (layout.DoesExist("TitleCell"))
        dbWarningf("There is currently no support for loading row titles from Scriptory");
    const std::int32_t index = rowCount();
    // The new row already holds a clone of the default cell in each column. The entries below
    // replace them from the left, and columns without an entry keep the default.
    TableRow* row = insertRow(std::make_unique<TableRow>(*this), index, false);
    std::int32_t height = 0;
    const bool hasHeight = layout.GetInt("height", height);
    const auto cells = layout.Enter("Cells");
    if (!cells)
        return;  // a height alone keeps the default
    std::int32_t column = 0;
    for (const Scriptory::Entry& entry : layout.Entries()) {
        if (entry.type != LuaType::Table || column >= columnCount())
            continue;
        const auto cellTable = layout.Enter(entry.key);
        std::string type;
        layout.GetString("type", type);
        std::unique_ptr<TableCell> cell;
        if (type == "TableCell")
            cell = std::make_unique<TableCell>();
        else if (type == "TextTabelCell")  // the layouts' spelling of a text cell
            cell = std::make_unique<TextTableCell>();
        else
            continue;
        TableCell& added = *cell;
        // Placed before it is read: setCell() gives the cell its table and its column's size,
        // which read() uses to pad and fit the children.
        row->setCell(std::move(cell), column);
        added.read(layout);
        // What the cell read may take clicks of its own; in a row they select the row.
        added.setGiveParentMouseInputRecursive(true);
        // Only a cell that was placed moves on to the next column: entries of the types TableCell,
        // Foo and TextTabelCell fill columns 0 and 1.
        ++column;
    }
    // Only stored here; the layout() that follows read() in the constructor passes it on to the
    // frame and the cells.
    if (hasHeight)
        m_rowHeights[static_cast<std::size_t>(index)] = height;
}

void Table::onResized(std::int32_t oldWidth, std::int32_t oldHeight) {
    if (!m_contents)
        return;
    // In a table 100 high with titles of 10 and a header spacing of 2 the view gets 88, and
    // layout() puts it at 12, so it ends at the table's lower edge. The rows themselves are sized
    // in layout(), not here.
    const std::int32_t titles = m_showColumnTitles ? m_titleHeight : 0;
    m_contents->setSize(m_width, m_height - m_headerSpacing - titles);
}

void Table::copyTableFrom(const Table& other) {
    if (&other == this)
        return;
    copyFrom(other);
    // Rows go first, since removeAllColumns() leaves the cells in the rows alone. This also clears
    // the selection, and the new columns start without a remembered sort, so neither is taken from
    // the source.
    removeAllRows();
    removeAllColumns();
    m_defaultCell = cloneCell(*other.m_defaultCell);
    m_defaultRowTitleCell = cloneCell(*other.m_defaultRowTitleCell);
    m_defaultColTitleCell = cloneCell(*other.m_defaultColTitleCell);
    adoptPrototypes();
    m_defaultRowHeight = other.m_defaultRowHeight;
    m_defaultColWidth = other.m_defaultColWidth;
    m_titleHeight = other.m_titleHeight;
    m_titleWidth = other.m_titleWidth;
    m_showRowTitles = other.m_showRowTitles;
    m_showColumnTitles = other.m_showColumnTitles;
    m_cellPadding = other.m_cellPadding;
    m_cellSpacing = other.m_cellSpacing;
    m_headerSpacing = other.m_headerSpacing;
    m_selectedRowColor = other.m_selectedRowColor;
    m_defaultRowColor = other.m_defaultRowColor;
    for (std::int32_t i = 0; i < other.columnCount(); ++i) {
        std::unique_ptr<TableCell> title = cloneCell(*m_defaultColTitleCell);
        copyCellValues(*title, *other.m_columnTitles[static_cast<std::size_t>(i)]);
        insertColumn(i, std::move(title));
    }
    // insertColumn() gave each column the default width. Replacing the whole list avoids one
    // layout() per column, and doing it before the rows are made gives their cells the right
    // widths from the start.
    m_columnWidths = other.m_columnWidths;
    for (std::int32_t i = 0; i < other.rowCount(); ++i) {
        const TableRow& source = *other.m_rows[static_cast<std::size_t>(i)];
        TableRow* row = insertRow(std::make_unique<TableRow>(*this), i, false);
        for (std::int32_t j = 0; j < other.columnCount(); ++j)
            if (const TableCell* cell = source.cell(j))
                row->setCell(cloneCell(*cell), j);
        row->setTitleCell(*source.titleCell());
    }
    m_rowHeights = other.m_rowHeights;
    layout();
}

void Table::adoptPrototypes() {
    // Copied from a style, they would name the style's table: a cell made from them would take its padding.
    for (TableCell* prototype : {m_defaultCell.get(), m_defaultRowTitleCell.get(), m_defaultColTitleCell.get()})
        prototype->m_table = this;
}

void Table::removeAllColumns() {
    for (TableCell* title : m_columnTitles)
        std::unique_ptr<InterfaceElement> removed = removeChild(title);
    m_columnTitles.clear();
    m_columnWidths.clear();
    m_columnSorts.clear();
}

// A column spans three parallel lists and one cell in each row, and columnCount() goes by
// m_columnWidths. The width has to be listed before the rows insert their cells, which look it up.
// No layout() runs here, so titles and cells to the right stay where they are until the caller
// runs it.
void Table::insertColumn(std::int32_t index, std::unique_ptr<TableCell> title) {
    if (!title)
        title = cloneCell(*m_defaultColTitleCell);
    // An index of -3 becomes 0, and 9 in a table of 4 columns becomes 4.
    index = std::clamp(index, 0, columnCount());
    const auto at = static_cast<std::size_t>(index);
    TableCell* placed = title.get();
    m_columnTitles.insert(m_columnTitles.begin() + index, placed);
    m_columnWidths.insert(m_columnWidths.begin() + index, m_defaultColWidth);
    m_columnSorts.insert(m_columnSorts.begin() + index, nullptr);
    for (const auto& row : m_rows)
        row->insertCell(cloneCell(*m_defaultCell), index);
    placed->m_table = this;
    // A text title sorts its column when clicked, the other way round at each click.
    if (auto* text = dynamic_cast<TextTableCell*>(placed); text && text->button())
        text->button()->clickListeners().add([this, placed](NewButton*) {
            // The column is found by its title at each click, because later insertions shift the
            // index.
            for (std::int32_t i = 0; i < columnCount(); ++i)
                if (m_columnTitles[static_cast<std::size_t>(i)] == placed) {
                    sortAlphabetically(i, Unsorted);
                    return;
                }
        });
    placed->setSize(m_columnWidths[at], m_titleHeight);
    placed->setPosition(columnX(index), 0);
    addChild(std::move(title));
}

void Table::setColumnWidth(std::int32_t index, std::int32_t width) {
    if (index < 0 || index >= columnCount())
        return;
    m_columnWidths[static_cast<std::size_t>(index)] = width;
    layout();
}

// The row must have been made for this table, as its frame already sits in the contents of the
// table it was made for. To add many rows, pass false for relayout and call layout() once at the
// end; until then the rows below keep their old places.
TableRow* Table::insertRow(std::unique_ptr<TableRow> row, std::int32_t index, bool relayout) {
    if (!row)
        return nullptr;
    TableRow* inserted = row.get();
    NewFrame* frame = inserted->frame();
    frame->mouseClickedListeners().add([this, frame](InterfaceElement*, std::int32_t, std::int32_t, std::int32_t) {
        // Found by frame, since sorting, inserting and removing change a row's index.
        for (std::int32_t i = 0; i < rowCount(); ++i)
            if (m_rows[static_cast<std::size_t>(i)]->frame() == frame) {
                selectRow(i);
                return;
            }
    });
    index = std::clamp(index, 0, rowCount());
    m_rows.insert(m_rows.begin() + index, std::move(row));
    m_rowHeights.insert(m_rowHeights.begin() + index, m_defaultRowHeight);
    // With row 2 selected, inserting at 1 or 2 makes it 3, while inserting at 3 leaves it. No
    // selection is -1, which is below any clamped index.
    if (m_selectedRow >= index)
        ++m_selectedRow;
    frame->setSize(m_width, m_defaultRowHeight);
    frame->setPosition(0, rowY(index));
    if (relayout)
        layout();
    return inserted;
}

// Unlike removeRow(), this does not call layout(); copyTableFrom() does so once it has refilled
// the table.
void Table::removeAllRows() {
    m_rows.clear();
    m_rowHeights.clear();
    m_selectedRow = -1;
}

void Table::removeRow(std::int32_t index) {
    if (index < 0 || index >= rowCount())
        return;
    m_rows.erase(m_rows.begin() + index);
    m_rowHeights.erase(m_rowHeights.begin() + index);
    // With row 3 selected, removing row 1 makes it 2, while removing row 3 clears the selection
    // rather than passing it to a neighbour.
    if (m_selectedRow == index)
        m_selectedRow = -1;
    else if (m_selectedRow > index)
        --m_selectedRow;
    layout();
}

TableRow* Table::getRow(std::int32_t index) const {
    return index >= 0 && index < rowCount() ? m_rows[static_cast<std::size_t>(index)].get() : nullptr;
}

TableRow* Table::getSelectedRow() const {
    return getRow(m_selectedRow);
}

bool Table::selectRow(std::int32_t index) {
    if (index < 0 || index >= rowCount())
        return false;
    if (index == m_selectedRow)
        return true;
    // The old row is recoloured while m_selectedRow still names it; at -1 getRow() gives null and
    // there is nothing to recolour.
    if (TableRow* previous = getRow(m_selectedRow))
        previous->frame()->m_backgroundColor = m_defaultRowColor;
    m_selectedRow = index;
    getRow(index)->frame()->m_backgroundColor = m_selectedRowColor;
    return true;
}

std::int32_t Table::columnWidth(std::int32_t column) const {
    return column >= 0 && column < columnCount() ? m_columnWidths[static_cast<std::size_t>(column)] : 0;
}

std::int32_t Table::rowHeight(std::int32_t row) const {
    return row >= 0 && row < rowCount() ? m_rowHeights[static_cast<std::size_t>(row)] : 0;
}

TableCell* Table::columnTitle(std::int32_t column) const {
    return column >= 0 && column < columnCount() ? m_columnTitles[static_cast<std::size_t>(column)] : nullptr;
}

TableCell* Table::getCell(std::int32_t column, std::int32_t row) const {
    const TableRow* found = getRow(row);
    return found ? found->cell(column) : nullptr;
}

// The cell object stays, so pointers to it remain valid, but its children are replaced;
// TableRow::setCell() swaps the whole cell instead. A place outside the table is ignored.
void Table::setCell(std::int32_t column, std::int32_t row, const TableCell& values) {
    if (TableCell* cell = getCell(column, row)) {
        copyCellValues(*cell, values);
        cell->m_table = this;
    }
}

void Table::sortByColumn(std::int32_t column, SortOrder order, std::unique_ptr<SortPred> predicate) {
    // Unsorted is no direction here; sortAlphabetically() turns it into one before it calls this.
    if (order == Unsorted || column < 0 || column >= columnCount() || !predicate)
        return;
    // Row numbers are sorted rather than the rows, so that one order can be applied to both rows
    // and heights.
    std::vector<std::size_t> places(m_rows.size());
    std::iota(places.begin(), places.end(), 0);
    const auto cellOf = [&](std::size_t place) -> const TableCell* { return m_rows[place]->cell(column); };
    const auto compare = [&](std::size_t a, std::size_t b) {
        const TableCell* x = cellOf(a);
        const TableCell* y = cellOf(b);
        // A missing cell counts as equal to any other.
        return x && y ? predicate->compare(*x, *y) : 0;
    };
    // With the texts b, a, a in rows 0, 1, 2, ascending starts from 2, 1, 0 and gives 2, 1, 0;
    // descending starts from 0, 1, 2 and gives 0, 1, 2.
    if (order == Ascending) {
        // Equal rows come out in the reverse of their order, as players have always seen them.
        std::reverse(places.begin(), places.end());
        std::stable_sort(places.begin(), places.end(), [&](std::size_t a, std::size_t b) { return compare(a, b) < 0; });
    } else if (order == Descending) {
        std::stable_sort(places.begin(), places.end(), [&](std::size_t a, std::size_t b) { return compare(a, b) > 0; });
    }
    // Remembered by pointer, because m_selectedRow is an index into the old order. Without a
    // selection this is null and matches no row, so -1 stays.
    TableRow* selected = getSelectedRow();
    std::vector<std::unique_ptr<TableRow>> rows;
    std::vector<std::int32_t> heights;
    for (const std::size_t place : places) {
        rows.push_back(std::move(m_rows[place]));
        heights.push_back(m_rowHeights[place]);
    }
    m_rows = std::move(rows);
    m_rowHeights = std::move(heights);
    for (std::int32_t i = 0; i < rowCount(); ++i)
        if (m_rows[static_cast<std::size_t>(i)].get() == selected)
            m_selectedRow = i;
    layout();
    auto& sort = m_columnSorts[static_cast<std::size_t>(column)];
    if (!sort)
        sort = std::make_unique<ColumnSort>();
    sort->lastOrder = order;
    // Moved only now, because the comparison above uses the predicate by reference.
    sort->predicate = std::move(predicate);
}

void Table::sortAlphabetically(std::int32_t column, SortOrder order) {
    if (column < 0 || column >= columnCount())
        return;
    if (order == Unsorted) {
        // Each column remembers its own last direction, and sorting another column does not reset
        // it: the first call sorts ascending, the second descending, the third ascending again.
        const ColumnSort* sort = m_columnSorts[static_cast<std::size_t>(column)].get();
        order = sort && sort->lastOrder == Ascending ? Descending : Ascending;
    }
    sortByColumn(column, order, std::make_unique<AlphabeticalSort>());
}

void Table::layout() {
    if (!m_contents)
        return;
    for (std::int32_t i = 0; i < columnCount(); ++i) {
        TableCell* title = m_columnTitles[static_cast<std::size_t>(i)];
        title->setVisible(m_showColumnTitles);
        if (m_showColumnTitles) {
            title->setSize(columnWidth(i), m_titleHeight);
            title->setPosition(columnX(i), 0);
        }
    }
    m_contents->setPosition(0, m_titleHeight + m_headerSpacing);
    // The view takes its size before the rows are measured against it: a table laid out for the first time would
    // otherwise give its rows the width of a view that had none.
    onResized(m_width, m_height);
    // Follows the same sum as rowY(): heights 10 and 20 with a spacing of 3 put the rows at 0 and
    // 13 and give a total of 36, which includes the gap after the last row.
    std::int32_t total = 0;
    for (std::int32_t i = 0; i < rowCount(); ++i) {
        TableRow& row = *m_rows[static_cast<std::size_t>(i)];
        row.frame()->setPosition(0, total);
        // The height goes first, because layOut() gives the cells whatever height the frame has.
        row.setHeight(rowHeight(i));
        total += rowHeight(i) + m_cellSpacing.y;
        row.layOut(m_width);
    }
    m_contents->setContentsRect({0, 0, m_contents->viewport().w, total});
    onResized(m_width, m_height);
}

// Titles and cells share this x, and they line up because the view and the row frames start at 0.
// With a spacing of 2, a title width of 50 and columns of 50, columns 0 and 1 start at 52 and 104,
// or at 0 and 52 with row titles hidden.
std::int32_t Table::columnX(std::int32_t column) const {
    std::int32_t x = m_showRowTitles ? m_cellSpacing.x + m_titleWidth : 0;
    for (std::int32_t k = 0; k < column && k < columnCount(); ++k)
        x += m_cellSpacing.x + m_columnWidths[static_cast<std::size_t>(k)];
    return x;
}

// Measured from the top of the contents, not of the table.
std::int32_t Table::rowY(std::int32_t row) const {
    std::int32_t y = 0;
    for (std::int32_t k = 0; k < row && k < rowCount(); ++k)
        y += m_cellSpacing.y + m_rowHeights[static_cast<std::size_t>(k)];
    return y;
}

}  // namespace UI
