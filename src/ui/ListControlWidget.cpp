// The property list's widgets: one label and one editor per row, rebuilt as the window fills it.
#include "ui/ListControlWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStandardItemModel>

#include <algorithm>

namespace zelm::ui {

namespace {

QString qtText(const std::string& text) {
    return QString::fromStdString(text);
}

// Between the label and value columns; before a label's text; around a header's text.
constexpr int kColumnGap = 4;
constexpr int kLabelIndent = 4;
constexpr int kHeaderPadding = 8;

} // namespace

void ListControlWidget::Model::clearList() {
    MemoryListControl::clearList();
    view_.clearRows();
}

ColumnHandle ListControlWidget::Model::addColumn(int16_t index, const std::string& header, int16_t width) {
    const ColumnHandle handle = MemoryListControl::addColumn(index, header, width);
    view_.setHeader(index, header);
    return handle;
}

RowHandle ListControlWidget::Model::addRow(const RowLabel& label) {
    const RowHandle handle = MemoryListControl::addRow(label);
    view_.addRowWidgets(handle, label);
    return handle;
}

void ListControlWidget::Model::setCell(RowHandle row, ColumnHandle column, const CellContent& content) {
    MemoryListControl::setCell(row, column, content);
    view_.setEditor(row, content);
}

void ListControlWidget::Model::setVisible(bool visible) {
    MemoryListControl::setVisible(visible);
    view_.grid_->setVisible(visible);
}

ListControlWidget::ListControlWidget(const QString& name, QWidget* parent)
    : QScrollArea(parent), list_(*this) {
    setObjectName(name);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab goes from value cell to value cell, not to the list's frame.
    setFocusPolicy(Qt::NoFocus);
    setBackgroundRole(QPalette::Base);
    grid_ = new QWidget;
    grid_->setBackgroundRole(QPalette::Base);
    layout_ = new QGridLayout(grid_);
    // The label column starts where the first header section does; the value column where the
    // second does.
    layout_->setContentsMargins(0, 2, 2, 2);
    layout_->setHorizontalSpacing(kColumnGap);
    layout_->setVerticalSpacing(1);
    layout_->setColumnStretch(0, 0);
    layout_->setColumnStretch(1, 1);
    layout_->setRowStretch(1000, 1);
    setWidget(grid_);

    headerTexts_ = new QStandardItemModel(0, 2, this);
    header_ = new QHeaderView(Qt::Horizontal, this);
    header_->setObjectName(name + "Header");
    header_->setModel(headerTexts_);
    header_->setSectionResizeMode(QHeaderView::Interactive);
    header_->setStretchLastSection(true);
    header_->setSectionsClickable(false);
    header_->setHighlightSections(false);
    header_->setMinimumSectionSize(kColumnGap + 8);
    connect(header_, &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        if (section == 0 && !fitting_) {
            userWidth_ = size;
            layout_->setColumnMinimumWidth(0, std::max(0, size - kColumnGap));
            updateGeometry();
        }
    });
    setViewportMargins(0, header_->sizeHint().height(), 0, 0);
    fitColumns();
}

int ListControlWidget::labelColumnWidth() const {
    if (userWidth_ >= 0) {
        return userWidth_;
    }
    // The header's text with the room the style gives a section, and every label whole.
    const QString text = headerTexts_->headerData(0, Qt::Horizontal).toString();
    int width = text.isEmpty() ? 0 : header_->fontMetrics().horizontalAdvance(text) + 2 * kHeaderPadding;
    for (const RowWidgets& row : shown_) {
        width = std::max(width, row.label->sizeHint().width() + kColumnGap);
    }
    return std::max(width, header_->minimumSectionSize());
}

void ListControlWidget::fitColumns() {
    const int width = labelColumnWidth();
    fitting_ = true;
    header_->resizeSection(0, width);
    fitting_ = false;
    layout_->setColumnMinimumWidth(0, std::max(0, width - kColumnGap));
    updateGeometry();
}

void ListControlWidget::placeHeader() {
    const QRect shown = viewport()->geometry();
    const int height = header_->sizeHint().height();
    header_->setGeometry(shown.left(), shown.top() - height, shown.width(), height);
}

void ListControlWidget::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    placeHeader();
}

bool ListControlWidget::viewportEvent(QEvent* event) {
    // A scroll bar shown or hidden narrows or widens the rows, and the header with them.
    if (event->type() == QEvent::Resize) {
        placeHeader();
    }
    return QScrollArea::viewportEvent(event);
}

QSize ListControlWidget::minimumSizeHint() const {
    const QSize own = QScrollArea::minimumSizeHint();
    const int width =
        grid_->minimumSizeHint().width() + 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    return {std::max(own.width(), width), own.height() + header_->sizeHint().height()};
}

std::vector<const QLabel*> ListControlWidget::labels() const {
    std::vector<const QLabel*> all;
    for (const RowWidgets& shown : shown_) {
        all.push_back(shown.label);
    }
    return all;
}

QWidget* ListControlWidget::editor(RowHandle row) const {
    for (const RowWidgets& shown : shown_) {
        if (shown.handle == row) {
            return shown.editor;
        }
    }
    return nullptr;
}

RowHandle ListControlWidget::rowOf(const QWidget* editor) const {
    for (const RowWidgets& shown : shown_) {
        if (shown.editor == editor) {
            return shown.handle;
        }
    }
    return 0;
}

ListControlWidget::RowWidgets* ListControlWidget::rowWidgets(const QWidget* editor) {
    for (RowWidgets& shown : shown_) {
        if (shown.editor == editor) {
            return &shown;
        }
    }
    return nullptr;
}

