// The Checks page on screen: the check settings as a property list, the notch table and the
// bearing table with failing rows marked, and the summary line. It shows the state of the
// designer's ChecksPage and hands the user's edits to the driver.
#pragma once

#include "designer/ChecksPage.h"
#include "designer/DesignerDriver.h"
#include "ui/ListControlWidget.h"

#include <QWidget>

#include <functional>

class QGroupBox;
class QLabel;
class QTableWidget;

namespace zelm::ui {

class ChecksPageWidget : public QWidget {
    Q_OBJECT
public:
    explicit ChecksPageWidget(QWidget* parent = nullptr);

    ListControlWidget* settingsList() const { return CVLChecks_; }
    QTableWidget* notchTable() const { return tblNotches_; }
    QTableWidget* bearingTable() const { return tblBearings_; }
    QLabel* summary() const { return lblSummary_; }

    // Performs an edit through the driver; set by the window.
    std::function<void(const std::function<void(DesignerDriver&)>&)> act;

    // Shows the page's state.
    void refresh(const ChecksPage& page, const LocalisedTexts& texts);

private:
    ListControlWidget* CVLChecks_ = nullptr;
    QGroupBox* frameSettings_ = nullptr;
    QGroupBox* frameResults_ = nullptr;
    QTableWidget* tblNotches_ = nullptr;
    QTableWidget* tblBearings_ = nullptr;
    QLabel* lblSummary_ = nullptr;
};

} // namespace zelm::ui
