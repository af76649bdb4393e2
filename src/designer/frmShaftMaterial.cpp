// The material dialog's handlers.
#include "designer/frmShaftMaterial.h"

#include "designer/frmShaft.h"
#include "support/DecimalCharacter.h"
#include "support/Guarded.h"
#include "support/Help.h"
#include "support/LocalisedTexts.h"
#include "support/PlainNumber.h"

namespace zelm {

// Keeps the context by reference and takes over both readers; the details reader may be empty, and
// Form_Load then lists every material without details.
frmShaftMaterial::frmShaftMaterial(DesignerContext& context, MaterialValuesReader readMaterialValues,
                                   MaterialDetailsReader readMaterialDetails)
    : context_(context), readMaterialValues_(std::move(readMaterialValues)),
      readMaterialDetails_(std::move(readMaterialDetails)) {}

// A failure inside step is reported through the context's message sink as the general error, so
// each handler wrapped in it returns normally.
void frmShaftMaterial::trapped(const std::function<void()>& step) {
    guarded(ShowGeneralError{context_.messages}, step);
}

// Uses the locale's decimal separator, the same form the boxes show and that lostFocus and
// btnOK_Click hand to cleanNumberText as the fallback text.
std::string frmShaftMaterial::valueText(double value) const {
    return formatPlainDouble(value, context_.locale.decimalSeparator());
}

void frmShaftMaterial::showValues() {
    txtModElasShaft.text = valueText(context_.run.modElasShaft);
    txtModRigidity.text = valueText(context_.run.modRigidity);
    txtSpMassShaft.text = valueText(context_.run.spMassShaft);
}

// loaded_ is set before the trapped block, so the dialog counts as loaded even when filling its
// texts fails.
void frmShaftMaterial::Form_Load() {
    loaded_ = true;
    trapped([&] {
        const ModuleTexts& texts = context_.texts;
        caption = texts.materialDialogCaption;
        lblModulusofElasticity = texts.elasticityLabel;
        lblSpecificMass = texts.specificMassLabel;
        lblModulusofRigidity = texts.rigidityLabel;
        frameMaterial = texts.materialFrameCaption;
        lblModRigidity = texts.modulusUnitText;
        lblUnitModofElas = texts.modulusUnitText;
        lblUnitSpMass = texts.densityUnitText;
        btnOK.caption = texts.okCaption;
        btnHelp.caption = texts.helpCaption;
        // The value boxes start locked; cmbSelectMaterial_Click unlocks them only for entry 0.
        for (TextBox* box : {&txtModElasShaft, &txtModRigidity, &txtSpMassShaft}) {
            box->locked = true;
        }
        cmbSelectMaterial.items.assign(texts.materialNames.begin(), texts.materialNames.end());
        cmbSelectMaterial.listIndex = -1;
        // A material the file cannot describe is listed without its details.
        materialDescriptions.assign(cmbSelectMaterial.items.size(), MaterialDescription{});
        // Entry 0 never gets details, since the loop starts at 1. A read that fails leaves that
        // entry's empty description, which cmbSelectMaterial_Click shows as no details.
        for (size_t k = 1; k < materialDescriptions.size() && readMaterialDetails_; ++k) {
            guarded(SkipSilently{},
                    [&] { materialDescriptions[k] = readMaterialDetails_(static_cast<int16_t>(k)); });
        }
        // Selecting runs the Click at once, which fills the boxes; in update mode the stored
        // material index is shown, otherwise entry 0.
        selectMaterialEntry(context_.run.updateMode != kFalse ? context_.run.materialIndex : int16_t{0});
    });
}

// In update mode it returns at once and keeps what Form_Load showed; otherwise a material already
// chosen shows again and the boxes take the run's values.
void frmShaftMaterial::Form_Activate() {
    trapped([&] {
        if (context_.run.updateMode != kFalse) {
            return;
        }
        if (!context_.run.selectedMaterial.empty()) {
            selectMaterialEntry(context_.run.materialIndex);
            // Runs after the Click, so the run's current values replace the ones the Click read
            // for this material.
            showValues();
        } else {
            selectMaterialEntry(0);
            // With no material chosen yet, entry 0 is shown with the run's default values.
            context_.run.setDefaultMaterialValues();
            showValues();
        }
    });
}

// Setting the selection from code does not run the Click by itself, so it is called here as the
// user's selection would.
void frmShaftMaterial::selectMaterialEntry(int16_t index) {
    cmbSelectMaterial.select(index);
    cmbSelectMaterial_Click();
}

void frmShaftMaterial::cmbSelectMaterial_Click() {
    trapped([&] {
        const int16_t k = cmbSelectMaterial.listIndex;
        lblMaterialDetails.clear();
        if (k >= 0 && static_cast<size_t>(k) < materialDescriptions.size() &&
            !materialDescriptions[k].designation.empty()) {
            lblMaterialDetails =
                materialDescriptions[k].designation + ": " + materialDescriptions[k].strengths;
        }
        // Any entry but 0 (even -1) shows read-only values from readMaterialValues_; entry 0 lets
        // the user type them, starting from the run's values.
        if (k != 0) {
            for (TextBox* box : {&txtModElasShaft, &txtModRigidity, &txtSpMassShaft}) {
                box->locked = true;
            }
            valueBoxBackColour = BackColour::Frame;
            const std::array<std::string, 3> values = readMaterialValues_(k);
            txtModElasShaft.text = values[0];
            txtModRigidity.text = values[1];
            txtSpMassShaft.text = values[2];
        } else {
            for (TextBox* box : {&txtModElasShaft, &txtModRigidity, &txtSpMassShaft}) {
                box->locked = false;
            }
            valueBoxBackColour = BackColour::Window;
            showValues();
        }
    });
}

// The typed text is cleaned with the current value as fallback, parsed and rounded for display.
// Only a result above 0 replaces the value; typing "0" or "-2" puts the old value's text back in
// the box.
void frmShaftMaterial::lostFocus(TextBox& box, double& value) {
    trapped([&] {
        const std::string cleaned = cleanNumberText(valueText(value), box.text, "", context_.locale);
        const double x = parseSignedNumber(cleaned, context_.locale);
        const double r = roundForDisplay(x, "", context_.locale);
        if (r > 0) {
            value = r;
            box.text = valueText(r);
        } else {
            box.text = valueText(value);
        }
    });
}

void frmShaftMaterial::txtModElasShaft_LostFocus() {
    lostFocus(txtModElasShaft, context_.run.modElasShaft);
}

void frmShaftMaterial::txtModRigidity_LostFocus() {
    lostFocus(txtModRigidity, context_.run.modRigidity);
}

void frmShaftMaterial::txtSpMassShaft_LostFocus() {
    lostFocus(txtSpMassShaft, context_.run.spMassShaft);
}

// Stores the shown name and index, then takes each box's value when above 0, unrounded, unlike
// lostFocus, before unloading the dialog.
void frmShaftMaterial::btnOK_Click() {
    trapped([&] {
        context_.run.selectedMaterial = cmbSelectMaterial.text();
        context_.run.materialIndex = cmbSelectMaterial.listIndex;
        const std::array<std::pair<TextBox*, double*>, 3> boxes{
            {{&txtModElasShaft, &context_.run.modElasShaft},
             {&txtModRigidity, &context_.run.modRigidity},
             {&txtSpMassShaft, &context_.run.spMassShaft}}};
        for (const auto& [box, value] : boxes) {
            const std::string cleaned = cleanNumberText(valueText(*value), box->text, "", context_.locale);
            const double x = parseSignedNumber(cleaned, context_.locale);
            // A material value of 0 or below would make every result meaningless: keep the old one.
            if (x > 0) {
                *value = x;
            }
        }
        Form_Unload();
    });
}

// The help topic is also stored as the last one shown.
void frmShaftMaterial::btnHelp_Click() {
    trapped([&] {
        context_.help.showHelpTopic(kDesignHelpTopic);
        context_.help.lastHelpTopic = kDesignHelpTopic;
    });
}

} // namespace zelm