void ListControlWidget::clearRows() {
    focusedPosition_ = -1;
    for (size_t position = 0; position < shown_.size(); ++position) {
        RowWidgets& row = shown_[position];
        if (row.editor != nullptr && row.editor->hasFocus()) {
            focusedPosition_ = static_cast<int>(position);
        }
    }
    // A cleared row's editor may be the one whose signal runs this fill: it goes once the event
    // that raised the signal is done, and no longer answers to anything.
    std::vector<RowWidgets> cleared;
    cleared.swap(shown_);
    for (RowWidgets& row : cleared) {
        for (QWidget* widget : {static_cast<QWidget*>(row.label), row.editor.data()}) {
            if (widget != nullptr) {
                widget->removeEventFilter(this);
                widget->disconnect(this);
                layout_->removeWidget(widget);
                widget->hide();
                widget->deleteLater();
            }
        }
    }
    headerTexts_->setHorizontalHeaderLabels({QString(), QString()});
}

void ListControlWidget::setHeader(int16_t index, const std::string& header) {
    if (index < 0 || index > 1) {
        return;
    }
    headerTexts_->setHeaderData(index, Qt::Horizontal, qtText(header));
    fitColumns();
}

void ListControlWidget::addRowWidgets(RowHandle handle, const RowLabel& label) {
    RowWidgets row;
    row.handle = handle;
    // The label's text carries its number already.
    row.label = new QLabel(qtText(label.text), grid_);
    row.label->setToolTip(row.label->text());
    row.label->setIndent(kLabelIndent);
    // The label column is as wide as its texts or as the user drags it, never wider by itself.
    row.label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout_->addWidget(row.label, static_cast<int>(shown_.size()) + 1, 0);
    shown_.push_back(row);
    fitColumns();
}

void ListControlWidget::setEditor(RowHandle handle, const CellContent& content) {
    auto found = std::find_if(shown_.begin(), shown_.end(),
                              [&](const RowWidgets& row) { return row.handle == handle; });
    if (found == shown_.end()) {
        return;
    }
    RowWidgets& row = *found;
    const int position = static_cast<int>(found - shown_.begin());
    if (row.editor != nullptr) {
        layout_->removeWidget(row.editor);
        row.editor->removeEventFilter(this);
        row.editor->disconnect(this);
        row.editor->hide();
        row.editor->deleteLater();
    }
    QWidget* editor = nullptr;
    switch (content.editKind) {
    case EditKind::Choice: {
        auto* combo = new QComboBox(grid_);
        for (const std::string& choice : content.choices) {
            combo->addItem(qtText(choice));
        }
        combo->setCurrentIndex(content.choiceIndex);
        connect(combo, &QComboBox::activated, this, [this, handle](int index) {
            const auto entry = static_cast<int16_t>(index);
            commitChoice ? commitChoice(handle, entry) : list_.chooseEntry(handle, entry);
        });
        editor = combo;
        break;
    }
    case EditKind::CheckBox: {
        auto* box = new QCheckBox(grid_);
        box->setChecked(content.checked);
        connect(box, &QCheckBox::clicked, this, [this, handle](bool checked) {
            commitCheck ? commitCheck(handle, checked) : list_.setChecked(handle, checked);
        });
        editor = box;
        break;
    }
    case EditKind::FreeText:
    case EditKind::ReadOnly: {
        auto* line = new QLineEdit(qtText(content.text), grid_);
        line->setCursorPosition(0);
        if (content.editKind == EditKind::ReadOnly) {
            line->setReadOnly(true);
            line->setFrame(false);
            line->setFocusPolicy(Qt::NoFocus);
        } else {
            row.shownText = content.text;
            connect(line, &QLineEdit::textEdited, this, [this, line] {
                if (RowWidgets* edited = rowWidgets(line)) {
                    edited->edited = true;
                }
            });
            line->installEventFilter(this);
        }
        editor = line;
        break;
    }
    }
    editor->setSizePolicy(QSizePolicy::Ignored, editor->sizePolicy().verticalPolicy());
    editor->setMinimumWidth(40);
    row.editor = editor;
    row.edited = false;
    layout_->addWidget(editor, position + 1, 1);
    if (position == focusedPosition_) {
        focusedPosition_ = -1;
        if (editor->focusPolicy() != Qt::NoFocus) {
            editor->setFocus(Qt::OtherFocusReason);
        }
    }
}

// Enter always commits what the cell shows; leaving the cell commits only what was typed.
void ListControlWidget::commitTyped(RowWidgets& row) {
    auto* line = qobject_cast<QLineEdit*>(row.editor.data());
    if (line == nullptr) {
        return;
    }
    row.edited = false;
    const RowHandle handle = row.handle;
    const std::string text = line->text().toStdString();
    commitText ? commitText(handle, text) : list_.typeText(handle, text);
}

bool ListControlWidget::eventFilter(QObject* watched, QEvent* event) {
    auto* line = qobject_cast<QLineEdit*>(watched);
    RowWidgets* row = line != nullptr ? rowWidgets(line) : nullptr;
    if (row != nullptr) {
        const int key = event->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(event)->key() : 0;
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Taken here, so that the dialog's default button never sees it.
            commitTyped(*row);
            return true;
        }
        if (key == Qt::Key_Escape) {
            // Escape abandons the edit; the window's Escape (Cancel) is not reached from a cell.
            line->setText(qtText(row->shownText));
            line->setCursorPosition(0);
            row->edited = false;
            return true;
        }
        if (event->type() == QEvent::FocusOut && row->edited) {
            commitTyped(*row);
        }
    }
    return QScrollArea::eventFilter(watched, event);
}

} // namespace zelm::ui
