// The designer window's life (Load, Activate, Unload), the page switch, Calculate, Cancel, Help,
// the section selector and the window procedures the editors share.
#include "designer/frmShaft.h"

#include "calc/mod2SupportsCalculation.h"
#include "designer/DesignerCalculation.h"
#include "designer/HostSession.h"
#include "designer/frmShaftMaterial.h"
#include "host/DesignText.h"
#include "model/ShaftLayout.h"
#include "results/LinearRange.h"
#include "support/Arithmetic.h"
#include "support/Guarded.h"
#include "support/Help.h"
#include "support/LocalisedTexts.h"
#include "support/PlainNumber.h"
#include "support/ZelmError.h"

#include <algorithm>
#include <filesystem>

namespace zelm {

frmShaft::frmShaft(DesignerContext& context)
    : context_(context), calculation_(std::make_unique<DesignerCalculation>(context)),
      method_(methodNamed(context.settings.readProductSetting(kMethodSetting))
                  .value_or(ElasticLineMethod::Millimetre)) {
    btnAddSupport.visible = false;
    btnRemoveSupport.visible = false;
    context_.surface.CVLShaftParameters.cellChanged = [this](RowHandle row) { sectionCellChanged(row); };
    context_.surface.CVLSupports.cellChanged = [this](RowHandle row) { CVLSupports_cellChanged(row); };
    context_.surface.CVLLoads.cellChanged = [this](RowHandle row) { CVLLoads_cellChanged(row); };
    checks_ = std::make_unique<ChecksPage>(context_.surface.CVLChecks, context_.texts.texts, context_.locale);
    context_.surface.CVLChecks.cellChanged = [this](RowHandle row) { checkSettingChanged(row); };
}

frmShaft::~frmShaft() {
    context_.surface.CVLShaftParameters.cellChanged = nullptr;
    context_.surface.CVLSupports.cellChanged = nullptr;
    context_.surface.CVLLoads.cellChanged = nullptr;
    context_.surface.CVLChecks.cellChanged = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Helpers

void frmShaft::trapped(const std::function<void()>& step) {
    guarded(ShowGeneralError{context_.messages}, step);
}

void frmShaft::skipped(const std::function<void()>& step) {
    guarded(SkipSilently{}, step);
}

void frmShaft::showMessage(int16_t id, MessageIcon icon) {
    context_.messages.showMessage(id, icon, kMessageTitleId);
}

const std::string& frmShaft::text(int16_t id) const {
    return context_.texts.texts.text(id);
}

int16_t frmShaft::shownSection() const {
    const auto number = parsePlainInteger(cboSection.text());
    if (!number) {
        throw ZelmError(ErrorKind::InvalidValue, "the section selector shows no section");
    }
    return toInt16(*number);
}

int16_t frmShaft::chosenNumber(ListControl& list, RowHandle row) const {
    const CellContent cell = list.getCell(row, 1);
    if (cell.choiceIndex < 0 || static_cast<size_t>(cell.choiceIndex) >= cell.choices.size()) {
        throw ZelmError(ErrorKind::IndexOutOfRange, "no entry chosen");
    }
    const auto number = parsePlainInteger(cell.choices[cell.choiceIndex]);
    if (!number) {
        throw ZelmError(ErrorKind::InvalidValue, "the chosen entry is not a number");
    }
    return toInt16(*number);
}

void frmShaft::startListFill(ListControl& list, int16_t header0, int16_t width0, int16_t header1,
                             int16_t width1) {
    list.clearList();
    columnHandles[0] = list.addColumn(0, text(header0), width0);
    columnHandles[1] = list.addColumn(1, text(header1), width1);
    list.endColumns();
}

void frmShaft::addValueRow(ListControl& list, int16_t labelId, const CellContent& cell) {
    list.setCell(list.addRow({text(labelId), labelId, {}}), columnHandles[1], cell);
}

int16_t frmShaft::lengthPrecision() {
    return context_.run.shaftModel().UOM(context_.host).LengthPrecision();
}

std::string frmShaft::lengthText(double metres) {
    return context_.host.formatUnit(UnitType::Length, metres, lengthPrecision());
}

std::string frmShaft::momentText(double newtonMetres) {
    return formatPlainDouble(newtonMetres, context_.locale.decimalSeparator()) + "  " + text(99);
}

std::optional<double> frmShaft::readLength(const std::string& typed) {
    return guardedValue(SkipSilently{}, std::optional<double>{}, [&] {
        return std::optional<double>{context_.host.parseUnit(UnitType::Length, typed)};
    });
}

void frmShaft::unloadWindow() {
    Form_Unload();
}

std::string frmShaft::designText() const {
    return guardedValue(SkipSilently{}, std::string(),
                        [&] { return buildParameterText(context_.run, context_.locale); });
}

bool frmShaft::designChanged() const {
    return loaded_ && designText() != openedDesign_;
}

bool frmShaft::mayDiscardDesign() {
    if (!designChanged() || context_.settings.readProductSetting(kAskBeforeDiscardingSetting) == "no") {
        return true;
    }
    return context_.messages.confirm(kDiscardQuestionTextId, kDiscardAnswerTextId, kKeepEditingAnswerTextId,
                                     kMessageTitleId);
}

// ---------------------------------------------------------------------------------------------
// Undo and redo

namespace {

// Edits kept for Undo; older ones are dropped.
constexpr size_t kUndoDepth = 200;

} // namespace

void frmShaft::recordEdit(const std::string& before) {
    if (!loaded_ || before.empty() || designText() == before) {
        return;
    }
    undoList_.push_back(before);
    if (undoList_.size() > kUndoDepth) {
        undoList_.erase(undoList_.begin());
    }
    redoList_.clear();
}

void frmShaft::undo() {
    if (!loaded_ || undoList_.empty()) {
        return;
    }
    redoList_.push_back(designText());
    const std::string design = std::move(undoList_.back());
    undoList_.pop_back();
    showDesign(design);
}

void frmShaft::redo() {
    if (!loaded_ || redoList_.empty()) {
        return;
    }
    undoList_.push_back(designText());
    const std::string design = std::move(redoList_.back());
    redoList_.pop_back();
    showDesign(design);
}

void frmShaft::showDesign(const std::string& design) {
    trapped([&] {
        ListControl& supports = context_.surface.CVLSupports;
        ListControl& loads = context_.surface.CVLLoads;
        const int16_t section = shownSection();
        const int16_t support = chosenNumber(supports, supports.firstRow());
        const int16_t load = chosenNumber(loads, loads.firstRow());
        const ParameterTextResult read = parseParameterText(design, context_.run);
        if (read.failed()) {
            throw ZelmError(ErrorKind::InvalidValue, read.message);
        }
        const ZELMShafts& model = context_.run.shaftModel();
        statusText.clear();
        selectTab(1);
        enableSectionButtons();
        enableLoadButtons();
        buildSelectorLists();
        selectedSupport = std::min(support, model.SupportCount());
        selectedLoad = std::min(load, model.LoadCount());
        fillSupportList(selectedSupport);
        fillLoadList(selectedLoad);
        fillSectionSelector(static_cast<int16_t>(std::min(section, model.Count()) - 1));
    });
}

void frmShaft::closeBox() {
    if (mayDiscardDesign()) {
        Form_Unload();
    }
}

// ---------------------------------------------------------------------------------------------
// Window life

void frmShaft::applyWindowTexts() {
    // Fonts are the Qt shell's (the module texts carry their name and size).
    if (!loadLocalisedTexts(context_.texts, kDefaultFontSize, context_.locale, context_.settings)) {
        loadStatus = 2;
        return;
    }
    caption = text(3);
    tabCaptions = {text(4), text(5)};
    btnCalculate.caption = text(6);
    btnCreate.caption = text(7);
    btnReport.caption = text(kReportButtonTextId);
    btnCancel.caption = text(8);
    btnHelp.caption = text(9);
    btnSetMaterial.caption = text(10);
    optFeatureSide[0].caption = text(13);
    optFeatureSide[1].caption = text(14);
    btnAddBefore.caption = text(15) + " <--";
    btnDelete.caption = text(16);
    btnAddAfter.caption = text(17) + " -->";
    btnAddSupport.caption = text(45);
    btnRemoveSupport.caption = text(46);
    btnAddLoad.caption = text(55);
    btnRemoveLoad.caption = text(56);
    frameShaftParameters = text(11);
    lblSection = text(12);
    frameSupportParameter = text(44);
    frameLoadParameters = text(54);
    context_.surface.picShaft.setAxisGlyph(text(69), text(70), text(71));
    context_.surface.pictCalRes.setAxisGlyph(text(69), text(70), text(71));
    for (int16_t type = 0; type < 5; ++type) {
        sectionTypeNames[type] = text(static_cast<int16_t>(21 + type));
    }
}

// Update mode found no stored design: the shaft is the default one, and so is its material
// (without it every calculation of the window would fail on a modulus of 0).
void frmShaft::startWithoutStoredMaterial() {
    RunState& run = context_.run;
    if (run.modElasShaft == 0.0 && run.modRigidity == 0.0 && run.spMassShaft == 0.0) {
        run.setDefaultMaterialValues();
    }
}

void frmShaft::readStoredDesign() {
    guarded([&] { loadStatus = 2; },
            [&] {
                HostSessionGuard session(context_.host);
                const int32_t count = context_.host.selectionCount(session.document);
                // Both are asked in every case: an empty selection fails here.
                const SelectedItem item = context_.host.selectedItem(session.document, 1);
                if (item.Type != partOccurrenceType || count != 1) {
                    startWithoutStoredMaterial();
                    return;
                }
                // The title names the part being updated.
                const std::string part = std::filesystem::path(item.OccurrenceFileName).filename().string();
                if (!part.empty()) {
                    caption = text(3) + " - " + part;
                }
                const std::string stored =
                    context_.host.readCustomProperty(item.OccurrenceDocument, kDesignParametersProperty);
                readStoredCheckSettings(item.OccurrenceDocument);
                const ParameterTextResult result = parseParameterText(stored, context_.run);
                loadStatus = result.loadStatusAfter(loadStatus);
                if (result.outcome == ParameterTextOutcome::Unchanged) {
                    startWithoutStoredMaterial();
                }
            });
}

void frmShaft::readStoredCheckSettings(CadDocument part) {
    // A part built before the check settings were stored has none: it opens with the defaults.
    std::optional<std::string> stored;
    guarded(SkipSilently{}, [&] { stored = context_.host.readCustomProperty(part, kCheckSettingsProperty); });
    checks_->takeStored(stored);
}

void frmShaft::checkSettingChanged(RowHandle row) {
    trapped([&] {
        if (checks_->cellChanged(row, context_.run.shaftModel())) {
            refreshChecks();
        }
    });
}

void frmShaft::refreshChecks() {
    checks_->clearResults();
    if (!resultsComplete_) {
        return;
    }
    guarded(SkipSilently{}, [&] { checks_->calculate(context_.run, calculation_->state); });
}

void frmShaft::Form_Load() {
    loaded_ = true;
    visible_ = true;
    trapped([&] {
        loadStatus = 0;
        applyWindowTexts();
        if (loadStatus == 2) {
            return;
        }
        if (context_.run.updateMode != kFalse) {
            readStoredDesign();
            btnCreate.caption = text(130);
        }
        if (loadStatus == 2) {
            return;
        }
        calculation_->openMaterialDatabase();
        if (!calculation_->materialDatabaseOpen()) {
            showMessage(125, MessageIcon::Error);
            loadStatus = 2;
            return;
        }
        ZELMShafts& model = context_.run.shaftModel();
        model.UOM(context_.host).GetActiveDocumentUOM(context_.host);
        enableSectionButtons();
        enableLoadButtons();
        buildSelectorLists();
        fillSectionSelector();
        selectedSupport = 2;
        selectedLoad = 1;
        fillSectionParameters(1);
        fillSupportList(2);
        fillLoadList(1);
        clearResultPicture();
        btnCalculate_Click();
        selectTab(1);
        redrawSketch(int16_t{1}, selectedSupport, selectedLoad);
        openedDesign_ = buildParameterText(context_.run, context_.locale);
    });
}

void frmShaft::Form_Activate() {
    if (!loaded_) {
        return;
    }
    if (loadStatus == 2) {
        unloadWindow();
        return;
    }
    if (loadStatus != 0) {
        return;
    }
    // A host that cannot be asked fails the check as an unsaved assembly does.
    const bool refused = guardedValue(SkipSilently{}, true, [&] {
        HostSessionGuard session(context_.host);
        return context_.host.activeDocumentKind() == kAssemblyDocumentKind &&
               context_.host.documentPath(session.document).empty();
    });
    if (refused) {
        showMessage(110, MessageIcon::Warning);
        unloadWindow();
        return;
    }
    loadStatus = 1;
}

void frmShaft::Form_Unload() {
    if (!loaded_) {
        return;
    }
    trapped([&] {
        if (materialDialog_) {
            materialDialog_.reset();
        }
        skipped([&] { calculation_->closeMaterialDatabase(); });
        if (context_.help.lastHelpTopic != 0) {
            context_.help.closeHelp(context_.help.lastHelpTopic);
        }
        context_.run.resetOnUnload();
    });
    context_.help.lastHelpTopic = 0;
    loadStatus = 0;
    loaded_ = false;
    visible_ = false;
    if (unloaded) {
        unloaded();
    }
}

// ---------------------------------------------------------------------------------------------
// Pages and commands

void frmShaft::selectTab(int16_t tab) {
    if (tab == selectedTab_) {
        return;
    }
    selectedTab_ = tab;
    TabStrip_Click();
}

void frmShaft::TabStrip_Click() {
    trapped([&] {
        picDesignParameterVisible = false;
        picCalculatedResultsVisible = false;
        picChecksVisible = false;
        if (selectedTab_ == 3) {
            picChecksVisible = true;
            checks_->fillSettings(context_.run.shaftModel());
            btnCalculate_Click();
        } else if (selectedTab_ == 1) {
            picDesignParameterVisible = true;
            redrawSketch(std::nullopt, selectedSupport, selectedLoad);
        } else if (selectedTab_ == 2) {
            picCalculatedResultsVisible = true;
            btnCalculate_Click();
            // A calculation that failed has gone back to the design page.
            if (selectedTab_ == 2) {
                calculation_->placeCursorOnOpening();
            }
        }
    });
}

int16_t frmShaft::CheckSupports() {
    return guardedValue(SkipSilently{}, int16_t{0}, [&] { return zelm::CheckSupports(calculation_->state); });
}

void frmShaft::btnCalculate_Click() {
    mousePointer = MousePointer::Hourglass;
    // Calculate ends silently on a failure.
    guarded(SkipSilently{}, [&] {
        // The torque check, the support positions and their duplicate test, the cleared results
        // and, with exactly two supports, the run and its tables: the same work as every other
        // calculation of the product. The window adds its messages, its graph and its pages.
        DesignerCalculation& calc = *calculation_;
        resultsComplete_ = false;
        statusText.clear();
        const CalculateOutcome outcome = calculateWork(
            context_.run, calc.state, calc.tables, context_.messages, MaterialDefaults::Designer, method_);
        resultsComplete_ = outcome == CalculateOutcome::Calculated;
        switch (outcome) {
        case CalculateOutcome::TorqueUnbalanced:
            selectTab(1);
            showMessage(94, MessageIcon::Warning);
            break;
        case CalculateOutcome::SupportsCoincide:
            selectTab(1);
            showMessage(113, MessageIcon::Warning);
            break;
        case CalculateOutcome::ShaftTooLong:
        case CalculateOutcome::ResultsIncomplete:
            // The failing step has shown its message, once. Nothing after it was computed: no
            // graph, readout or result list shows a value, and the window goes back to the design.
            calc.clearShownResults();
            clearResultLists();
            selectTab(1);
            break;
        case CalculateOutcome::Calculated:
            statusText = linearTheoryWarning(calc.tables, text(kLinearTheoryWarningTextId),
                                             context_.locale.decimalSeparator());
            // The tables do not depend on the graph: resetting the view after them shows the same.
            calc.view.resetResultView();
            [[fallthrough]];
        case CalculateOutcome::NotTwoSupports:
            if (selectedTab_ == 1) {
                selectTab(2);
            }
            displayResults();
            break;
        }
        refreshChecks();
    });
    mousePointer = MousePointer::Default;
}

void frmShaft::btnCancel_Click() {
    trapped([&] {
        if (mayDiscardDesign()) {
            unloadWindow();
        }
    });
}

void frmShaft::btnCreate_Click() {
    visible_ = false;
    CadHost& host = context_.host;
    bool assembly = true; // a failing test goes on as for an assembly
    skipped([&] {
        host.attachHost();
        assembly = host.activeDocumentKind() == kAssemblyDocumentKind;
    });
    if (!assembly) {
        CreatePart();
    } else {
        CadDocument active;
        skipped([&] { active = host.activeDocument(); });
        const std::string file = CreatePart();
        if (!file.empty()) {
            context_.events.processPendingEvents();
            if (context_.run.updateMode == kFalse) {
                skipped([&] { host.addOccurrence(active, file); });
            }
        }
    }
    mousePointer = MousePointer::Default;
    skipped([&] { host.releaseHost(); });
}

std::string frmShaft::CreatePart() {
    const PartCreationResult result = createPartDocument(partCreationContext());
    if (result.status.number == 0) {
        if (result.fileName.empty()) {
            // The save dialog was cancelled: nothing was kept, so the design is not lost either.
            visible_ = true;
        } else {
            skipped([&] { unloadWindow(); });
        }
    }
    return result.fileName;
}

void frmShaft::writeDesignParameters() {
    zelm::writeDesignParameters(partCreationContext());
}

PartCreationContext frmShaft::partCreationContext() {
    return {context_.run,      context_.host,   context_.partBuilder, context_.events,
            context_.messages, context_.locale, context_.settings,    checks_->record};
}

void frmShaft::btnHelp_Click() {
    trapped([&] {
        if (selectedTab_ == 1) {
            context_.help.showHelpTopic(kDesignHelpTopic);
            context_.help.lastHelpTopic = kDesignHelpTopic;
        } else if (selectedTab_ == 2) {
            context_.help.showHelpTopic(kResultsHelpTopic);
            context_.help.lastHelpTopic = kResultsHelpTopic;
        }
    });
}

void frmShaft::btnSetMaterial_Click() {
    trapped([&] {
        materialDialog_ = std::make_unique<frmShaftMaterial>(context_, calculation_->materialDatabase(),
                                                             calculation_->materialDetails());
        materialDialog_->Form_Load();
        if (materialDialog_->loaded()) {
            materialDialog_->Form_Activate();
        }
    });
    if (!materialDialog_) {
        return;
    }
    // The user's events in the dialog run outside this handler's trap: the dialog traps its own.
    if (materialDialog_->loaded()) {
        context_.materialDisplay.runModal(*materialDialog_);
        if (materialDialog_->loaded()) {
            materialDialog_->Form_Unload(); // the display ended: the close box
        }
        materialDialog_.reset();
        // The designer becomes the active window again; after the first activation that is a no-op.
        Form_Activate();
        return;
    }
    materialDialog_.reset();
}

// ---------------------------------------------------------------------------------------------
// Results page

void frmShaft::chooseGraphKind(int16_t index) {
    ResultView& view = calculation_->view;
    if (index >= 0 && static_cast<size_t>(index) < view.optGraph.size() && view.optGraph[index].enabled &&
        !view.optGraph[index].value) {
        view.optGraph_Click(index);
    }
}

void frmShaft::chooseGraphPlane(int16_t index) {
    ResultView& view = calculation_->view;
    if (index >= 0 && static_cast<size_t>(index) < view.optPlane.size() && view.optPlane[index].enabled &&
        !view.optPlane[index].value) {
        view.optPlane_Click(index);
    }
}

void frmShaft::pictCalRes_MouseDown(double X) {
    calculation_->view.pictCalRes_MouseDown(X);
}

void frmShaft::pictCalRes_MouseMove(double X) {
    calculation_->view.pictCalRes_MouseMove(X);
}

void frmShaft::pictCalRes_MouseUp(double X) {
    calculation_->view.pictCalRes_MouseUp(X);
}

// ---------------------------------------------------------------------------------------------
// Section selector and shared procedures

void frmShaft::fillSectionSelector(int16_t entry) {
    const int16_t count = context_.run.shaftModel().Count();
    cboSection.items.clear();
    cboSection.listIndex = -1;
    for (int16_t i = 1; i <= count; ++i) {
        cboSection.items.push_back(std::to_string(i));
    }
    selectSectionEntry(entry);
}

void frmShaft::selectSectionEntry(int16_t listIndex) {
    cboSection.select(listIndex);
    cboSection_Click();
}

void frmShaft::cboSection_Click() {
    sectionSwitching = kTrue;
    trapped([&] {
        const int16_t s = shownSection();
        fillSectionParameters(s);
        showSectionTypePicture(s);
        redrawSketch(s, selectedSupport, selectedLoad);
    });
    sectionSwitching = kFalse;
}

double frmShaft::totalShaftLength() {
    return guardedValue(ShowGeneralError{context_.messages}, 0.0,
                        [&] { return ShaftLayout(context_.run.shaftModel()).totalLength(); });
}

void frmShaft::buildSelectorLists() {
    trapped([&] {
        const ZELMShafts& model = context_.run.shaftModel();
        auto numbers = [](int16_t count) {
            std::vector<int16_t> result;
            for (int16_t i = 1; i <= count; ++i) {
                result.push_back(i);
            }
            return result;
        };
        supportNumbers = numbers(model.SupportCount());
        loadNumbers = numbers(model.LoadCount());
        sectionNumbers = numbers(model.Count());
    });
}

void frmShaft::showSectionTypePicture(int16_t section) {
    trapped([&] {
        const int32_t type = context_.run.shaftModel().Section1(section).SectionType();
        if (type < 0 || type > 4) {
            throw ZelmError(ErrorKind::IndexOutOfRange, "no picture for this section type");
        }
        imageSectionType = static_cast<SectionTypePicture>(type + 1);
    });
}

void frmShaft::enableSectionButtons() {
    const int16_t count = context_.run.shaftModel().Count();
    btnAddBefore.enabled = count != ZELMShafts::kSectionCapacity;
    btnAddAfter.enabled = count != ZELMShafts::kSectionCapacity;
    btnDelete.enabled = count >= 2;
}

void frmShaft::enableLoadButtons() {
    const int16_t count = context_.run.shaftModel().LoadCount();
    if (count >= ZELMShafts::kLoadCapacity) {
        btnAddLoad.enabled = false;
    } else {
        btnAddLoad.enabled = true;
        btnRemoveLoad.enabled = count != 1;
    }
}

void frmShaft::redrawSketch(std::optional<int16_t> section, int16_t support, int16_t load) {
    // The sketch stops silently when it cannot draw.
    skipped([&] {
        const int16_t shown = section ? *section : shownSection();
        calculation_->drawSketch(totalShaftLength(), shown, support, load);
    });
}

void frmShaft::clearResultPicture() {
    context_.surface.pictCalRes.Cls();
}

} // namespace zelm
