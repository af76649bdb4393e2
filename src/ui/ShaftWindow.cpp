// The designer window's widgets, their layout, and the way back from each widget to the driver.
#include "ui/ShaftWindow.h"

#include "designer/DesignFiles.h"
#include "designer/DesignerCalculation.h"
#include "designer/DesignerDriver.h"
#include "designer/frmShaft.h"
#include "report/ShaftReport.h"
#include "sketch/PictureRecorder.h"
#include "ui/ChecksPageWidget.h"
#include "ui/DesktopSeams.h"
#include "ui/Fonts.h"
#include "ui/ReportPdf.h"
#include "ui/SectionTypeImage.h"

#include <QAction>
#include <QActionGroup>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QTabBar>
#include <QVBoxLayout>

#include <cmath>
#include <iostream>

namespace zelm::ui {

namespace {

// The window's size at 96 dpi: 11475 × 8100 twips.
constexpr double kWindowWidthTwips = 11475;
constexpr double kWindowHeightTwips = 8100;

QString qtText(const std::string& text) {
    return QString::fromStdString(text);
}

void showButton(QPushButton* widget, const CommandButton& button, const std::string& caption) {
    widget->setText(qtText(caption));
    widget->setEnabled(button.enabled);
    widget->setVisible(button.visible);
}

void showOption(QRadioButton* widget, bool value, bool enabled) {
    const QSignalBlocker blocker(widget);
    widget->setChecked(value);
    widget->setEnabled(enabled);
}

// The letters the mnemonics of marked captions take, upper case.
std::string mnemonicLetters(const std::vector<std::string>& marked) {
    std::string letters;
    for (const std::string& caption : marked) {
        for (size_t at = caption.find('&'); at != std::string::npos && at + 1 < caption.size();
             at = caption.find('&', at + 2)) {
            if (caption[at + 1] != '&') {
                letters += static_cast<char>(std::toupper(static_cast<unsigned char>(caption[at + 1])));
            }
        }
    }
    return letters;
}

// A text with its mnemonic marks taken out, for a dialog's title.
QString withoutMnemonic(const std::string& text) {
    return qtText(text).remove(QLatin1Char('&'));
}

Qt::CursorShape cursorShape(bool hourglass, bool sizing) {
    return hourglass ? Qt::WaitCursor : sizing ? Qt::SizeHorCursor : Qt::ArrowCursor;
}

// A radio button of a group that the window's state checks, never Qt's exclusivity.
QRadioButton* makeOption(const QString& name, QWidget* parent) {
    auto* option = new QRadioButton(parent);
    option->setObjectName(name);
    option->setAutoExclusive(false);
    return option;
}

QLineEdit* makeReadout(const char* name, QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

} // namespace

ShaftWindow::ShaftWindow(QWidget* parent) : QDialog(parent) {
    setObjectName("frmShaft");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    // Modal to the windows below it only: the help window beside it takes input while it is open.
    setWindowModality(Qt::WindowModal);

    tabStrip_ = new QTabBar(this);
    tabStrip_->setObjectName("TabStrip");
    tabStrip_->addTab(QString());
    tabStrip_->addTab(QString());
    tabStrip_->addTab(QString());
    tabStrip_->setExpanding(false);
    connect(tabStrip_, &QTabBar::currentChanged, this, [this](int index) {
        if (!refreshing_) {
            act([index](DesignerActions& user) { user.chooseTab(static_cast<int16_t>(index + 1)); });
        }
    });

    picDesignParameter_ = buildDesignPage();
    picCalculatedResults_ = buildResultsPage();
    picChecks_ = new ChecksPageWidget(this);
    picChecks_->act = [this](const std::function<void(DesignerDriver&)>& edit) {
        act([&](DesignerActions& user) { edit(dynamic_cast<DesignerDriver&>(user)); });
    };

    lblStatus_ = new QLabel(this);
    lblStatus_->setObjectName("lblStatus");
    lblStatus_->setWordWrap(true);
    lblStatus_->setTextFormat(Qt::PlainText);
    auto* commands = new QHBoxLayout;
    commands->addWidget(lblStatus_, 1);
    commands->addWidget(makeButton("btnCalculate", DesignerButton::Calculate));
    commands->addWidget(makeButton("btnCreate", DesignerButton::Create));
    commands->addWidget(makeButton("btnCancel", DesignerButton::Cancel));
    commands->addWidget(makeButton("btnHelp", DesignerButton::Help));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    buildMenus();
    layout->setMenuBar(menuBar_);
    layout->addWidget(tabStrip_);
    layout->addWidget(picDesignParameter_, 1);
    layout->addWidget(picCalculatedResults_, 1);
    layout->addWidget(picChecks_, 1);
    layout->addLayout(commands);
    picCalculatedResults_->hide();
    picChecks_->hide();

    const auto addShortcut = [this](const QKeySequence& keys, void (*action)(DesignerActions&)) {
        auto* shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, this, [this, action] { act(action); });
    };
    addShortcut(QKeySequence(Qt::Key_F1), [](DesignerActions& user) { user.click(DesignerButton::Help); });
    addShortcut(QKeySequence(Qt::Key_F5),
                [](DesignerActions& user) { user.click(DesignerButton::Calculate); });
    addShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z), [](DesignerActions& user) { user.undo(); });
    addShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), [](DesignerActions& user) { user.redo(); });
    addShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y), [](DesignerActions& user) { user.redo(); });

    // The specified size at 96 dpi, scaled to the screen's resolution.
    const double scale = logicalDpiX() / 96.0;
    resize(static_cast<int>(std::lround(kWindowWidthTwips / kTwipsPerPixel * scale)),
           static_cast<int>(std::lround(kWindowHeightTwips / kTwipsPerPixel * scale)));
}

