#include "UI/Widgets/TableCell.h"

#include "UI/Widgets/TextButton.h"

namespace UI {

// PENDING(UI): reading a cell and its children, resizing them, and the cell factory
TableCell::TableCell(InterfaceElement* parent, std::string_view name) : InterfaceElement(parent, name) {}
TableCell::TableCell(const TableCell& other) : InterfaceElement(other) {}
TableCell::~TableCell() = default;
std::unique_ptr<InterfaceElement> TableCell::clone() const {
    return std::make_unique<TableCell>(*this);
}
void TableCell::onResized(std::int32_t oldWidth, std::int32_t oldHeight) {}
void TableCell::read(Scriptory& layout) {}
std::unique_ptr<TableCell> TableCell::create(Scriptory& layout) {
    return std::make_unique<TableCell>();
}

// PENDING(UI): the text button of the cell
TextTableCell::TextTableCell(InterfaceElement* parent, std::string_view name) : TableCell(parent, name) {}
TextTableCell::TextTableCell(const TextTableCell& other) : TableCell(other) {}
TextTableCell::~TextTableCell() = default;
std::unique_ptr<InterfaceElement> TextTableCell::clone() const {
    return std::make_unique<TextTableCell>(*this);
}
void TextTableCell::read(Scriptory& layout) {}

}  // namespace UI
