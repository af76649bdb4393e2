// The material dialog on screen: the material list, the three value boxes with their units, OK
// and Help, shown from the state of frmShaftMaterial; every user event goes to the driver.
#pragma once

#include "designer/DesignerActions.h"

#include <QDialog>

#include <array>
#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zelm {
class frmShaft;
class frmShaftMaterial;
} // namespace zelm

namespace zelm::ui {

class MaterialWindow : public QDialog {
    Q_OBJECT
public:
    MaterialWindow(frmShaft& window, frmShaftMaterial& dialog, QWidget* parent);

    // Performs one user action, then shows the dialog's new state or ends the dialog.
    void act(const std::function<void(DesignerActions&)>& action);
    void refresh();
    bool showing() const;

    QComboBox* materialList() const { return cmbSelectMaterial_; }
    QLabel* materialDetails() const { return lblMaterialDetails_; }
    QLineEdit* valueBox(MaterialValueBox box) const { return boxes_[static_cast<size_t>(box)]; }
    QPushButton* okButton() const { return btnOK_; }
    QPushButton* helpButton() const { return btnHelp_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    frmShaft& window_;
    frmShaftMaterial& dialog_;
    bool refreshing_ = false;
    QGroupBox* frameMaterial_ = nullptr;
    QComboBox* cmbSelectMaterial_ = nullptr;
    std::array<QLineEdit*, 3> boxes_{};
    std::array<QLabel*, 3> labels_{};
    std::array<QLabel*, 3> units_{};
    QLabel* lblMaterialDetails_ = nullptr; // designation and strengths of the entry chosen
    QPushButton* btnOK_ = nullptr;
    QPushButton* btnHelp_ = nullptr;
};

} // namespace zelm::ui
