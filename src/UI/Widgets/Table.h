#pragma once

#include "UI/InterfaceElement.h"

#include <memory>
#include <vector>

namespace UI {

class NewFrame;
class ScrollView;
class Table;
class TableCell;

/// One row of a table: an optional title cell and one cell per column, in a row frame that is a child of the table's
/// contents. The frame holds the title and the cells; destroying the row takes the frame out of the contents with
/// them.
class TableRow {
public:
    /// A frame of the table's width and default row height, the given title or a clone of the table's row-title
    /// prototype, and a clone of the cell prototype for every column.
    TableRow(Table& table, std::unique_ptr<TableCell> title = nullptr);
    TableRow(const TableRow&) = delete;
    TableRow& operator=(const TableRow&) = delete;
    virtual ~TableRow();

    /// Before the cell at the index (at the end past it).
    void insertCell(std::unique_ptr<TableCell> cell, std::int32_t index);
    /// Replaces (and deletes) the cell at the index.
    void setCell(std::unique_ptr<TableCell> cell, std::int32_t index);
    /// Copies the cell's values into the title.
    void setTitleCell(const TableCell& cell);
    /// The frame and every cell take the height at their widths.
    void setHeight(std::int32_t height);
    TableCell* cell(std::int32_t index) const;
    NewFrame* frame() const { return m_rowFrame; }
    TableCell* titleCell() const { return m_titleCell; }
    /// The frame takes the width; the title and the cells take their columns' places at the frame's height.
    void layOut(std::int32_t frameWidth);

private:
    Table* m_table = nullptr;
    TableCell* m_titleCell = nullptr;  ///< at the left of the frame, shown with the table's row titles
    NewFrame* m_rowFrame = nullptr;    ///< "m_rowFrame"
    std::vector<TableCell*> m_cells;
};

/// Lays elements out in rows and columns: column titles across the top, a scroll view holding one frame per row, and
/// in each row an optional title and one cell per column. Rows can be selected with the mouse, coloured by selection,
/// and sorted by a column's contents with a stable sort. New cells are clones of three prototype cells. The prototype
/// class of table styles.
class Table : public InterfaceElement {
public:
    /// Orders a column; negative, zero or positive like a comparison.
    class SortPred {
    public:
        virtual ~SortPred() = default;
        virtual int compare(const TableCell& a, const TableCell& b) const = 0;
    };
    enum SortOrder : std::int32_t { Unsorted = 0, Ascending = 1, Descending = 2 };

    /// Defaults, the given style or else the default table style.
    explicit Table(InterfaceElement* parent = nullptr, std::string_view name = {}, const Table* style = nullptr);
    /// The default table style, then "tableStyle", the common keys, the table's own keys, "Columns", "Rows", "rows",
    /// "columns"; then the layout.
    explicit Table(Scriptory& layout);
    Table(const Table& other);
    ~Table() override;

    std::unique_ptr<InterfaceElement> clone() const override;
    void onResized(std::int32_t oldWidth, std::int32_t oldHeight) override;
    void onUpdate(std::int32_t elapsedMs) override {}

    /// The element's values, prototypes, settings, columns and rows, all copied.
    void copyTableFrom(const Table& other);
    void insertColumn(std::int32_t index, std::unique_ptr<TableCell> title);
    void setColumnWidth(std::int32_t index, std::int32_t width);
    /// Past the end appends. The frame selects the row when clicked.
    TableRow* insertRow(std::unique_ptr<TableRow> row, std::int32_t index, bool relayout);
    void removeAllRows();
    void removeRow(std::int32_t index);
    TableRow* getRow(std::int32_t index) const;
    TableRow* getSelectedRow() const;
    bool selectRow(std::int32_t index);
    std::int32_t columnCount() const { return static_cast<std::int32_t>(m_columnWidths.size()); }
    std::int32_t rowCount() const { return static_cast<std::int32_t>(m_rows.size()); }
    std::int32_t columnWidth(std::int32_t column) const;
    std::int32_t rowHeight(std::int32_t row) const;
    TableCell* columnTitle(std::int32_t column) const;
    TableCell* getCell(std::int32_t column, std::int32_t row) const;
    void setCell(std::int32_t column, std::int32_t row, const TableCell& values);
    /// Stable; an ascending sort reverses ties, as the comparison it is built on always did.
    void sortByColumn(std::int32_t column, SortOrder order, std::unique_ptr<SortPred> predicate);
    /// By the texts of the cells' "lblDefaultCell" children; a cell without one sorts as an empty text.
    void sortAlphabetically(std::int32_t column, SortOrder order);
    void layout();

    const TableCell& defaultCell() const { return *m_defaultCell; }
    const TableCell& defaultRowTitleCell() const { return *m_defaultRowTitleCell; }
    const TableCell& defaultColTitleCell() const { return *m_defaultColTitleCell; }
    ScrollView* contents() const { return m_contents; }

    std::int32_t m_defaultRowHeight = 10;
    std::int32_t m_defaultColWidth = 50;
    std::int32_t m_titleHeight = 10;
    std::int32_t m_titleWidth = 50;
    bool m_showRowTitles = true;
    bool m_showColumnTitles = true;
    UIPoint m_cellPadding;
    UIPoint m_cellSpacing;
    std::int32_t m_headerSpacing = 0;  ///< between the column titles and the rows
    UIColor m_selectedRowColor;
    UIColor m_defaultRowColor;

    std::int32_t columnX(std::int32_t column) const;
    std::int32_t rowY(std::int32_t row) const;

private:
    struct ColumnSort {
        SortOrder lastOrder = Unsorted;
        std::unique_ptr<SortPred> predicate;
    };
    void makeContents();
    void read(Scriptory& layout);
    void readRow(Scriptory& layout);
    void removeAllColumns();
    void adoptPrototypes();

    std::vector<std::unique_ptr<TableRow>> m_rows;
    std::vector<TableCell*> m_columnTitles;  ///< children of the table
    std::vector<std::int32_t> m_rowHeights;
    std::vector<std::int32_t> m_columnWidths;
    std::vector<std::unique_ptr<ColumnSort>> m_columnSorts;  ///< null until used
    std::unique_ptr<TableCell> m_defaultCell;
    std::unique_ptr<TableCell> m_defaultRowTitleCell;
    std::unique_ptr<TableCell> m_defaultColTitleCell;
    ScrollView* m_contents = nullptr;  ///< child "m_contents"
    std::int32_t m_selectedRow = -1;
};

}  // namespace UI
