// What a user can reach: the driver passes an action on only to a control that is enabled,
// visible and on the page that is shown.
#include "DesignerFixture.h"

namespace zelm::testing {
namespace {

class DesignerDriverTest : public DesignerTest {
protected:
    // Section and load counts, each section's diameter and type.
    std::string design() {
        std::string snapshot = std::to_string(model().Count()) + "/" + std::to_string(model().LoadCount());
        for (int16_t i = 1; i <= model().Count(); ++i) {
            snapshot += ' ';
            snapshot +=
                std::to_string(section(i).Diameter()) + ":" + std::to_string(section(i).SectionType());
        }
        return snapshot;
    }
};

TEST_F(DesignerDriverTest, TheDesignPageIsOutOfReachWhileTheResultsPageIsShown) {
    open();
    user().click(DesignerButton::Calculate);
    ASSERT_EQ(window->selectedTab(), 2);
    const std::string before = design();
    const RowHandle diameter = row(sections, 2);
    const RowHandle type = row(sections, 1);
    DesignerDriver driver = user();
    EXPECT_FALSE(driver.canEdit(DesignerList::Sections));
    for (DesignerButton button : {DesignerButton::AddBefore, DesignerButton::AddAfter, DesignerButton::Delete,
                                  DesignerButton::AddLoad, DesignerButton::SetMaterial}) {
        driver.click(button);
    }
    driver.chooseSection(2);
    driver.typeInCell(DesignerList::Sections, diameter, "50");
    driver.chooseInCell(DesignerList::Sections, type, 2);
    driver.chooseFeatureSide(1);
    EXPECT_EQ(design(), before);
    EXPECT_EQ(window->cboSection.text(), "1");
    EXPECT_EQ(materialDisplay.shown, 0);
    EXPECT_TRUE(messages.shown.empty());

    // Back on the design page the same actions reach the window.
    driver.chooseTab(1);
    driver.typeInCell(DesignerList::Sections, row(sections, 2), "50");
    EXPECT_NEAR(section(1).Diameter(), 0.05, 1e-12);
    driver.click(DesignerButton::AddLoad);
    EXPECT_EQ(model().LoadCount(), 2);
}

TEST_F(DesignerDriverTest, TheGraphAndItsCursorAreOutOfReachOnTheDesignPage) {
    open();
    const ResultView& view = window->calculation().view;
    const int16_t kind = view.graphKind;
    const std::string position = view.txtXCoordinate;
    DesignerDriver driver = user();
    driver.chooseGraphKind(3);
    driver.chooseGraphPlane(1);
    driver.pictureMouseDown(100.0);
    driver.pictureMouseUp(100.0);
    EXPECT_EQ(view.graphKind, kind);
    EXPECT_EQ(view.txtXCoordinate, position);

    driver.chooseTab(2);
    driver.chooseGraphKind(3);
    EXPECT_EQ(view.graphKind, 4);
}

TEST_F(DesignerDriverTest, DisabledButtonsAndCellsOfAnotherKindTakeNothing) {
    open();
    ASSERT_FALSE(window->btnRemoveLoad.enabled); // one load station
    DesignerDriver driver = user();
    driver.click(DesignerButton::RemoveLoad);
    EXPECT_EQ(model().LoadCount(), 1);

    const std::string before = design();
    driver.typeInCell(DesignerList::Sections, row(sections, 1), "2"); // the type is a choice
    driver.chooseInCell(DesignerList::Sections, row(sections, 2), 1); // the diameter is typed
    driver.chooseInCell(DesignerList::Sections, row(sections, 1), 5); // no sixth type
    driver.tickCell(DesignerList::Sections, row(sections, 2), true);
    EXPECT_EQ(design(), before);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(DesignerDriverTest, MaterialActionsWithoutTheDialogDoNothing) {
    open();
    DesignerDriver driver = user();
    driver.chooseMaterial(3);
    driver.typeMaterialValue(MaterialValueBox::ModulusOfElasticity, "1");
    driver.leaveMaterialValue(MaterialValueBox::ModulusOfElasticity);
    driver.clickMaterialOk();
    driver.closeMaterialDialog();
    EXPECT_EQ(run.modElasShaft, 210000.0);
    EXPECT_EQ(run.materialIndex, 0);
}

} // namespace
} // namespace zelm::testing