ShaftWindow::~ShaftWindow() = default;

QCheckBox* ShaftWindow::makeViewOption(const char* name, ViewOption option, QWidget* parent) {
    auto* box = new QCheckBox(parent);
    box->setObjectName(name);
    viewOptions_[static_cast<size_t>(option)] = box;
    connect(box, &QCheckBox::clicked, this, [this, option](bool checked) {
        act([&](DesignerActions& user) { user.setViewOption(option, checked); });
    });
    return box;
}

QPushButton* ShaftWindow::makeButton(const char* name, DesignerButton which) {
    auto* widget = new QPushButton(this);
    widget->setObjectName(name);
    // Enter belongs to the list cells, never to a default button.
    widget->setAutoDefault(false);
    buttons_[static_cast<size_t>(which)] = widget;
    connect(widget, &QPushButton::clicked, this,
            [this, which] { act([which](DesignerActions& user) { user.click(which); }); });
    return widget;
}

QWidget* ShaftWindow::buildDesignPage() {
    auto* page = new QWidget(this);
    page->setObjectName("picDesignParameter");

    picShaft_ = new PictureWidget("picShaft", kPicShaftWidthTwips, kPicShaftHeightTwips, page);
    picShaft_->mouseDown = [this](double x) { act([x](DesignerActions& user) { user.sketchClick(x); }); };
    imageSectionType_ = new SectionTypeImage(page);

    // Sections.
    frameShaftParameters_ = new QGroupBox(page);
    frameShaftParameters_->setObjectName("frameShaftParameters");
    lblSection_ = new QLabel(frameShaftParameters_);
    lblSection_->setObjectName("lblSection");
    cboSection_ = new QComboBox(frameShaftParameters_);
    cboSection_->setObjectName("cboSection");
    cboSection_->setMinimumContentsLength(3);
    connect(cboSection_, &QComboBox::activated, this, [this](int index) {
        act([index](DesignerActions& user) { user.chooseSection(static_cast<int16_t>(index)); });
    });
    auto* selector = new QHBoxLayout;
    selector->addWidget(lblSection_);
    selector->addWidget(cboSection_);
    selector->addStretch(1);
    for (int side = 0; side < 2; ++side) {
        optFeatureSide_[side] = makeOption(QString("optFeatureSide_%1").arg(side), frameShaftParameters_);
        selector->addWidget(optFeatureSide_[side]);
        connect(optFeatureSide_[side], &QRadioButton::clicked, this, [this, side] {
            act([side](DesignerActions& user) { user.chooseFeatureSide(static_cast<int16_t>(side)); });
        });
    }
    auto* sectionButtons = new QHBoxLayout;
    sectionButtons->addWidget(makeButton("btnAddBefore", DesignerButton::AddBefore));
    sectionButtons->addWidget(makeButton("btnDelete", DesignerButton::Delete));
    sectionButtons->addWidget(makeButton("btnAddAfter", DesignerButton::AddAfter));
    CVLShaftParameters_ = new ListControlWidget("CVLShaftParameters", frameShaftParameters_);
    auto* sections = new QVBoxLayout(frameShaftParameters_);
    sections->addLayout(selector);
    sections->addLayout(sectionButtons);
    sections->addWidget(CVLShaftParameters_, 1);

    // Supports.
    frameSupportParameter_ = new QGroupBox(page);
    frameSupportParameter_->setObjectName("frameSupportParameter");
    CVLSupports_ = new ListControlWidget("CVLSupports", frameSupportParameter_);
    btnAddSupport_ = new QPushButton(frameSupportParameter_);
    btnAddSupport_->setObjectName("btnAddSupport");
    btnRemoveSupport_ = new QPushButton(frameSupportParameter_);
    btnRemoveSupport_->setObjectName("btnRemoveSupport");
    for (QPushButton* unused : {btnAddSupport_, btnRemoveSupport_}) {
        unused->setAutoDefault(false);
        unused->hide();
    }
    auto* supports = new QVBoxLayout(frameSupportParameter_);
    supports->addWidget(btnAddSupport_);
    supports->addWidget(btnRemoveSupport_);
    supports->addWidget(CVLSupports_, 1);

    // Loads.
    frameLoadParameters_ = new QGroupBox(page);
    frameLoadParameters_->setObjectName("frameLoadParameters");
    CVLLoads_ = new ListControlWidget("CVLLoads", frameLoadParameters_);
    auto* loadButtons = new QHBoxLayout;
    loadButtons->addWidget(makeButton("btnAddLoad", DesignerButton::AddLoad));
    loadButtons->addWidget(makeButton("btnRemoveLoad", DesignerButton::RemoveLoad));
    auto* loads = new QVBoxLayout(frameLoadParameters_);
    loads->addLayout(loadButtons);
    loads->addWidget(CVLLoads_, 1);

    for (auto [list, which] :
         {std::pair{CVLShaftParameters_, DesignerList::Sections},
          std::pair{CVLSupports_, DesignerList::Supports}, std::pair{CVLLoads_, DesignerList::Loads}}) {
        list->commitText = [this, which](RowHandle row, const std::string& text) {
            act([&](DesignerActions& user) { user.typeInCell(which, row, text); });
        };
        list->commitChoice = [this, which](RowHandle row, int16_t entry) {
            act([&](DesignerActions& user) { user.chooseInCell(which, row, entry); });
        };
        list->commitCheck = [this, which](RowHandle row, bool checked) {
            act([&](DesignerActions& user) { user.tickCell(which, row, checked); });
        };
    }

    auto* side = new QVBoxLayout;
    side->addWidget(imageSectionType_, 1);
    side->addWidget(makeViewOption("chkSketchDimensions", ViewOption::SketchDimensions, page));
    side->addWidget(makeButton("btnSetMaterial", DesignerButton::SetMaterial));

    auto* layout = new QGridLayout(page);
    layout->setContentsMargins(0, 4, 0, 0);
    layout->addWidget(picShaft_, 0, 0, 1, 2);
    layout->addLayout(side, 0, 2);
    layout->addWidget(frameShaftParameters_, 1, 0);
    layout->addWidget(frameSupportParameter_, 1, 1);
    layout->addWidget(frameLoadParameters_, 1, 2);
    layout->setRowStretch(0, 2);
    layout->setRowStretch(1, 3);
    for (int column = 0; column < 3; ++column) {
        layout->setColumnStretch(column, 1);
    }
    return page;
}

