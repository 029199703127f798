#include "UI/Widgets/Table.h"

#include "UI/Widgets/NewFrame.h"
#include "UI/Widgets/ScrollView.h"
#include "UI/Widgets/TableCell.h"

namespace UI {

// PENDING(UI): the row's frame and cells
TableRow::TableRow(Table& table, std::unique_ptr<TableCell> title) : m_table(&table), m_titleCell(std::move(title)) {}
TableRow::~TableRow() = default;
void TableRow::insertCell(std::unique_ptr<TableCell> cell, std::int32_t index) {}
void TableRow::setCell(std::unique_ptr<TableCell> cell, std::int32_t index) {}
void TableRow::setTitleCell(const TableCell& cell) {}
void TableRow::setHeight(std::int32_t height) {
    static_cast<void>(m_table);
}
TableCell* TableRow::cell(std::int32_t index) const {
    return index >= 0 && index < static_cast<std::int32_t>(m_cells.size()) ? m_cells[static_cast<std::size_t>(index)]
                                                                           : nullptr;
}

// PENDING(UI): the contents, prototypes, styles, reading the keys, columns, rows, selection, sorting and layout
Table::Table(InterfaceElement* parent, std::string_view name, const Table* style)
    : InterfaceElement(parent, name), m_defaultCell(std::make_unique<TableCell>()),
      m_defaultRowTitleCell(std::make_unique<TableCell>()), m_defaultColTitleCell(std::make_unique<TableCell>()) {}
Table::Table(Scriptory& layout)
    : m_defaultCell(std::make_unique<TableCell>()), m_defaultRowTitleCell(std::make_unique<TableCell>()),
      m_defaultColTitleCell(std::make_unique<TableCell>()) {}
Table::Table(const Table& other)
    : InterfaceElement(other), m_defaultCell(std::make_unique<TableCell>()),
      m_defaultRowTitleCell(std::make_unique<TableCell>()), m_defaultColTitleCell(std::make_unique<TableCell>()) {}
Table::~Table() = default;
std::unique_ptr<InterfaceElement> Table::clone() const {
    return std::make_unique<Table>(*this);
}
void Table::onResized(std::int32_t oldWidth, std::int32_t oldHeight) {}
void Table::copyTableFrom(const Table& other) {}
void Table::insertColumn(std::int32_t index, std::unique_ptr<TableCell> title) {}
void Table::setColumnWidth(std::int32_t index, std::int32_t width) {}
TableRow* Table::insertRow(std::unique_ptr<TableRow> row, std::int32_t index, bool relayout) {
    return nullptr;
}
void Table::removeAllRows() {}
void Table::removeRow(std::int32_t index) {}
TableRow* Table::getRow(std::int32_t index) const {
    return index >= 0 && index < rowCount() ? m_rows[static_cast<std::size_t>(index)].get() : nullptr;
}
TableRow* Table::getSelectedRow() const {
    return getRow(m_selectedRow);
}
bool Table::selectRow(std::int32_t index) {
    return false;
}
std::int32_t Table::columnWidth(std::int32_t column) const {
    return 0;
}
std::int32_t Table::rowHeight(std::int32_t row) const {
    return 0;
}
TableCell* Table::columnTitle(std::int32_t column) const {
    return nullptr;
}
TableCell* Table::getCell(std::int32_t column, std::int32_t row) const {
    return nullptr;
}
void Table::setCell(std::int32_t column, std::int32_t row, const TableCell& values) {}
std::vector<TableCell*> Table::columnCells(std::int32_t column) const {
    return {};
}
void Table::sortByColumn(std::int32_t column, SortOrder order, std::unique_ptr<SortPred> predicate) {}
void Table::sortAlphabetically(std::int32_t column, SortOrder order) {}
void Table::layout() {}
std::int32_t Table::columnX(std::int32_t column) const {
    return 0;
}
std::int32_t Table::rowY(std::int32_t row) const {
    return 0;
}

}  // namespace UI
