// The material dialog's widgets.
#include "ui/MaterialWindow.h"

#include "designer/DesignerDriver.h"
#include "designer/frmShaft.h"
#include "designer/frmShaftMaterial.h"
#include "ui/Fonts.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <iostream>

namespace zelm::ui {

namespace {

constexpr std::array<MaterialValueBox, 3> kBoxes{MaterialValueBox::ModulusOfElasticity,
                                                 MaterialValueBox::ModulusOfRigidity,
                                                 MaterialValueBox::SpecificMass};
constexpr std::array<const char*, 3> kBoxNames{"txtModElasShaft", "txtModRigidity", "txtSpMassShaft"};
constexpr std::array<const char*, 3> kLabelNames{"lblModulusofElasticity", "lblModulusofRigidity",
                                                 "lblSpecificMass"};
constexpr std::array<const char*, 3> kUnitNames{"lblUnitModofElas", "lblModRigidity", "lblUnitSpMass"};

QString qtText(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

MaterialWindow::MaterialWindow(frmShaft& window, frmShaftMaterial& dialog, QWidget* parent)
    : QDialog(parent), window_(window), dialog_(dialog) {
    setObjectName("frmShaftMaterial");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Blocks the designer below it, never the help window beside both.
    setWindowModality(Qt::WindowModal);
    frameMaterial_ = new QGroupBox(this);
    frameMaterial_->setObjectName("frameMaterial");
    cmbSelectMaterial_ = new QComboBox(frameMaterial_);
    cmbSelectMaterial_->setObjectName("cmbSelectMaterial");
    connect(cmbSelectMaterial_, &QComboBox::activated, this, [this](int index) {
        act([index](DesignerActions& user) { user.chooseMaterial(static_cast<int16_t>(index)); });
    });
    lblMaterialDetails_ = new QLabel(frameMaterial_);
    lblMaterialDetails_->setObjectName("lblMaterialDetails");
    lblMaterialDetails_->setTextFormat(Qt::PlainText);
    auto* grid = new QGridLayout(frameMaterial_);
    grid->addWidget(cmbSelectMaterial_, 0, 0, 1, 3);
    grid->addWidget(lblMaterialDetails_, static_cast<int>(kBoxes.size()) + 1, 0, 1, 3);
    for (size_t i = 0; i < kBoxes.size(); ++i) {
        labels_[i] = new QLabel(frameMaterial_);
        labels_[i]->setObjectName(kLabelNames[i]);
        boxes_[i] = new QLineEdit(frameMaterial_);
        boxes_[i]->setObjectName(kBoxNames[i]);
        boxes_[i]->installEventFilter(this);
        units_[i] = new QLabel(frameMaterial_);
        units_[i]->setObjectName(kUnitNames[i]);
        const MaterialValueBox box = kBoxes[i];
        connect(boxes_[i], &QLineEdit::textEdited, this, [this, box](const QString& text) {
            act([&](DesignerActions& user) { user.typeMaterialValue(box, text.toStdString()); });
        });
        const int row = static_cast<int>(i) + 1;
        grid->addWidget(labels_[i], row, 0);
        grid->addWidget(boxes_[i], row, 1);
        grid->addWidget(units_[i], row, 2);
    }
    btnOK_ = new QPushButton(this);
    btnOK_->setObjectName("btnOK");
    btnHelp_ = new QPushButton(this);
    btnHelp_->setObjectName("btnHelp");
    for (QPushButton* button : {btnOK_, btnHelp_}) {
        button->setAutoDefault(false);
    }
    connect(btnOK_, &QPushButton::clicked, this,
            [this] { act([](DesignerActions& user) { user.clickMaterialOk(); }); });
    connect(btnHelp_, &QPushButton::clicked, this,
            [this] { act([](DesignerActions& user) { user.clickMaterialHelp(); }); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK_);
    buttons->addWidget(btnHelp_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frameMaterial_);
    layout->addLayout(buttons);
    applyFontSettings(*this, window.context().texts, window.context().locale.decimalSeparator());
    refresh();
}

bool MaterialWindow::showing() const {
    return dialog_.loaded();
}

void MaterialWindow::act(const std::function<void(DesignerActions&)>& action) {
    if (refreshing_ || !showing()) {
        return;
    }
    try {
        DesignerDriver driver(window_);
        action(driver);
    } catch (const std::exception& error) {
        std::cerr << "zelm-shaft-designer: " << error.what() << '\n';
    }
    if (showing()) {
        refresh();
    } else {
        done(Accepted);
    }
}

void MaterialWindow::refresh() {
    refreshing_ = true;
    setWindowTitle(qtText(dialog_.caption));
    frameMaterial_->setTitle(qtText(dialog_.frameMaterial));
    {
        const QSignalBlocker blocker(cmbSelectMaterial_);
        if (cmbSelectMaterial_->count() != static_cast<int>(dialog_.cmbSelectMaterial.items.size())) {
            // Each entry names its class and, from the material file, its designation; the
            // strengths are in the entry's tooltip and below the list for the entry chosen.
            cmbSelectMaterial_->clear();
            const std::vector<MaterialDescription>& described = dialog_.materialDescriptions;
            for (size_t k = 0; k < dialog_.cmbSelectMaterial.items.size(); ++k) {
                const MaterialDescription about = k < described.size() ? described[k] : MaterialDescription{};
                const std::string& item = dialog_.cmbSelectMaterial.items[k];
                cmbSelectMaterial_->addItem(
                    qtText(about.designation.empty() ? item : item + " (" + about.designation + ")"));
                cmbSelectMaterial_->setItemData(static_cast<int>(k), qtText(about.strengths),
                                                Qt::ToolTipRole);
            }
        }
        cmbSelectMaterial_->setCurrentIndex(dialog_.cmbSelectMaterial.listIndex);
        cmbSelectMaterial_->setEnabled(dialog_.cmbSelectMaterial.enabled);
    }
    lblMaterialDetails_->setText(qtText(dialog_.lblMaterialDetails));
    lblMaterialDetails_->setVisible(!dialog_.lblMaterialDetails.empty());
    const std::array<const TextBox*, 3> texts{&dialog_.txtModElasShaft, &dialog_.txtModRigidity,
                                              &dialog_.txtSpMassShaft};
    const std::array<const std::string*, 3> labels{&dialog_.lblModulusofElasticity,
                                                   &dialog_.lblModulusofRigidity, &dialog_.lblSpecificMass};
    const std::array<const std::string*, 3> units{&dialog_.lblUnitModofElas, &dialog_.lblModRigidity,
                                                  &dialog_.lblUnitSpMass};
    for (size_t i = 0; i < boxes_.size(); ++i) {
        const QString text = qtText(texts[i]->text);
        if (boxes_[i]->text() != text) {
            boxes_[i]->setText(text);
        }
        boxes_[i]->setReadOnly(texts[i]->locked);
        boxes_[i]->setEnabled(texts[i]->enabled);
        QPalette palette = boxes_[i]->palette();
        palette.setColor(QPalette::Base, dialog_.valueBoxBackColour == BackColour::Window
                                             ? QWidget::palette().color(QPalette::Base)
                                             : QWidget::palette().color(QPalette::Window));
        boxes_[i]->setPalette(palette);
        labels_[i]->setText(qtText(*labels[i]));
        units_[i]->setText(qtText(*units[i]));
    }
    btnOK_->setText(qtText(dialog_.btnOK.caption));
    btnOK_->setEnabled(dialog_.btnOK.enabled);
    btnOK_->setVisible(dialog_.btnOK.visible);
    btnHelp_->setText(qtText(dialog_.btnHelp.caption));
    btnHelp_->setEnabled(dialog_.btnHelp.enabled);
    btnHelp_->setVisible(dialog_.btnHelp.visible);
    refreshing_ = false;
}

bool MaterialWindow::eventFilter(QObject* watched, QEvent* event) {
    // Leaving a box for another control; not the window losing the focus or a popup opening.
    if (event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        for (size_t i = 0; i < boxes_.size(); ++i) {
            if (watched == boxes_[i]) {
                const MaterialValueBox box = kBoxes[i];
                act([box](DesignerActions& user) { user.leaveMaterialValue(box); });
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void MaterialWindow::closeEvent(QCloseEvent* event) {
    act([](DesignerActions& user) { user.closeMaterialDialog(); });
    event->accept();
}

void MaterialWindow::reject() {
    // Escape closes the dialog as its close box does.
    close();
}

} // namespace zelm::ui