QWidget* ShaftWindow::buildResultsPage() {
    auto* page = new QWidget(this);
    page->setObjectName("picCalculatedResults");
    pictCalRes_ = new PictureWidget("pictCalRes", kPictCalResWidthTwips, kPictCalResHeightTwips, page);
    pictCalRes_->mouseDown = [this](double x) {
        act([x](DesignerActions& user) { user.pictureMouseDown(x); });
    };
    pictCalRes_->mouseMove = [this](double x) {
        act([x](DesignerActions& user) { user.pictureMouseMove(x); });
    };
    pictCalRes_->mouseUp = [this](double x) { act([x](DesignerActions& user) { user.pictureMouseUp(x); }); };

    frameGraphOptions_ = new QGroupBox(page);
    frameGraphOptions_->setObjectName("frameGraphOptions");
    auto* options = new QGridLayout(frameGraphOptions_);
    for (int kind = 0; kind < 8; ++kind) {
        optGraph_[kind] = makeOption(QString("optGraph_%1").arg(kind), frameGraphOptions_);
        options->addWidget(optGraph_[kind], kind % 4, kind / 4);
        connect(optGraph_[kind], &QRadioButton::clicked, this, [this, kind] {
            act([kind](DesignerActions& user) { user.chooseGraphKind(static_cast<int16_t>(kind)); });
        });
    }
    options->addWidget(makeViewOption("chkGraphAxes", ViewOption::GraphAxes, frameGraphOptions_), 4, 0);
    options->addWidget(makeViewOption("chkPlanesAlike", ViewOption::PlanesAlike, frameGraphOptions_), 4, 1, 1,
                       2);
    lblPlane_ = new QLabel(frameGraphOptions_);
    lblPlane_->setObjectName("lblPlane");
    options->addWidget(lblPlane_, 0, 2);
    for (int plane = 0; plane < 3; ++plane) {
        optPlane_[plane] = makeOption(QString("optPlane_%1").arg(plane), frameGraphOptions_);
        options->addWidget(optPlane_[plane], plane + 1, 2);
        connect(optPlane_[plane], &QRadioButton::clicked, this, [this, plane] {
            act([plane](DesignerActions& user) { user.chooseGraphPlane(static_cast<int16_t>(plane)); });
        });
    }

    auto* readouts = new QGridLayout;
    lblXCoordinate_ = new QLabel(page);
    lblXCoordinate_->setObjectName("lblXCoordinate");
    lblValue_ = new QLabel(page);
    lblValue_->setObjectName("lblValue");
    txtXCoordinate_ = makeReadout("txtXCoordinate", page);
    // Position x takes a typed position, committed with Enter.
    txtXCoordinate_->setReadOnly(false);
    txtXCoordinate_->setFocusPolicy(Qt::StrongFocus);
    connect(txtXCoordinate_, &QLineEdit::returnPressed, this, [this] {
        const std::string typed = txtXCoordinate_->text().toStdString();
        txtXCoordinate_->setModified(false);
        act([&typed](DesignerActions& user) { user.typeCursorPosition(typed); });
    });
    txtValue_ = makeReadout("txtValue", page);
    lblUnit_ = new QLabel(page);
    lblUnit_->setObjectName("lblUnit_0");
    readouts->addWidget(lblXCoordinate_, 0, 0);
    readouts->addWidget(txtXCoordinate_, 0, 1);
    readouts->addWidget(lblValue_, 1, 0);
    readouts->addWidget(txtValue_, 1, 1);
    readouts->addWidget(lblUnit_, 1, 2);
    readouts->setRowStretch(2, 1);

    frameResultsXY_ = new QGroupBox(page);
    frameResultsXY_->setObjectName("frameResultsXYPlane");
    CVLResultsXYPlane_ = new ListControlWidget("CVLResultsXYPlane", frameResultsXY_);
    (new QVBoxLayout(frameResultsXY_))->addWidget(CVLResultsXYPlane_);
    frameResultsXZ_ = new QGroupBox(page);
    frameResultsXZ_->setObjectName("frameResultsXZPlane");
    CVLResultsXZPlane_ = new ListControlWidget("CVLResultsXZPlane", frameResultsXZ_);
    (new QVBoxLayout(frameResultsXZ_))->addWidget(CVLResultsXZPlane_);

    btnReport_ = new QPushButton(page);
    btnReport_->setObjectName("btnReport");
    btnReport_->setAutoDefault(false);
    connect(btnReport_, &QPushButton::clicked, this, [this] { saveReport(); });

    auto* below = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(frameGraphOptions_);
    left->addLayout(readouts, 1);
    left->addWidget(btnReport_, 0, Qt::AlignLeft);
    below->addLayout(left, 3);
    below->addWidget(frameResultsXY_, 2);
    below->addWidget(frameResultsXZ_, 2);

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 4, 0, 0);
    layout->addWidget(pictCalRes_, 2);
    layout->addLayout(below, 3);
    return page;
}

