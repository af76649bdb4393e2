// The list control without pixels: keeps columns and rows in memory and lets a test or a script
// act as the user (type into a cell, choose an entry, tick a box), raising cellChanged as the
// real control does.
#pragma once

#include "designer/ListControl.h"

#include <optional>

namespace zelm {

class MemoryListControl : public ListControl {
public:
    struct Column {
        int16_t index = 0;
        std::string header;
        int16_t width = 0;
    };
    struct Row {
        RowHandle handle = 0;
        RowLabel label;
        std::optional<CellContent> cell; // empty until setCell
    };

    // A list in memory has no look to set and no end of its columns to mark.
    void setStyleFlag(bool) override {}
    void clearList() override;
    ColumnHandle addColumn(int16_t index, const std::string& header, int16_t width) override;
    void endColumns() override {}
    RowHandle addRow(const RowLabel& label) override;
    void setCell(RowHandle row, ColumnHandle column, const CellContent& content) override;
    CellContent getCell(RowHandle row, int16_t column) const override;
    RowHandle firstRow() const override;
    void setVisible(bool visible) override { visible_ = visible; }

    // What the list shows.
    const std::vector<Column>& columns() const { return columns_; }
    const std::vector<Row>& rows() const { return rows_; }
    bool visible() const { return visible_; }
    // The first row carrying that tag; empty when there is none.
    std::optional<RowHandle> rowWithTag(int16_t tag) const;

    void typeText(RowHandle row, const std::string& text) override;
    void chooseEntry(RowHandle row, int16_t index) override;
    void setChecked(RowHandle row, bool checked) override;

private:
    Row& findRow(RowHandle row);
    const Row& findRow(RowHandle row) const;
    // The value cell of row when the user can edit it as kind; else a ZelmError saying refusal.
    CellContent& editableCell(RowHandle row, EditKind kind, const char* refusal);
    void raiseCellChanged(RowHandle row);

    std::vector<Column> columns_;
    std::vector<Row> rows_;
    RowHandle nextRowHandle_ = 1;
    ColumnHandle nextColumnHandle_ = 1;
    ColumnHandle valueColumn_ = 0;
    bool visible_ = true;
};

} // namespace zelm
