// The in-memory list control.
#include "designer/MemoryListControl.h"

#include "support/ZelmError.h"

#include <algorithm>

namespace zelm {

void MemoryListControl::clearList() {
    columns_.clear();
    rows_.clear();
    valueColumn_ = 0;
}

ColumnHandle MemoryListControl::addColumn(int16_t index, const std::string& header, int16_t width) {
    if (index != 0 && index != 1) {
        throw ZelmError(ErrorKind::IndexOutOfRange, "a property list has columns 0 and 1 only");
    }
    columns_.push_back({index, header, width});
    const ColumnHandle handle = nextColumnHandle_++;
    if (index == 1) {
        valueColumn_ = handle;
    }
    return handle;
}

RowHandle MemoryListControl::addRow(const RowLabel& label) {
    rows_.push_back({nextRowHandle_, label, std::nullopt});
    return nextRowHandle_++;
}

void MemoryListControl::setCell(RowHandle row, ColumnHandle column, const CellContent& content) {
    if (column == 0 || column != valueColumn_) {
        throw ZelmError(ErrorKind::IndexOutOfRange, "only the value column of a list holds cells");
    }
    Row& target = findRow(row);
    target.cell = content;
    if (content.editKind == EditKind::Choice && !content.choices.empty()) {
        target.cell->choiceIndex =
            std::clamp<int16_t>(content.choiceIndex, 0, static_cast<int16_t>(content.choices.size() - 1));
    }
}

CellContent MemoryListControl::getCell(RowHandle row, int16_t column) const {
    if (column != 1) {
        throw ZelmError(ErrorKind::IndexOutOfRange, "only the value column of a list holds cells");
    }
    const Row& target = findRow(row);
    if (!target.cell) {
        throw ZelmError(ErrorKind::IndexOutOfRange, "the row has no value cell");
    }
    return *target.cell;
}

RowHandle MemoryListControl::firstRow() const {
    if (rows_.empty()) {
        throw ZelmError(ErrorKind::IndexOutOfRange, "the list has no rows");
    }
    return rows_.front().handle;
}

std::optional<RowHandle> MemoryListControl::rowWithTag(int16_t tag) const {
    for (const Row& row : rows_) {
        if (row.cell && row.cell->rowTag == tag) {
            return row.handle;
        }
    }
    return std::nullopt;
}

void MemoryListControl::typeText(RowHandle row, const std::string& text) {
    CellContent& cell = editableCell(row, EditKind::FreeText, "this cell does not take typed text");
    cell.text = text;
    raiseCellChanged(row);
}

void MemoryListControl::chooseEntry(RowHandle row, int16_t index) {
    CellContent& cell = editableCell(row, EditKind::Choice, "this cell is not a choice");
    if (index < 0 || static_cast<size_t>(index) >= cell.choices.size()) {
        throw ZelmError(ErrorKind::IndexOutOfRange, "no such entry in the choice");
    }
    if (cell.choiceIndex == index) {
        return; // the value did not change
    }
    cell.choiceIndex = index;
    raiseCellChanged(row);
}

void MemoryListControl::setChecked(RowHandle row, bool checked) {
    CellContent& cell = editableCell(row, EditKind::CheckBox, "this cell is not a check box");
    if (cell.checked == checked) {
        return;
    }
    cell.checked = checked;
    raiseCellChanged(row);
}

MemoryListControl::Row& MemoryListControl::findRow(RowHandle row) {
    auto found = std::find_if(rows_.begin(), rows_.end(), [row](const Row& r) { return r.handle == row; });
    if (found == rows_.end()) {
        throw ZelmError(ErrorKind::IndexOutOfRange, "no such row in the list");
    }
    return *found;
}

CellContent& MemoryListControl::editableCell(RowHandle row, EditKind kind, const char* refusal) {
    Row& target = findRow(row);
    if (!target.cell || target.cell->editKind != kind) {
        throw ZelmError(ErrorKind::InvalidValue, refusal);
    }
    return *target.cell;
}

const MemoryListControl::Row& MemoryListControl::findRow(RowHandle row) const {
    return const_cast<MemoryListControl*>(this)->findRow(row);
}

void MemoryListControl::raiseCellChanged(RowHandle row) {
    if (cellChanged) {
        // A copy: the handler may refill the list and replace its own callback holder's row.
        auto handler = cellChanged;
        handler(row);
    }
}

} // namespace zelm