DesignerSurface ShaftWindow::surface() {
    return {CVLShaftParameters_->control(), CVLSupports_->control(),
            CVLLoads_->control(),           CVLResultsXYPlane_->control(),
            CVLResultsXZPlane_->control(),  picShaft_->picture(),
            pictCalRes_->picture(),         picChecks_->settingsList()->control()};
}

QPushButton* ShaftWindow::button(DesignerButton which) const {
    return buttons_[static_cast<size_t>(which)];
}

ListControlWidget* ShaftWindow::list(DesignerList which) const {
    switch (which) {
    case DesignerList::Sections:
        return CVLShaftParameters_;
    case DesignerList::Supports:
        return CVLSupports_;
    case DesignerList::Loads:
        break;
    }
    return CVLLoads_;
}

void ShaftWindow::bind(frmShaft* window) {
    window_ = window;
    if (window_ != nullptr) {
        applyFonts();
        refresh();
    }
}

bool ShaftWindow::showing() const {
    return window_ != nullptr && window_->loaded() && window_->visible();
}

void ShaftWindow::applyFonts() {
    applyFontSettings(*this, window_->context().texts, window_->context().locale.decimalSeparator());
}

void ShaftWindow::saveReport() {
    act([this](DesignerActions&) {
        DesignerDriver(*window_).report({[this] { return askReportFileName(); }, reportPdf});
    });
}

