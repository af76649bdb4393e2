// What a user can reach on the designer window and its material dialog, and the handler each
// action runs.
#include "designer/DesignerDriver.h"

#include "designer/frmShaft.h"
#include "designer/frmShaftMaterial.h"

namespace zelm {

namespace {

// Pairs a button's state with its click handler. onDesignPage limits the click to while the design
// page is visible.
struct ButtonHandler {
    CommandButton frmShaft::*button;
    void (frmShaft::*handler)();
    bool onDesignPage; // else on both pages
};

ButtonHandler buttonHandler(DesignerButton button) {
    // Help, and any value outside the enum, fall through the switch to the Help button.
    switch (button) {
    case DesignerButton::AddBefore:
        return {&frmShaft::btnAddBefore, &frmShaft::btnAddBefore_Click, true};
    case DesignerButton::AddAfter:
        return {&frmShaft::btnAddAfter, &frmShaft::btnAddAfter_Click, true};
    case DesignerButton::Delete:
        return {&frmShaft::btnDelete, &frmShaft::btnDelete_Click, true};
    case DesignerButton::AddLoad:
        return {&frmShaft::btnAddLoad, &frmShaft::btnAddLoad_Click, true};
    case DesignerButton::RemoveLoad:
        return {&frmShaft::btnRemoveLoad, &frmShaft::btnRemoveLoad_Click, true};
    case DesignerButton::SetMaterial:
        return {&frmShaft::btnSetMaterial, &frmShaft::btnSetMaterial_Click, true};
    case DesignerButton::Calculate:
        return {&frmShaft::btnCalculate, &frmShaft::btnCalculate_Click, false};
    case DesignerButton::Create:
        return {&frmShaft::btnCreate, &frmShaft::btnCreate_Click, false};
    case DesignerButton::Cancel:
        return {&frmShaft::btnCancel, &frmShaft::btnCancel_Click, false};
    case DesignerButton::Help:
        break;
    }
    return {&frmShaft::btnHelp, &frmShaft::btnHelp_Click, false};
}

// Pairs a material dialog value box with the handler run when the focus leaves it.
struct ValueBox {
    TextBox frmShaftMaterial::*box;
    void (frmShaftMaterial::*lostFocus)();
};

// The design before an action of the user; when the action is done, a design that changed is
// an edit that Undo takes back.
class DesignEdit {
public:
    // Takes the design text when the action starts. The destructor passes it to recordEdit when
    // the action ends, so each action becomes at most one undo step.
    explicit DesignEdit(frmShaft& window) : window_(window), before_(window.designText()) {}
    ~DesignEdit() { window_.recordEdit(before_); }
    // Copies are deleted so that no action records its edit twice.
    DesignEdit(const DesignEdit&) = delete;
    DesignEdit& operator=(const DesignEdit&) = delete;
    const std::string& before() const { return before_; }

private:
    frmShaft& window_;
    std::string before_;
};

ValueBox valueBox(MaterialValueBox box) {
    switch (box) {
    case MaterialValueBox::ModulusOfElasticity:
        return {&frmShaftMaterial::txtModElasShaft, &frmShaftMaterial::txtModElasShaft_LostFocus};
    case MaterialValueBox::ModulusOfRigidity:
        return {&frmShaftMaterial::txtModRigidity, &frmShaftMaterial::txtModRigidity_LostFocus};
    case MaterialValueBox::SpecificMass:
        break;
    }
    return {&frmShaftMaterial::txtSpMassShaft, &frmShaftMaterial::txtSpMassShaft_LostFocus};
}

} // namespace

void DesignerDriver::click(DesignerButton button) {
    const ButtonHandler handler = buttonHandler(button);
    // A click counts only when the button is enabled and visible, and, for the design page's
    // buttons, when that page is shown. The handler runs inside a DesignEdit, so what it changed
    // can be undone.
    if ((window_.*handler.button).clickable() &&
        (!handler.onDesignPage || window_.picDesignParameterVisible)) {
        const DesignEdit edit(window_);
        (window_.*handler.handler)();
    }
}

void DesignerDriver::undo() {
    window_.undo();
}

void DesignerDriver::redo() {
    window_.redo();
}

void DesignerDriver::chooseTab(int16_t tab) {
    // Tabs outside 1 to 3 are ignored.
    if (tab >= 1 && tab <= 3) {
        window_.selectTab(tab);
    }
}

void DesignerDriver::typeCheckSetting(RowHandle row, const std::string& text) {
    CellContent cell;
    // The text is typed only while the Checks page is visible and the row's value cell (column 1)
    // takes free text.
    if (window_.picChecksVisible && checkCell(row, EditKind::FreeText, cell)) {
        window_.context().surface.CVLChecks.typeText(row, text);
    }
}

void DesignerDriver::chooseCheckSetting(RowHandle row, int16_t entry) {
    CellContent cell;
    // The entry must lie inside the cell's choices; any other value is ignored.
    if (window_.picChecksVisible && checkCell(row, EditKind::Choice, cell) && entry >= 0 &&
        static_cast<size_t>(entry) < cell.choices.size()) {
        window_.context().surface.CVLChecks.chooseEntry(row, entry);
    }
}

void DesignerDriver::tickCheckSetting(RowHandle row, bool checked) {
    CellContent cell;
    if (window_.picChecksVisible && checkCell(row, EditKind::CheckBox, cell)) {
        window_.context().surface.CVLChecks.setChecked(row, checked);
    }
}

void DesignerDriver::chooseSection(int16_t listIndex) {
    // The section selector responds only on the design page while it is enabled. No DesignEdit
    // wraps this call.
    if (window_.picDesignParameterVisible && window_.cboSection.enabled) {
        window_.selectSectionEntry(listIndex);
    }
}

void DesignerDriver::chooseFeatureSide(int16_t index) {
    // The option must exist and be enabled. The side change is then recorded as an undoable edit.
    if (window_.picDesignParameterVisible && index >= 0 &&
        static_cast<size_t>(index) < window_.optFeatureSide.size() &&
        window_.optFeatureSide[static_cast<size_t>(index)].enabled) {
        const DesignEdit edit(window_);
        window_.selectFeatureSide(index);
    }
}

void DesignerDriver::chooseGraphKind(int16_t index) {
    // The graph and cursor actions reach the window only while tab 2 is selected.
    if (window_.selectedTab() == 2) {
        window_.chooseGraphKind(index);
    }
}

void DesignerDriver::chooseGraphPlane(int16_t index) {
    if (window_.selectedTab() == 2) {
        window_.chooseGraphPlane(index);
    }
}

void DesignerDriver::pictureMouseDown(double x) {
    if (window_.selectedTab() == 2) {
        window_.pictCalRes_MouseDown(x);
    }
}

void DesignerDriver::pictureMouseMove(double x) {
    if (window_.selectedTab() == 2) {
        window_.pictCalRes_MouseMove(x);
    }
}

void DesignerDriver::pictureMouseUp(double x) {
    if (window_.selectedTab() == 2) {
        window_.pictCalRes_MouseUp(x);
    }
}

void DesignerDriver::typeCursorPosition(const std::string& text) {
    if (window_.selectedTab() == 2) {
        window_.typeCursorPosition(text);
    }
}

void DesignerDriver::sketchClick(double x) {
    // Sketch clicks go through unchecked.
    window_.picShaft_MouseDown(x);
}

void DesignerDriver::setViewOption(ViewOption option, bool shown) {
    switch (option) {
    case ViewOption::SketchDimensions:
        window_.showSketchDimensions(shown);
        break;
    case ViewOption::GraphAxes:
        window_.showGraphAxes(shown);
        break;
    case ViewOption::PlanesAlike:
        window_.scalePlanesAlike(shown);
        break;
    }
}

ListControl& DesignerDriver::list(DesignerList list) const {
    DesignerContext& context = window_.context();
    // Loads, and any value outside the enum, give the loads list.
    switch (list) {
    case DesignerList::Sections:
        return context.surface.CVLShaftParameters;
    case DesignerList::Supports:
        return context.surface.CVLSupports;
    case DesignerList::Loads:
        break;
    }
    return context.surface.CVLLoads;
}

bool DesignerDriver::canEdit(DesignerList) const {
    return window_.picDesignParameterVisible;
}

bool DesignerDriver::checkCell(RowHandle row, EditKind kind, CellContent& cell) const {
    // A ZelmError from getCell, such as one for a row the list lacks, makes the Checks row count
    // as not editable. editable() does not catch errors, so errors from the design lists propagate
    // to the caller.
    try {
        cell = window_.context().surface.CVLChecks.getCell(row, 1);
    } catch (const ZelmError&) {
        return false;
    }
    return cell.editKind == kind;
}

bool DesignerDriver::editable(DesignerList which, RowHandle row, EditKind kind, CellContent& cell) const {
    if (!canEdit(which)) {
        return false;
    }
    cell = list(which).getCell(row, 1);
    return cell.editKind == kind;
}

void DesignerDriver::typeInCell(DesignerList which, RowHandle row, const std::string& text) {
    CellContent cell;
    if (editable(which, row, EditKind::FreeText, cell)) {
        std::string before;
        {
            const DesignEdit edit(window_);
            before = edit.before();
            list(which).typeText(row, text);
        }
        window_.afterTypedValue(before, which, cell, text);
    }
}

void DesignerDriver::chooseInCell(DesignerList which, RowHandle row, int16_t entry) {
    CellContent cell;
    if (editable(which, row, EditKind::Choice, cell) && entry >= 0 &&
        static_cast<size_t>(entry) < cell.choices.size()) {
        const DesignEdit edit(window_);
        list(which).chooseEntry(row, entry);
    }
}

void DesignerDriver::tickCell(DesignerList which, RowHandle row, bool checked) {
    CellContent cell;
    if (editable(which, row, EditKind::CheckBox, cell)) {
        const DesignEdit edit(window_);
        list(which).setChecked(row, checked);
    }
}

void DesignerDriver::closeWindow() {
    window_.closeBox();
}

void DesignerDriver::saveReport(const std::string& fileName) {
    // The report is saved to fileName through a function that returns it, with the second member
    // of ReportFiles left empty.
    report({[&] { return fileName; }, {}});
}

void DesignerDriver::report(const ReportFiles& files) {
    // Reports are made only while the Report button can be clicked and the results page is
    // visible.
    if (window_.btnReport.clickable() && window_.picCalculatedResultsVisible) {
        window_.btnReport_Click(files);
    }
}

void DesignerDriver::openDesign(const std::string& fileName) {
    if (window_.loaded() && window_.visible() && !fileName.empty()) {
        // Opening a design is wrapped as an undoable edit; saving a design below is not.
        const DesignEdit edit(window_);
        window_.openDesignFile(fileName);
    }
}

void DesignerDriver::saveDesign(const std::string& fileName) {
    if (window_.loaded() && window_.visible() && !fileName.empty()) {
        window_.saveDesignFile(fileName);
    }
}

void DesignerDriver::chooseMethod(ElasticLineMethod method) {
    if (window_.loaded() && window_.visible()) {
        window_.chooseElasticLineMethod(method);
    }
}

frmShaftMaterial* DesignerDriver::dialog() const {
    // Gives nullptr when the dialog is missing or not loaded, so every dialog action below then
    // does nothing.
    frmShaftMaterial* shown = window_.materialDialog();
    return shown != nullptr && shown->loaded() ? shown : nullptr;
}

void DesignerDriver::chooseMaterial(int16_t entry) {
    frmShaftMaterial* shown = dialog();
    // Unlike chooseSection, choosing the entry already selected does nothing here.
    if (shown != nullptr && shown->cmbSelectMaterial.enabled && shown->cmbSelectMaterial.listIndex != entry &&
        entry >= 0 && static_cast<size_t>(entry) < shown->cmbSelectMaterial.items.size()) {
        shown->selectMaterialEntry(entry);
    }
}

void DesignerDriver::typeMaterialValue(MaterialValueBox box, const std::string& text) {
    if (frmShaftMaterial* shown = dialog()) {
        TextBox& typedInto = shown->*valueBox(box).box;
        if (typedInto.enabled && !typedInto.locked) {
            // Typing only replaces the text. The value is handled when leaveMaterialValue runs
            // that box's lost-focus handler.
            typedInto.text = text;
        }
    }
}

void DesignerDriver::leaveMaterialValue(MaterialValueBox box) {
    if (frmShaftMaterial* shown = dialog()) {
        (shown->*valueBox(box).lostFocus)();
    }
}

void DesignerDriver::clickMaterialOk() {
    if (frmShaftMaterial* shown = dialog(); shown != nullptr && shown->btnOK.clickable()) {
        shown->btnOK_Click();
    }
}

void DesignerDriver::clickMaterialHelp() {
    if (frmShaftMaterial* shown = dialog(); shown != nullptr && shown->btnHelp.clickable()) {
        shown->btnHelp_Click();
    }
}

void DesignerDriver::closeMaterialDialog() {
    if (frmShaftMaterial* shown = dialog()) {
        // The close box unloads the dialog through Form_Unload.
        shown->Form_Unload();
    }
}

} // namespace zelm
