// The two-column property list on screen: row labels on the left, value cells on the right with
// in-place editors (line edit, combo box, check box). What it shows is the list the window fills
// through the ListControl seam; the user's edits go to the commit handlers, which by default
// change the cell and raise cellChanged.
#pragma once

#include "designer/MemoryListControl.h"

#include <QPointer>
#include <QScrollArea>

#include <functional>
#include <string>
#include <vector>

class QGridLayout;
class QHeaderView;
class QLabel;
class QStandardItemModel;

namespace zelm::ui {

class ListControlWidget : public QScrollArea {
    Q_OBJECT
public:
    explicit ListControlWidget(const QString& name, QWidget* parent = nullptr);

    // The seam the window fills, and what it holds.
    ListControl& control() { return list_; }
    const MemoryListControl& rows() const { return list_; }

    // The value cell's editor of a row; nullptr for an unknown row.
    QWidget* editor(RowHandle row) const;
    // The row of an editor; 0 when it is none of this list's current editors.
    RowHandle rowOf(const QWidget* editor) const;

    // Where the user's edits go; unset, the list changes the cell itself and raises cellChanged.
    std::function<void(RowHandle, const std::string&)> commitText;
    std::function<void(RowHandle, int16_t)> commitChoice;
    std::function<void(RowHandle, bool)> commitCheck;

    // Wide enough for the label column, the value column beside it and the vertical scroll bar.
    QSize minimumSizeHint() const override;
    // The labels of the rows, top to bottom, for measuring.
    std::vector<const QLabel*> labels() const;
    // The column headers; the user drags the line between them to widen or narrow the labels.
    QHeaderView* header() const { return header_; }
    // The width of the label column: what its widest label and its header need, until the user
    // sets another.
    int labelColumnWidth() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    class Model : public MemoryListControl {
    public:
        explicit Model(ListControlWidget& view) : view_(view) {}
        void clearList() override;
        ColumnHandle addColumn(int16_t index, const std::string& header, int16_t width) override;
        RowHandle addRow(const RowLabel& label) override;
        void setCell(RowHandle row, ColumnHandle column, const CellContent& content) override;
        void setVisible(bool visible) override;

    private:
        ListControlWidget& view_;
    };
    struct RowWidgets {
        RowHandle handle = 0;
        QLabel* label = nullptr;
        QPointer<QWidget> editor;
        std::string shownText; // the text a line edit showed when filled, for Escape
        bool edited = false;   // typed into since it was filled or committed
    };

    void clearRows();
    void addRowWidgets(RowHandle handle, const RowLabel& label);
    void setEditor(RowHandle handle, const CellContent& content);
    void setHeader(int16_t index, const std::string& header);
    // The label column sized to its texts, or as the user left it.
    void fitColumns();
    void placeHeader();
    RowWidgets* rowWidgets(const QWidget* editor);
    void commitTyped(RowWidgets& row);

    Model list_;
    QWidget* grid_ = nullptr;
    QGridLayout* layout_ = nullptr;
    QHeaderView* header_ = nullptr;
    QStandardItemModel* headerTexts_ = nullptr;
    int userWidth_ = -1;   // the label column's width the user dragged; -1: sized to the texts
    bool fitting_ = false; // the list itself is sizing the header
    std::vector<RowWidgets> shown_;
    // The position of the row whose editor had the focus when the list was cleared: the refilled
    // list gives it back to the editor at that position.
    int focusedPosition_ = -1;
};

} // namespace zelm::ui