std::string ShaftWindow::askReportFileName() {
    if (reportAnswer_) {
        std::string answer = std::move(*reportAnswer_);
        reportAnswer_.reset();
        return answer;
    }
    return askSaveFile(this, qtText(window_->text(kReportSaveTitleTextId)),
                       qtText(window_->text(kReportTitleTextId)) + ".html",
                       {{qtText(window_->text(kReportHtmlFilterTextId)), "html"},
                        {qtText(window_->text(kReportPdfFilterTextId)), "pdf"}});
}

void ShaftWindow::buildMenus() {
    menuBar_ = new QMenuBar(this);
    menuBar_->setObjectName("menuBar");
    fileMenu_ = menuBar_->addMenu(QString());
    fileMenu_->setObjectName("mnuFile");
    openAction_ = fileMenu_->addAction(QString(), this, [this] { openDesign(); });
    openAction_->setObjectName("mnuOpenDesign");
    openAction_->setShortcut(QKeySequence::Open);
    saveAction_ = fileMenu_->addAction(QString(), this, [this] { saveDesign(false); });
    saveAction_->setObjectName("mnuSaveDesign");
    saveAction_->setShortcut(QKeySequence::Save);
    saveAsAction_ = fileMenu_->addAction(QString(), this, [this] { saveDesign(true); });
    saveAsAction_->setObjectName("mnuSaveDesignAs");
    saveAsAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    fileMenu_->addSeparator();
    recentMenu_ = fileMenu_->addMenu(QString());
    recentMenu_->setObjectName("mnuRecentDesigns");
    connect(recentMenu_, &QMenu::aboutToShow, this, [this] { fillRecentMenu(); });

    calculationMenu_ = menuBar_->addMenu(QString());
    calculationMenu_->setObjectName("mnuCalculation");
    auto* methods = new QActionGroup(this);
    for (const bool exact : {false, true}) {
        const ElasticLineMethod method = exact ? ElasticLineMethod::Exact : ElasticLineMethod::Millimetre;
        QAction* action = calculationMenu_->addAction(QString(), this, [this, method] {
            act([&](DesignerActions&) { DesignerDriver(*window_).chooseMethod(method); });
        });
        action->setObjectName(exact ? "mnuExactMethod" : "mnuMillimetreMethod");
        action->setCheckable(true);
        methods->addAction(action);
        (exact ? exactAction_ : millimetreAction_) = action;
    }
}

void ShaftWindow::refreshMenus() {
    const frmShaft& window = *window_;
    fileMenu_->setTitle(qtText(window.text(kFileMenuTextId)));
    openAction_->setText(qtText(window.text(kOpenDesignTextId)));
    saveAction_->setText(qtText(window.text(kSaveDesignTextId)));
    saveAsAction_->setText(qtText(window.text(kSaveDesignAsTextId)));
    recentMenu_->setTitle(qtText(window.text(kRecentDesignsTextId)));
    calculationMenu_->setTitle(qtText(window.text(kCalculationMenuTextId)));
    millimetreAction_->setText(qtText(window.text(kMillimetreMethodTextId)));
    exactAction_->setText(qtText(window.text(kExactMethodTextId)));
    const bool exact = window.elasticLineMethod() == ElasticLineMethod::Exact;
    exactAction_->setChecked(exact);
    millimetreAction_->setChecked(!exact);
}

