// The two-column property list of the designer window: row labels in column 0, an editable value
// cell in column 1. The window fills it completely on every change and reacts to cellChanged.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zelm {

using RowHandle = int32_t;
using ColumnHandle = int32_t;

// How the user may change a value cell.
enum class EditKind { ReadOnly, FreeText, Choice, CheckBox };

// What a row's label shows: a localised text, optionally followed by a blank and a number
// (the result lists' "Reaction 1"). The ID is kept so that a script can name the label whatever
// the language.
struct RowLabel {
    std::string text;
    int16_t textId = 0;
    std::string number; // empty: none
};

// The column-1 cell of a row, as set by the window and as the user left it.
struct CellContent {
    EditKind editKind = EditKind::ReadOnly;
    std::string text;                 // free text and read-only cells
    std::vector<std::string> choices; // choice cells
    int16_t choiceIndex = 0;          // 0-based index into choices
    bool checked = false;             // check-box cells
    int16_t rowTag = 0;               // the window's number for the row
};

class ListControl {
public:
    virtual ~ListControl() = default;

    // Set at the start of every fill.
    virtual void setStyleFlag(bool value) = 0;
    // Removes every row and column.
    virtual void clearList() = 0;
    // index 0 (labels) or 1 (values); width in the control's units.
    virtual ColumnHandle addColumn(int16_t index, const std::string& header, int16_t width) = 0;
    virtual void endColumns() = 0;
    // Appends a row; rows show in the order added.
    virtual RowHandle addRow(const RowLabel& label) = 0;
    virtual void setCell(RowHandle row, ColumnHandle column, const CellContent& content) = 0;
    // The value cell of a row. An unknown row is a ZelmError (IndexOutOfRange).
    virtual CellContent getCell(RowHandle row, int16_t column) const = 0;
    // The first row; a ZelmError when the list is empty.
    virtual RowHandle firstRow() const = 0;
    virtual void setVisible(bool visible) = 0;

    // The user's edits, as DesignerDriver hands them on. Each changes the cell as the control
    // would and raises cellChanged; a choice or check box left as it was raises nothing, typed
    // text always does. Editing a read-only cell, a cell of another kind or an unknown row is a
    // ZelmError.
    virtual void typeText(RowHandle row, const std::string& text) = 0;
    virtual void chooseEntry(RowHandle row, int16_t index) = 0;
    virtual void setChecked(RowHandle row, bool checked) = 0;

    // Raised after the user changed a value cell; the window connects its handler here.
    std::function<void(RowHandle)> cellChanged;
};

} // namespace zelm
