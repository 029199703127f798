#pragma once

#include "UI/InterfaceElement.h"

namespace UI {

class Table;
class TextButton;

/// A cell of a table: any elements can be put in it. With resizeChildren its children take its size less twice the
/// table's cell padding.
class TableCell : public InterfaceElement {
public:
    explicit TableCell(InterfaceElement* parent = nullptr, std::string_view name = {});
    TableCell(const TableCell& other);
    ~TableCell() override;

    std::unique_ptr<InterfaceElement> clone() const override;
    void onResized(std::int32_t oldWidth, std::int32_t oldHeight) override;
    /// The common keys, "resizeChildren", then every sub-table with a "type" as a child through the element factory.
    virtual void read(Scriptory& layout);

    /// The cell that a "type" names: "TableCell" or none, "TextTableCell"; another warns "Invalid table cell type %s"
    /// and gives a plain cell. The new cell reads its keys.
    static std::unique_ptr<TableCell> create(Scriptory& layout);

    Table* m_table = nullptr;  ///< null outside a table
    bool m_resizeChildren = true;

protected:
    /// The table's cell padding; none outside a table.
    UIPoint padding() const;
    /// The cell's size less twice the padding.
    void fitChild(InterfaceElement& child) const;
};

/// A cell holding one text button, child "m_btnText".
class TextTableCell : public TableCell {
public:
    explicit TextTableCell(InterfaceElement* parent = nullptr, std::string_view name = {});
    TextTableCell(const TextTableCell& other);
    ~TextTableCell() override;

    std::unique_ptr<InterfaceElement> clone() const override;
    /// "TextButton" first, then the cell's keys.
    void read(Scriptory& layout) override;
    TextButton* button() const { return m_btnText; }
    /// After its children were replaced: the button is the child "m_btnText" again, a new one when none is.
    void findButton();

private:
    TextButton* m_btnText = nullptr;
};

}  // namespace UI