void ShaftWindow::fillRecentMenu() {
    recentMenu_->clear();
    if (window_ == nullptr) {
        return;
    }
    const std::vector<std::string> files = window_->recentDesignFiles();
    for (size_t at = 0; at < files.size(); ++at) {
        const std::string file = files[at];
        // "&1 name": the number is the entry's mnemonic; an "&" in the name is shown as it is.
        QString shown = qtText(file);
        shown.replace(QLatin1Char('&'), QLatin1String("&&"));
        QAction* action = recentMenu_->addAction(QString("&%1 %2").arg(at + 1).arg(shown), this,
                                                 [this, file] { openDesign(file); });
        action->setData(qtText(file));
    }
    recentMenu_->setEnabled(!files.empty());
}

void ShaftWindow::openDesign(const std::optional<std::string>& recentFile) {
    if (!showing()) {
        return;
    }
    const std::string file = recentFile ? *recentFile : askDesignFileName(false);
    act([&](DesignerActions&) { DesignerDriver(*window_).openDesign(file); });
}

void ShaftWindow::saveDesign(bool askName) {
    if (!showing()) {
        return;
    }
    const std::string file =
        askName || window_->designFile().empty() ? askDesignFileName(true) : window_->designFile();
    act([&](DesignerActions&) { DesignerDriver(*window_).saveDesign(file); });
}

std::string ShaftWindow::askDesignFileName(bool save) {
    if (designAnswer_) {
        std::string answer = std::move(*designAnswer_);
        designAnswer_.reset();
        return answer;
    }
    const QString filter = qtText(window_->text(kDesignFileFilterTextId));
    if (save) {
        const std::string proposed = window_->designFile().empty() ? "shaft.txt" : window_->designFile();
        return askSaveFile(this, withoutMnemonic(window_->text(kSaveDesignAsTextId)), qtText(proposed),
                           {{filter, "txt"}});
    }
    return askOpenFile(this, withoutMnemonic(window_->text(kOpenDesignTextId)), qtText(window_->designFile()),
                       {filter, QStringLiteral("* (*)")});
}

void ShaftWindow::refreshTooltips() {
    const frmShaft& window = *window_;
    const auto tip = [&](DesignerTip which) { return qtText(window.text(tooltipTextId(which))); };
    button(DesignerButton::Calculate)->setToolTip(tip(DesignerTip::Calculate));
    button(DesignerButton::Create)->setToolTip(tip(DesignerTip::Create));
    button(DesignerButton::Cancel)->setToolTip(tip(DesignerTip::Cancel));
    button(DesignerButton::Help)->setToolTip(tip(DesignerTip::Help));
    button(DesignerButton::SetMaterial)->setToolTip(tip(DesignerTip::Material));
    button(DesignerButton::AddBefore)->setToolTip(tip(DesignerTip::InsertSection));
    button(DesignerButton::AddAfter)->setToolTip(tip(DesignerTip::InsertSection));
    button(DesignerButton::Delete)->setToolTip(tip(DesignerTip::DeleteSection));
    button(DesignerButton::AddLoad)->setToolTip(tip(DesignerTip::AddLoad));
    button(DesignerButton::RemoveLoad)->setToolTip(tip(DesignerTip::RemoveLoad));
    btnReport_->setToolTip(tip(DesignerTip::Report));
    cboSection_->setToolTip(tip(DesignerTip::SectionSelector));
    lblSection_->setToolTip(tip(DesignerTip::SectionSelector));
    for (QRadioButton* side : optFeatureSide_) {
        side->setToolTip(tip(DesignerTip::FeatureSide));
    }
    for (ListControlWidget* list : {CVLShaftParameters_, CVLSupports_, CVLLoads_}) {
        list->setToolTip(tip(DesignerTip::DesignLists));
    }
    for (ListControlWidget* list : {CVLResultsXYPlane_, CVLResultsXZPlane_}) {
        list->setToolTip(tip(DesignerTip::ResultLists));
    }
    picShaft_->setToolTip(tip(DesignerTip::Sketch));
    pictCalRes_->setToolTip(tip(DesignerTip::Graph));
    for (QRadioButton* kind : optGraph_) {
        kind->setToolTip(tip(DesignerTip::GraphKind));
    }
    for (QRadioButton* plane : optPlane_) {
        plane->setToolTip(tip(DesignerTip::GraphPlane));
    }
    for (QWidget* readout :
         std::initializer_list<QWidget*>{txtXCoordinate_, txtValue_, lblXCoordinate_, lblValue_}) {
        readout->setToolTip(tip(DesignerTip::Readouts));
    }
    tabStrip_->setToolTip(tip(DesignerTip::Pages));
    for (size_t option = 0; option < viewOptions_.size(); ++option) {
        viewOptions_[option]->setToolTip(
            qtText(window.text(static_cast<int16_t>(kFirstViewOptionTooltipTextId + option))));
    }
}

