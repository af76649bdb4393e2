// The material dialog without pixels: the list of the standard's materials and the three
// material values, which it writes into the run state.
#pragma once

#include "designer/Controls.h"
#include "designer/HelpViewer.h"
#include "model/RunState.h"
#include "support/LocaleSource.h"
#include "support/MessageSink.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zelm {

struct DesignerContext;

// Modulus of elasticity, modulus of rigidity and specific mass of a listed material, as texts in
// the user's locale; a ZelmError when the material has no row.
using MaterialValuesReader = std::function<std::array<std::string, 3>(int16_t materialId)>;
// What a listed material is, from the material file: its designation ("S235JR") and its strengths
// as text in the user's locale; a ZelmError when the material has no row.
struct MaterialDescription {
    std::string designation;
    std::string strengths;
};
using MaterialDetailsReader = std::function<MaterialDescription(int16_t materialId)>;

class frmShaftMaterial {
public:
    // Without a details reader the dialog shows no designations.
    frmShaftMaterial(DesignerContext& context, MaterialValuesReader readMaterialValues,
                     MaterialDetailsReader readMaterialDetails = {});

    void Form_Load();
    void Form_Activate();
    // OK and the close box end here.
    void Form_Unload() {
        loaded_ = false;
        if (unloaded) {
            unloaded();
        }
    }
    bool loaded() const { return loaded_; }
    // Called when the dialog is unloaded, so that a view can close the dialog it shows.
    std::function<void()> unloaded;

    void cmbSelectMaterial_Click();
    // Selecting an entry from code (or by the user): runs the list's Click.
    void selectMaterialEntry(int16_t index);
    void txtModElasShaft_LostFocus();
    void txtModRigidity_LostFocus();
    void txtSpMassShaft_LostFocus();
    void btnOK_Click();
    void btnHelp_Click();

    // Controls.
    std::string caption;
    std::string frameMaterial;
    ComboBox cmbSelectMaterial;
    TextBox txtModElasShaft, txtModRigidity, txtSpMassShaft;
    BackColour valueBoxBackColour = BackColour::Frame;
    std::string lblModulusofElasticity, lblModulusofRigidity, lblSpecificMass;
    std::string lblUnitModofElas, lblModRigidity, lblUnitSpMass;
    CommandButton btnOK, btnHelp;
    // Each entry's designation and strengths (empty for the values typed by the user, or where the
    // file has none), and a line of both for the entry chosen.
    std::vector<MaterialDescription> materialDescriptions;
    std::string lblMaterialDetails;

private:
    void trapped(const std::function<void()>& step);
    void showValues();
    std::string valueText(double value) const;
    // Takes a typed value over when it is a number above 0, else shows the value again.
    void lostFocus(TextBox& box, double& value);

    DesignerContext& context_;
    MaterialValuesReader readMaterialValues_;
    MaterialDetailsReader readMaterialDetails_;
    bool loaded_ = false;
};

} // namespace zelm
