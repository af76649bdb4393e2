// The in-memory list control: fills, cells as the user leaves them, and the change event.
#include "designer/MemoryListControl.h"
#include "support/ZelmError.h"

#include <gtest/gtest.h>

namespace zelm {
namespace {

struct Filled {
    MemoryListControl list;
    ColumnHandle values = 0;
    RowHandle choice = 0;
    RowHandle text = 0;
    RowHandle check = 0;

    void fill(const std::string& header) {
        list.setStyleFlag(true);
        list.clearList();
        list.addColumn(0, header, 125);
        values = list.addColumn(1, header + " values", 75);
        list.endColumns();
        choice = list.addRow({"Number", 50, {}});
        list.setCell(choice, values, {EditKind::Choice, {}, {"1", "2", "3"}, 1, false, 1});
        text = list.addRow({"Distance", 52, {}});
        list.setCell(text, values, {EditKind::FreeText, "12 mm", {}, 0, false, 3});
        check = list.addRow({"Rigid", 53, {}});
        list.setCell(check, values, {EditKind::CheckBox, {}, {}, 0, true, 4});
    }
};

TEST(MemoryListControlTest, ARefillShowsOnlyTheNewRowsAndColumns) {
    Filled f;
    f.fill("first");
    const RowHandle oldRow = f.text;
    f.fill("second");
    ASSERT_EQ(f.list.columns().size(), 2u);
    EXPECT_EQ(f.list.columns()[0].header, "second");
    EXPECT_EQ(f.list.rows().size(), 3u);
    EXPECT_EQ(f.list.firstRow(), f.choice);
    EXPECT_THROW(f.list.getCell(oldRow, 1), ZelmError);
}

TEST(MemoryListControlTest, CellsComeBackAsTheUserLeftThem) {
    Filled f;
    f.fill("list");
    std::vector<RowHandle> changed;
    f.list.cellChanged = [&](RowHandle row) { changed.push_back(row); };

    f.list.chooseEntry(f.choice, 2);
    const CellContent choice = f.list.getCell(f.choice, 1);
    EXPECT_EQ(choice.choices.at(choice.choiceIndex), "3");
    EXPECT_EQ(choice.rowTag, 1);
    f.list.typeText(f.text, "0,5 m");
    EXPECT_EQ(f.list.getCell(f.text, 1).text, "0,5 m");
    f.list.setChecked(f.check, false);
    EXPECT_FALSE(f.list.getCell(f.check, 1).checked);
    EXPECT_EQ(changed, (std::vector<RowHandle>{f.choice, f.text, f.check}));

    // Leaving a choice or a box as it was raises nothing; the wrong kind of edit is refused.
    f.list.chooseEntry(f.choice, 2);
    f.list.setChecked(f.check, false);
    EXPECT_EQ(changed.size(), 3u);
    EXPECT_THROW(f.list.typeText(f.choice, "x"), ZelmError);
    EXPECT_THROW(f.list.chooseEntry(f.choice, 3), ZelmError);
    EXPECT_EQ(f.list.rowWithTag(4), f.check);
    EXPECT_FALSE(f.list.rowWithTag(9));
}

TEST(MemoryListControlTest, AnEmptyListHasNoFirstRow) {
    MemoryListControl list;
    EXPECT_THROW(list.firstRow(), ZelmError);
}

} // namespace
} // namespace zelm