void ShaftWindow::act(const std::function<void(DesignerActions&)>& action) {
    if (window_ == nullptr || refreshing_) {
        return;
    }
    try {
        DesignerDriver driver(*window_);
        action(driver);
    } catch (const std::exception& error) {
        // The handlers trap their own failures; what escapes is the view's fault, not the user's.
        std::cerr << "zelm-shaft-designer: " << error.what() << '\n';
    }
    if (showing()) {
        refresh();
    } else if (finished) {
        finished();
    }
}

void ShaftWindow::refresh() {
    if (window_ == nullptr) {
        return;
    }
    const frmShaft& window = *window_;
    refreshing_ = true;
    setWindowTitle(qtText(window.caption));
    // Every caption reached at once gets a mnemonic of its own: the menus', then those of both
    // pages, then each page's.
    const std::vector<std::string> common =
        withMnemonics({window.tabCaptions[0], window.tabCaptions[1], window.btnCalculate.caption,
                       window.btnCreate.caption, window.btnCancel.caption, window.btnHelp.caption},
                      mnemonicLetters({window.text(kFileMenuTextId), window.text(kCalculationMenuTextId)}));
    const std::string taken =
        mnemonicLetters({window.text(kFileMenuTextId), window.text(kCalculationMenuTextId)}) +
        mnemonicLetters(common);
    const std::vector<std::string> design =
        withMnemonics({window.btnAddBefore.caption, window.btnDelete.caption, window.btnAddAfter.caption,
                       window.btnAddLoad.caption, window.btnRemoveLoad.caption, window.btnSetMaterial.caption,
                       window.optFeatureSide[0].caption, window.optFeatureSide[1].caption},
                      taken);
    for (int tab = 0; tab < 2; ++tab) {
        tabStrip_->setTabText(tab, qtText(common[static_cast<size_t>(tab)]));
    }
    tabStrip_->setTabText(2, qtText(window.text(kChecksTabTextId)));
    {
        const QSignalBlocker blocker(tabStrip_);
        tabStrip_->setCurrentIndex(window.selectedTab() - 1);
    }
    picDesignParameter_->setVisible(window.picDesignParameterVisible);
    picCalculatedResults_->setVisible(window.picCalculatedResultsVisible);
    picChecks_->setVisible(window.picChecksVisible);

    showButton(button(DesignerButton::AddBefore), window.btnAddBefore, design[0]);
    showButton(button(DesignerButton::Delete), window.btnDelete, design[1]);
    showButton(button(DesignerButton::AddAfter), window.btnAddAfter, design[2]);
    showButton(button(DesignerButton::AddLoad), window.btnAddLoad, design[3]);
    showButton(button(DesignerButton::RemoveLoad), window.btnRemoveLoad, design[4]);
    showButton(button(DesignerButton::SetMaterial), window.btnSetMaterial, design[5]);
    showButton(button(DesignerButton::Calculate), window.btnCalculate, common[2]);
    showButton(button(DesignerButton::Create), window.btnCreate, common[3]);
    showButton(button(DesignerButton::Cancel), window.btnCancel, common[4]);
    showButton(button(DesignerButton::Help), window.btnHelp, common[5]);
    btnAddSupport_->setText(qtText(window.btnAddSupport.caption));
    btnRemoveSupport_->setText(qtText(window.btnRemoveSupport.caption));

    frameShaftParameters_->setTitle(qtText(window.frameShaftParameters));
    frameSupportParameter_->setTitle(qtText(window.frameSupportParameter));
    frameLoadParameters_->setTitle(qtText(window.frameLoadParameters));
    lblSection_->setText(qtText(window.lblSection));
    {
        const QSignalBlocker blocker(cboSection_);
        QStringList items;
        for (const std::string& item : window.cboSection.items) {
            items << qtText(item);
        }
        QStringList shown;
        for (int i = 0; i < cboSection_->count(); ++i) {
            shown << cboSection_->itemText(i);
        }
        if (items != shown) {
            cboSection_->clear();
            cboSection_->addItems(items);
        }
        cboSection_->setCurrentIndex(window.cboSection.listIndex);
        cboSection_->setEnabled(window.cboSection.enabled);
    }
    for (size_t side = 0; side < 2; ++side) {
        optFeatureSide_[side]->setText(qtText(design[6 + side]));
        showOption(optFeatureSide_[side], window.optFeatureSide[side].value,
                   window.optFeatureSide[side].enabled);
    }
    imageSectionType_->show(window.imageSectionType);
    lblStatus_->setText(qtText(window.statusText));
    refreshResults(taken);
    picChecks_->refresh(window_->checks(), window_->context().texts.texts);
    refreshMenus();
    refreshTooltips();
    setCursor(cursorShape(window.mousePointer == MousePointer::Hourglass,
                          window.mousePointer == MousePointer::SizeWestEast));
    refreshing_ = false;
}

