// The material dialog and the designer opened in update mode on a stored design.
#include "DesignerFixture.h"

#include "host/DesignText.h"
#include "support/PlainNumber.h"

namespace zelm::testing {
namespace {

class MaterialDialogTest : public DesignerTest {
protected:
    // Clicks Set material; the user acts on the dialog while it is shown.
    void withDialog(const std::function<void(frmShaftMaterial&, DesignerDriver&)>& act) {
        const int before = materialDisplay.shown;
        DesignerDriver driver = user();
        materialDisplay.user = [&](frmShaftMaterial& dialog) {
            EXPECT_EQ(window->materialDialog(), &dialog);
            act(dialog, driver);
        };
        driver.click(DesignerButton::SetMaterial);
        EXPECT_EQ(materialDisplay.shown, before + 1);
        EXPECT_EQ(window->materialDialog(), nullptr);
    }
};

TEST_F(MaterialDialogTest, FirstOpeningOffersTypedValuesWithSteelDefaults) {
    open();
    withDialog([&](frmShaftMaterial& dialog, DesignerDriver&) {
        EXPECT_EQ(dialog.cmbSelectMaterial.listIndex, 0);
        EXPECT_EQ(dialog.cmbSelectMaterial.items.size(), 12u);
        EXPECT_EQ(dialog.cmbSelectMaterial.text(), "User-defined");
        EXPECT_FALSE(dialog.txtModElasShaft.locked);
        EXPECT_EQ(dialog.valueBoxBackColour, BackColour::Window);
        EXPECT_EQ(dialog.txtModElasShaft.text, "210000");
        EXPECT_EQ(dialog.txtModRigidity.text, "81000");
        EXPECT_EQ(dialog.txtSpMassShaft.text, "7850");
    });
    EXPECT_EQ(run.modElasShaft, 210000.0);
}

TEST_F(MaterialDialogTest, AListedMaterialFillsReadOnlyBoxesAndOkStoresIt) {
    open();
    const MaterialValues expected = window->calculation().database.readMaterialValues(3, locale);
    const MaterialRow row = window->calculation().database.readMaterialRow(3);
    withDialog([&](frmShaftMaterial& dialog, DesignerDriver& driver) {
        // Every listed material is described by its designation and strengths from the file.
        ASSERT_EQ(dialog.materialDescriptions.size(), 12u);
        EXPECT_TRUE(dialog.materialDescriptions[0].designation.empty());
        EXPECT_TRUE(dialog.lblMaterialDetails.empty());
        for (size_t k = 1; k < 12; ++k) {
            EXPECT_FALSE(dialog.materialDescriptions[k].designation.empty()) << k;
            EXPECT_NE(dialog.materialDescriptions[k].strengths.find("Tensile strength "), std::string::npos)
                << k;
        }
        driver.chooseMaterial(3);
        ASSERT_TRUE(row.yieldStrength && row.tensileStrength);
        EXPECT_EQ(dialog.lblMaterialDetails,
                  row.designation + ": Yield strength " + formatPlainDouble(*row.yieldStrength) +
                      " N/mm², Tensile strength " + formatPlainDouble(*row.tensileStrength) + " N/mm²");
        EXPECT_TRUE(dialog.txtModElasShaft.locked);
        EXPECT_EQ(dialog.valueBoxBackColour, BackColour::Frame);
        EXPECT_EQ(dialog.txtModElasShaft.text, expected.modulusOfElasticity);
        EXPECT_EQ(dialog.txtSpMassShaft.text, expected.specificMass);
        // A read-only box takes no typing.
        driver.typeMaterialValue(MaterialValueBox::ModulusOfElasticity, "1");
        EXPECT_EQ(dialog.txtModElasShaft.text, expected.modulusOfElasticity);
        driver.clickMaterialOk();
        EXPECT_FALSE(dialog.loaded());
    });
    EXPECT_EQ(run.materialIndex, 3);
    EXPECT_EQ(run.selectedMaterial, root.texts().materialNames[3]);
    EXPECT_EQ(run.modElasShaft, std::stod(expected.modulusOfElasticity));
    EXPECT_EQ(run.spMassShaft, std::stod(expected.specificMass));
    EXPECT_TRUE(messages.shown.empty());

    // Opened again, the dialog shows the confirmed entry.
    withDialog([&](frmShaftMaterial& again, DesignerDriver&) {
        EXPECT_EQ(again.cmbSelectMaterial.listIndex, 3);
        EXPECT_EQ(again.txtModElasShaft.text, expected.modulusOfElasticity);
    });
}

TEST_F(MaterialDialogTest, NonPositiveOrUnreadableEntriesKeepTheValue) {
    open();
    withDialog([&](frmShaftMaterial& dialog, DesignerDriver& driver) {
        for (const char* typed : {"0", "-5", "1.2.3"}) {
            driver.typeMaterialValue(MaterialValueBox::ModulusOfElasticity, typed);
            driver.leaveMaterialValue(MaterialValueBox::ModulusOfElasticity);
            EXPECT_EQ(dialog.txtModElasShaft.text, "210000") << typed;
            EXPECT_EQ(run.modElasShaft, 210000.0) << typed;
        }
        EXPECT_TRUE(messages.shown.empty());
        // An empty box cannot be converted: the general message, the value stays.
        driver.typeMaterialValue(MaterialValueBox::SpecificMass, "");
        driver.leaveMaterialValue(MaterialValueBox::SpecificMass);
        EXPECT_EQ(messages.ids(), std::vector<int16_t>{129});
        EXPECT_EQ(run.spMassShaft, 7850.0);
        // OK fails on it as well and the dialog stays open, the entry already taken over.
        driver.clickMaterialOk();
        EXPECT_TRUE(dialog.loaded());
        EXPECT_EQ(run.selectedMaterial, "User-defined");
        // The close box keeps what was taken over.
        driver.closeMaterialDialog();
        EXPECT_FALSE(dialog.loaded());
    });
    EXPECT_EQ(run.modElasShaft, 210000.0);
}

TEST_F(MaterialDialogTest, ADialogLeftOpenIsClosedAndTheDesignerActiveAgain) {
    open();
    withDialog([&](frmShaftMaterial& dialog, DesignerDriver&) { dialog.txtModElasShaft.text = "1"; });
    EXPECT_EQ(run.modElasShaft, 210000.0);
    EXPECT_TRUE(window->loaded());
    EXPECT_EQ(window->loadStatus, 1);
}

TEST_F(MaterialDialogTest, OkTakesOnlyValuesAboveZero) {
    open();
    withDialog([&](frmShaftMaterial& dialog, DesignerDriver& driver) {
        // Typed and confirmed without leaving the boxes: a negative modulus or mass would turn
        // every result upside down, so the old value stays; the others are taken unrounded.
        driver.typeMaterialValue(MaterialValueBox::ModulusOfElasticity, "-205000");
        driver.typeMaterialValue(MaterialValueBox::ModulusOfRigidity, "80000.123456");
        driver.typeMaterialValue(MaterialValueBox::SpecificMass, "0");
        driver.clickMaterialOk();
        EXPECT_FALSE(dialog.loaded());
    });
    EXPECT_EQ(run.modElasShaft, 210000.0);
    EXPECT_EQ(run.modRigidity, 80000.123456);
    EXPECT_EQ(run.spMassShaft, 7850.0);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(MaterialDialogTest, HelpShowsTheDesignTopicFromTheResultsPage) {
    open();
    user().click(DesignerButton::Calculate);
    ASSERT_EQ(window->selectedTab(), 2);
    // The user cannot reach the material button on the results page; its handler, run there,
    // still shows the design topic.
    user().click(DesignerButton::SetMaterial);
    EXPECT_EQ(materialDisplay.shown, 0);
    materialDisplay.user = [&](frmShaftMaterial&) { user().clickMaterialHelp(); };
    window->btnSetMaterial_Click();
    EXPECT_EQ(materialDisplay.shown, 1);
    EXPECT_EQ(viewer.lastTopic, 20);
    EXPECT_EQ(help.lastHelpTopic, 20);
}

struct CommaDesignerTest : DesignerTest {
    CommaDesignerTest() : DesignerTest(",") {}
};

TEST_F(CommaDesignerTest, TypedValuesFollowTheCommaLocale) {
    open();
    materialDisplay.user = [&](frmShaftMaterial& dialog) {
        DesignerDriver driver = user();
        driver.typeMaterialValue(MaterialValueBox::ModulusOfElasticity, "205000,5");
        driver.leaveMaterialValue(MaterialValueBox::ModulusOfElasticity);
        EXPECT_EQ(run.modElasShaft, 205000.5);
        EXPECT_EQ(dialog.txtModElasShaft.text, "205000,5");
        driver.typeMaterialValue(MaterialValueBox::ModulusOfRigidity, "80.000");
        driver.leaveMaterialValue(MaterialValueBox::ModulusOfRigidity);
        EXPECT_EQ(run.modRigidity, 81000.0); // a grouping point is not a number
        driver.clickMaterialOk();
        EXPECT_FALSE(dialog.loaded());
    };
    user().click(DesignerButton::SetMaterial);
    EXPECT_EQ(run.modElasShaft, 205000.5);
    // Lengths in the lists are typed the same way.
    typeSection(2, "21,5");
    EXPECT_NEAR(section(1).Diameter(), 0.0215, 1e-12);
    EXPECT_EQ(sectionCell(2), "21,500 mm");
}

// ---- Update mode ----

class UpdateModeTest : public DesignerTest {
protected:
    // A part occurrence selected in a saved assembly, holding a stored design.
    void selectStoredPart(const std::string& storedText, int32_t type = partOccurrenceType, int count = 1) {
        const CadDocument part = host.openRunDocument(kPartDocumentKind, "Shaft1", "/work/Shaft1.par");
        host.setCustomProperty(part, "ZELM_Parameters", storedText);
        const CadDocument assembly = host.openRunDocument(kAssemblyDocumentKind, "Asm1", "/work/Asm1.asm");
        std::vector<SelectedItem> items(static_cast<size_t>(count),
                                        SelectedItem{type, "/work/Shaft1.par", part});
        host.setSelection(assembly, items);
    }
    void openForUpdate(int16_t standard = 1) {
        run.updateMode = kTrue;
        open(standard);
    }
    std::string storedDesign(int16_t standard, int16_t materialIndex) {
        RunState stored;
        stored.standardChoosen = standard;
        stored.materialIndex = materialIndex;
        stored.modElasShaft = 200000;
        stored.modRigidity = 77000;
        stored.spMassShaft = 7800;
        stored.shaftModel().Section1(3).setDiameter(0.05);
        return buildParameterText(stored, FixedLocaleSource::point());
    }
};

TEST_F(UpdateModeTest, TheStoredDesignIsReadAndTheDialogOpensOnItsEntry) {
    selectStoredPart(storedDesign(1, 4));
    openForUpdate();
    ASSERT_TRUE(window->loaded());
    EXPECT_EQ(window->loadStatus, 1);
    EXPECT_NEAR(section(3).Diameter(), 0.05, 1e-12);
    EXPECT_EQ(window->btnCreate.caption, root.texts().texts.text(130));
    EXPECT_EQ(window->caption, "ZELM Shaft - Shaft1.par"); // the title names the part updated
    EXPECT_EQ(run.materialIndex, 4);
    materialDisplay.user = [&](frmShaftMaterial& dialog) {
        EXPECT_EQ(dialog.cmbSelectMaterial.listIndex, 4);
    };
    user().click(DesignerButton::SetMaterial);
    EXPECT_EQ(materialDisplay.shown, 1);
    EXPECT_EQ(run.modElasShaft, 200000.0); // no defaults in update mode
}

TEST_F(UpdateModeTest, AnotherStandardsDesignClosesTheWindowSilently) {
    selectStoredPart(storedDesign(2, 0));
    openForUpdate(1);
    EXPECT_FALSE(window->loaded());
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(UpdateModeTest, WithoutOnePartOccurrenceTheDefaultShaftOpens) {
    for (auto [type, count] : {std::pair{1, 1}, std::pair{partOccurrenceType, 2}}) {
        selectStoredPart(storedDesign(1, 0), type, count);
        openForUpdate();
        EXPECT_TRUE(window->loaded());
        EXPECT_NEAR(section(3).Diameter(), 0.034, 1e-12);
        EXPECT_EQ(window->caption, "ZELM Shaft");
        // With the default material, so that the window calculates without an error.
        EXPECT_EQ(run.modElasShaft, 210000.0);
        EXPECT_TRUE(messages.shown.empty());
        window->btnCancel_Click();
    }
}

TEST_F(UpdateModeTest, AnEmptySelectionFailsAndATextWithoutSeparatorReadsNothing) {
    selectStoredPart(storedDesign(1, 0), partOccurrenceType, 0);
    openForUpdate();
    EXPECT_FALSE(window->loaded());

    selectStoredPart("ZELMSH1 only text");
    openForUpdate();
    EXPECT_TRUE(window->loaded());
    EXPECT_NEAR(section(3).Diameter(), 0.034, 1e-12);
}

} // namespace
} // namespace zelm::testing
