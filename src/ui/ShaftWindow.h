// The designer window on screen: the widgets of both pages, named as the window's controls, shown
// from the state of frmShaft and forwarding every user event to the driver. Its lists and pictures
// are the designer's surface and live as long as the program.
#pragma once

#include "designer/DesignerActions.h"
#include "designer/DesignerSurface.h"
#include "ui/ListControlWidget.h"
#include "ui/PictureWidget.h"

#include <QDialog>

#include <array>
#include <functional>
#include <optional>
#include <string>

class QAction;
class QButtonGroup;
class QCheckBox;
class QMenu;
class QMenuBar;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabBar;

namespace zelm {
class frmShaft;
}

namespace zelm::ui {

class ChecksPageWidget;
class SectionTypeImage;

class ShaftWindow : public QDialog {
    Q_OBJECT
public:
    explicit ShaftWindow(QWidget* parent = nullptr);
    ~ShaftWindow() override;

    DesignerSurface surface();

    // Shows window's state from now on; nullptr: none.
    void bind(frmShaft* window);
    frmShaft* window() const { return window_; }
    // Whether the window shown is still loaded and visible.
    bool showing() const;

    // Performs one user action through the driver, then shows the window's new state; a window
    // closed or hidden by it ends the modal loop.
    void act(const std::function<void(DesignerActions&)>& action);
    // Shows the window's state.
    void refresh();

    // The widgets a performer of real input needs.
    QPushButton* button(DesignerButton button) const;
    ListControlWidget* list(DesignerList list) const;
    // The result list of the xy plane, or of the xz plane.
    ListControlWidget* resultList(bool xyPlane) const {
        return xyPlane ? CVLResultsXYPlane_ : CVLResultsXZPlane_;
    }
    QPushButton* reportButton() const { return btnReport_; }
    QTabBar* tabStrip() const { return tabStrip_; }
    QComboBox* sectionSelector() const { return cboSection_; }
    QRadioButton* featureSide(int index) const { return optFeatureSide_[static_cast<size_t>(index)]; }
    QRadioButton* graphKind(int index) const { return optGraph_[static_cast<size_t>(index)]; }
    QRadioButton* graphPlane(int index) const { return optPlane_[static_cast<size_t>(index)]; }
    PictureWidget* resultPicture() const { return pictCalRes_; }
    PictureWidget* sketchPicture() const { return picShaft_; }
    ChecksPageWidget* checksPage() const { return picChecks_; }
    QLineEdit* cursorPositionBox() const { return txtXCoordinate_; }
    QCheckBox* viewOption(ViewOption option) const { return viewOptions_[static_cast<size_t>(option)]; }

    // After an action: a window no longer shown ends the modal loop. Set by the modal display.
    std::function<void()> finished;

    // The answer of the report's save dialog at its next opening, for input a program performs:
    // the full file name, or empty text for a cancel. Without one the dialog asks the user.
    void answerReportDialog(std::optional<std::string> fileName) { reportAnswer_ = std::move(fileName); }
    // The same for the next open or save dialog of a design file.
    void answerDesignDialog(std::optional<std::string> fileName) { designAnswer_ = std::move(fileName); }

    // The File and Calculation menus' actions, for tests and programs that give real input.
    QAction* openAction() const { return openAction_; }
    QAction* saveAction() const { return saveAction_; }
    QAction* saveAsAction() const { return saveAsAction_; }
    QMenu* recentMenu() const { return recentMenu_; }
    QAction* methodAction(bool exact) const { return exact ? exactAction_ : millimetreAction_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    QWidget* buildDesignPage();
    QWidget* buildResultsPage();
    QPushButton* makeButton(const char* name, DesignerButton button);
    QCheckBox* makeViewOption(const char* name, ViewOption option, QWidget* parent);
    void refreshResults();
    // The results page; taken: the mnemonics of the captions shown with it.
    void refreshResults(const std::string& taken);
    // Report: the save dialog (HTML or PDF) and the PDF printer.
    void saveReport();
    std::string askReportFileName();
    void applyFonts();
    // The menu bar: open and save a design file, the recent files, the calculation method.
    void buildMenus();
    void refreshMenus();
    void fillRecentMenu();
    // Open (Ctrl+O), Save (Ctrl+S: to the file of the design, else as Save as) and Save as.
    void openDesign(const std::optional<std::string>& recentFile = std::nullopt);
    void saveDesign(bool askName);
    std::string askDesignFileName(bool save);
    // Tooltips and the mnemonics of the captions, from the window's texts.
    void refreshTooltips();

    frmShaft* window_ = nullptr;
    bool refreshing_ = false;
    std::optional<std::string> reportAnswer_;
    std::optional<std::string> designAnswer_;

    QMenuBar* menuBar_ = nullptr;
    QMenu* fileMenu_ = nullptr;
    QMenu* recentMenu_ = nullptr;
    QMenu* calculationMenu_ = nullptr;
    QAction* openAction_ = nullptr;
    QAction* saveAction_ = nullptr;
    QAction* saveAsAction_ = nullptr;
    QAction* millimetreAction_ = nullptr;
    QAction* exactAction_ = nullptr;

    QTabBar* tabStrip_ = nullptr;
    QWidget* picDesignParameter_ = nullptr;
    QWidget* picCalculatedResults_ = nullptr;
    ChecksPageWidget* picChecks_ = nullptr;
    PictureWidget* picShaft_ = nullptr;
    PictureWidget* pictCalRes_ = nullptr;
    SectionTypeImage* imageSectionType_ = nullptr;
    QGroupBox* frameShaftParameters_ = nullptr;
    QGroupBox* frameSupportParameter_ = nullptr;
    QGroupBox* frameLoadParameters_ = nullptr;
    QGroupBox* frameGraphOptions_ = nullptr;
    QGroupBox* frameResultsXY_ = nullptr;
    QGroupBox* frameResultsXZ_ = nullptr;
    QLabel* lblSection_ = nullptr;
    QLabel* lblPlane_ = nullptr;
    QLabel* lblXCoordinate_ = nullptr;
    QLabel* lblValue_ = nullptr;
    QLabel* lblUnit_ = nullptr;
    QLabel* lblStatus_ = nullptr; // why a typed value was not taken; result warnings
    QComboBox* cboSection_ = nullptr;
    std::array<QRadioButton*, 2> optFeatureSide_{};
    std::array<QRadioButton*, 8> optGraph_{};
    std::array<QRadioButton*, 3> optPlane_{};
    QLineEdit* txtXCoordinate_ = nullptr;
    QLineEdit* txtValue_ = nullptr;
    // The sketch's dimensions, the graph's axes, the planes on one scale.
    std::array<QCheckBox*, 3> viewOptions_{};
    std::array<QPushButton*, 10> buttons_{};
    QPushButton* btnReport_ = nullptr;
    QPushButton* btnAddSupport_ = nullptr;
    QPushButton* btnRemoveSupport_ = nullptr;
    ListControlWidget* CVLShaftParameters_ = nullptr;
    ListControlWidget* CVLSupports_ = nullptr;
    ListControlWidget* CVLLoads_ = nullptr;
    ListControlWidget* CVLResultsXYPlane_ = nullptr;
    ListControlWidget* CVLResultsXZPlane_ = nullptr;
};

} // namespace zelm::ui
