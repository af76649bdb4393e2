// StartShaft and UpdateShaft: the run state they record and the life of the window they show.
#include "entry/clsTrunnix.h"
#include "designer/DesignerFixture.h"

namespace zelm::testing {
namespace {

class clsTrunnixTest : public DesignerTest {
protected:
    clsTrunnix& component = root.component();
};

TEST_F(clsTrunnixTest, StartShaftRecordsTheStandardUnchanged) {
    int16_t standard = 7;
    component.StartShaft(standard);
    EXPECT_EQ(standard, 7);
    EXPECT_EQ(run.standardChoosen, 7);
    EXPECT_EQ(run.updateMode, kFalse);
    // No database for standard 7: the message, and the window closes without a modal display.
    EXPECT_EQ(messages.ids(), std::vector<int16_t>{125});
    EXPECT_EQ(display.shown, 0);
    EXPECT_EQ(component.window(), nullptr);
}

TEST_F(clsTrunnixTest, StartShaftAfterACancelledUpdateShowsTheDefaultShaft) {
    int16_t standard = 1;
    // Update mode on a selected object that is not a part occurrence: the default shaft.
    host.setSelection(host.activeDocument(), {SelectedItem{1, "", {}}});
    display.user = [&](frmShaft& shown) {
        DesignerDriver user(shown);
        user.chooseSection(2);
        run.shaftModel().Section1(3).setDiameter(0.05);
        user.click(DesignerButton::Cancel);
    };
    component.UpdateShaft(standard);
    EXPECT_EQ(run.updateMode, kTrue);
    EXPECT_EQ(component.window(), nullptr);
    EXPECT_FALSE(run.hasShaftModel());

    display.user = [&](frmShaft& shown) {
        EXPECT_NEAR(run.shaftModel().Section1(3).Diameter(), 0.034, 1e-12);
        EXPECT_EQ(shown.btnCreate.caption, root.texts().texts.text(7));
        DesignerDriver(shown).closeWindow();
    };
    component.StartShaft(standard);
    EXPECT_EQ(run.updateMode, kFalse);
    EXPECT_EQ(display.shown, 2);
}

TEST_F(clsTrunnixTest, AHiddenWindowIsShownAgainWithItsDesign) {
    int16_t standard = 1;
    display.user = [&](frmShaft& shown) {
        run.shaftModel().Section1(3).setDiameter(0.05);
        shown.setVisible(false); // a Create whose part could not be built
    };
    component.StartShaft(standard);
    ASSERT_NE(component.window(), nullptr);
    frmShaft* hidden = component.window();

    display.user = [&](frmShaft& shown) {
        EXPECT_EQ(&shown, hidden);
        EXPECT_TRUE(shown.visible());
        EXPECT_NEAR(run.shaftModel().Section1(3).Diameter(), 0.05, 1e-12);
        DesignerDriver(shown).click(DesignerButton::Cancel);
    };
    component.UpdateShaft(standard);
    EXPECT_EQ(run.updateMode, kTrue);
    EXPECT_EQ(display.shown, 2);
    EXPECT_EQ(component.window(), nullptr);
}

TEST_F(clsTrunnixTest, AnUpdateWhosePartFailsShowsTheEditedDesignAgain) {
    const CadDocument part = host.openRunDocument(kPartDocumentKind, "/work/shaft.par", "/work");
    const CadDocument assembly = host.openRunDocument(kAssemblyDocumentKind, "/work/gearbox.asm", "/work");
    host.setCustomProperty(
        part, "ZELM_Parameters",
        "ZELMSH1#ER#1#ER#0#ER#0#ER#0#ER#0.022#ER#0.012#ER#False#ER#0#ER#210000#ER#81000#ER#7850");
    host.setSelection(assembly, {SelectedItem{partOccurrenceType, "/work/shaft.par", part}});
    settings.set("ParPath", ZELM_SOURCE_DIR "/data/templates");
    partBuilder.failure = 5;
    int16_t standard = 1;
    display.user = [&](frmShaft& shown) {
        DesignerDriver user(shown);
        user.typeInCell(DesignerList::Sections, row(sections, 2), "30 mm"); // the diameter
        user.click(DesignerButton::Create);
    };
    component.UpdateShaft(standard);
    ASSERT_NE(component.window(), nullptr);
    EXPECT_FALSE(component.window()->visible());

    // The host's command runs again, as the user starts it once more: the design as edited.
    display.user = [&](frmShaft& shown) {
        EXPECT_NEAR(run.shaftModel().Section1(1).Diameter(), 0.03, 1e-12);
        EXPECT_EQ(shown.caption, "ZELM Shaft - shaft.par");
        DesignerDriver(shown).click(DesignerButton::Cancel);
    };
    component.UpdateShaft(standard);
    EXPECT_EQ(display.shown, 2);
    EXPECT_EQ(messages.ids(), std::vector<int16_t>{128});
}

} // namespace
} // namespace zelm::testing
