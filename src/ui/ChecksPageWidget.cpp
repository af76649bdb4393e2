// The Checks page's widgets.
#include "ui/ChecksPageWidget.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zelm::ui {

namespace {

QString qtText(const std::string& text) {
    return QString::fromStdString(text);
}

QTableWidget* makeTable(const char* name, QWidget* parent) {
    auto* table = new QTableWidget(parent);
    table->setObjectName(name);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->verticalHeader()->setVisible(false);
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

// A failing row in red on a light red ground, one not checked in grey italics.
void showRows(QTableWidget* table, const std::vector<std::string>& headers,
              const std::vector<CheckRow>& rows) {
    table->setColumnCount(static_cast<int>(headers.size()));
    QStringList labels;
    for (const std::string& header : headers) {
        labels << qtText(header);
    }
    table->setHorizontalHeaderLabels(labels);
    table->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const CheckRow& row = rows[static_cast<std::size_t>(r)];
        for (int c = 0; c < static_cast<int>(row.cells.size()); ++c) {
            auto* item = new QTableWidgetItem(qtText(row.cells[static_cast<std::size_t>(c)]));
            if (row.failing) {
                item->setForeground(QBrush(QColor(0xa0, 0x00, 0x00)));
                item->setBackground(QBrush(QColor(0xff, 0xe0, 0xe0)));
                QFont bold = item->font();
                bold.setBold(true);
                item->setFont(bold);
            } else if (row.notChecked) {
                item->setForeground(QBrush(QColor(0x60, 0x60, 0x60)));
                QFont italic = item->font();
                italic.setItalic(true);
                item->setFont(italic);
            }
            item->setData(Qt::UserRole, row.failing);
            table->setItem(r, c, item);
        }
    }
    table->resizeColumnsToContents();
}

} // namespace

ChecksPageWidget::ChecksPageWidget(QWidget* parent) : QWidget(parent) {
    setObjectName("picChecks");
    frameSettings_ = new QGroupBox(this);
    frameSettings_->setObjectName("frameCheckSettings");
    CVLChecks_ = new ListControlWidget("CVLChecks", frameSettings_);
    (new QVBoxLayout(frameSettings_))->addWidget(CVLChecks_);
    CVLChecks_->commitText = [this](RowHandle row, const std::string& text) {
        if (act) {
            act([&](DesignerDriver& user) { user.typeCheckSetting(row, text); });
        }
    };
    CVLChecks_->commitChoice = [this](RowHandle row, int16_t entry) {
        if (act) {
            act([&](DesignerDriver& user) { user.chooseCheckSetting(row, entry); });
        }
    };
    CVLChecks_->commitCheck = [this](RowHandle row, bool checked) {
        if (act) {
            act([&](DesignerDriver& user) { user.tickCheckSetting(row, checked); });
        }
    };

    frameResults_ = new QGroupBox(this);
    frameResults_->setObjectName("frameCheckResults");
    tblNotches_ = makeTable("tblNotches", frameResults_);
    tblBearings_ = makeTable("tblBearings", frameResults_);
    lblSummary_ = new QLabel(frameResults_);
    lblSummary_->setObjectName("lblChecksSummary");
    lblSummary_->setWordWrap(true);
    lblSummary_->setTextFormat(Qt::PlainText);
    auto* results = new QVBoxLayout(frameResults_);
    results->addWidget(lblSummary_);
    results->addWidget(tblNotches_, 3);
    results->addWidget(tblBearings_, 1);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 0);
    layout->addWidget(frameSettings_, 2);
    layout->addWidget(frameResults_, 3);
}

void ChecksPageWidget::refresh(const ChecksPage& page, const LocalisedTexts& texts) {
    frameSettings_->setTitle(qtText(texts.text(kCheckSettingsTextId)));
    frameResults_->setTitle(qtText(texts.text(143)));
    lblSummary_->setText(qtText(page.summary));
    showRows(tblNotches_, page.notchHeaders(), page.notchRows);
    showRows(tblBearings_, page.bearingHeaders(), page.bearingRows);
}

} // namespace zelm::ui