void ShaftWindow::refreshResults(const std::string& taken) {
    const ResultView& view = window_->calculation().view;
    const LocalisedTexts& texts = window_->context().texts.texts;
    std::vector<std::string> captions{window_->btnReport.caption};
    for (size_t kind = 0; kind < optGraph_.size(); ++kind) {
        captions.push_back(texts.text(static_cast<int16_t>(73 + kind)));
    }
    for (size_t plane = 0; plane < optPlane_.size(); ++plane) {
        captions.push_back(texts.text(static_cast<int16_t>(81 + plane)));
    }
    const std::vector<std::string> marked = withMnemonics(captions, taken);
    showButton(btnReport_, window_->btnReport, marked[0]);
    frameGraphOptions_->setTitle(qtText(texts.text(72)));
    for (size_t kind = 0; kind < optGraph_.size(); ++kind) {
        optGraph_[kind]->setText(qtText(marked[1 + kind]));
        showOption(optGraph_[kind], view.optGraph[kind].value, view.optGraph[kind].enabled);
    }
    lblPlane_->setText(qtText(texts.text(84)));
    for (size_t plane = 0; plane < optPlane_.size(); ++plane) {
        optPlane_[plane]->setText(qtText(marked[1 + optGraph_.size() + plane]));
        showOption(optPlane_[plane], view.optPlane[plane].value, view.optPlane[plane].enabled);
    }
    lblXCoordinate_->setText(qtText(texts.text(85)));
    lblValue_->setText(qtText(texts.text(86)));
    frameResultsXY_->setTitle(qtText(texts.text(81)));
    frameResultsXZ_->setTitle(qtText(texts.text(82)));
    if (!txtXCoordinate_->isModified()) {
        // A position being typed stays until Enter.
        txtXCoordinate_->setText(qtText(view.txtXCoordinate));
    }
    const std::array<std::pair<int16_t, bool>, 3> viewOptions{
        {{kSketchDimensionsTextId, window_->calculation().annotationsShown},
         {kGraphAxesTextId, view.axesShown},
         {kPlanesAlikeTextId, view.planesAlike}}};
    for (size_t option = 0; option < viewOptions.size(); ++option) {
        const QSignalBlocker blocker(viewOptions_[option]);
        viewOptions_[option]->setText(qtText(texts.text(viewOptions[option].first)));
        viewOptions_[option]->setChecked(viewOptions[option].second);
    }
    txtValue_->setText(qtText(view.txtValue));
    lblUnit_->setText(qtText(view.lblUnit[0]));
    const bool hourglass = view.pictCalResMousePointer == GraphPointer::Hourglass;
    pictCalRes_->setCursor(cursorShape(hourglass, view.pictCalResMousePointer == GraphPointer::SizeWestEast));
}

void ShaftWindow::closeEvent(QCloseEvent* event) {
    // The close box: the window unloads; the modal loop ends through finished.
    if (showing()) {
        act([](DesignerActions& user) { user.closeWindow(); });
    }
    event->ignore();
    if (!showing()) {
        QDialog::hide();
    }
}

void ShaftWindow::reject() {
    // Escape acts as Cancel.
    act([](DesignerActions& user) { user.click(DesignerButton::Cancel); });
}

} // namespace zelm::ui
