// Calculate and the page switch, the supports and loads lists, the result lists and help.
#include "DesignerFixture.h"

#include "results/ResultTables.h"

namespace zelm::testing {
namespace {

constexpr double kTol = 1e-12;

class CommandsTest : public DesignerTest {};

TEST_F(CommandsTest, OpeningTheDefaultShaftCalculatesAndShowsTheDesignPage) {
    open();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(window->selectedTab(), 1);
    EXPECT_TRUE(window->picDesignParameterVisible);
    EXPECT_FALSE(window->picCalculatedResultsVisible);
    EXPECT_EQ(window->selectedSupport, 2);
    EXPECT_EQ(window->selectedLoad, 1);
    EXPECT_EQ(shownNumber(supports), 2);
    EXPECT_EQ(shownNumber(loads), 1);
    // The self-weight alone: both supports carry it in the xy plane.
    EXPECT_GT(model().Supports(1).Reaction_XYPlane(), 0.0);
    EXPECT_GT(model().Supports(2).Reaction_XYPlane(), 0.0);
    EXPECT_FALSE(window->calculation().tables.empty());
    EXPECT_EQ(window->calculation().view.graphKind, 1);
    // Two reactions, two slopes and one deflection per plane.
    ASSERT_EQ(resultsXY.rows().size(), 5u);
    ASSERT_EQ(resultsXZ.rows().size(), 5u);
    EXPECT_TRUE(resultsXY.visible());
    const auto& rows = resultsXY.rows();
    EXPECT_EQ(rows[0].label.textId, 87);
    EXPECT_EQ(rows[0].label.text, "Reaction, support 1");
    EXPECT_EQ(rows[3].label.number, "2");
    EXPECT_EQ(rows[3].cell->rowTag, 2);
    EXPECT_EQ(rows[4].label.textId, 89);
    EXPECT_EQ(rows[4].cell->rowTag, 0);
    EXPECT_EQ(resultsXZ.rows()[0].cell->text, "0.00 N");
    EXPECT_EQ(resultsXY.columns().at(1).width, 150);
}

TEST_F(CommandsTest, CalculateGoesToTheResultsPageAndPlacesTheCursor) {
    open();
    window->btnCalculate_Click();
    EXPECT_EQ(window->selectedTab(), 2);
    EXPECT_TRUE(window->picCalculatedResultsVisible);
    EXPECT_FALSE(window->calculation().view.txtXCoordinate.empty());
    EXPECT_EQ(window->mousePointer, MousePointer::Default);
    window->selectTab(1);
    EXPECT_TRUE(window->picDesignParameterVisible);
}

TEST_F(CommandsTest, CalculateTakesTheMethodOfTheSettingThenTheUsersChoice) {
    settings.set(kMethodSetting, "exact");
    open();
    EXPECT_EQ(window->elasticLineMethod(), ElasticLineMethod::Exact);
    window->btnCalculate_Click();
    EXPECT_EQ(window->calculation().tables.method, ElasticLineMethod::Exact);
    EXPECT_TRUE(window->calculation().tables.exactLine);
    window->setElasticLineMethod(ElasticLineMethod::Millimetre);
    window->btnCalculate_Click();
    EXPECT_EQ(window->calculation().tables.method, ElasticLineMethod::Millimetre);
    EXPECT_FALSE(window->calculation().tables.exactLine);
}

TEST_F(CommandsTest, GraphOptionsFollowTheUsersChoice) {
    open();
    window->btnCalculate_Click();
    const ResultView& view = window->calculation().view;
    window->chooseGraphPlane(1);
    EXPECT_EQ(view.graphPlane, 2);
    window->chooseGraphKind(6); // torsion: the planes are disabled and ignore a click
    EXPECT_EQ(view.graphKind, 7);
    EXPECT_FALSE(view.optPlane[0].enabled);
    window->chooseGraphPlane(0);
    EXPECT_EQ(view.graphPlane, 2);
    window->chooseGraphKind(1); // moment: enabled again, the plane kept
    EXPECT_TRUE(view.optPlane[0].enabled);
    EXPECT_EQ(view.graphPlane, 2);
    EXPECT_EQ(view.lblUnit[0], "N·m");
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(CommandsTest, TorquesMustBalance) {
    open();
    window->btnAddLoad_Click();
    model().Loads(1).setTorque(10.0);
    model().Loads(2).setTorque(-10.0);
    window->btnCalculate_Click();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(window->selectedTab(), 2);

    model().Loads(2).setTorque(-9.0);
    window->btnCalculate_Click();
    EXPECT_EQ(messages.shown, (std::vector<std::pair<int16_t, MessageIcon>>{{94, MessageIcon::Warning}}));
    EXPECT_EQ(window->selectedTab(), 1);

    // Opening the results page calculates too, and comes back to the design page.
    window->selectTab(2);
    EXPECT_EQ(messages.ids(), (std::vector<int16_t>{94, 94}));
    EXPECT_EQ(window->selectedTab(), 1);
    EXPECT_TRUE(window->picDesignParameterVisible);
}

TEST_F(CommandsTest, SupportsAtTheSamePositionStopCalculate) {
    open();
    // Support 1 at the end of section 2, support 2 at distance 0 of section 3.
    chooseSupport(1, 0);
    chooseSupport(2, 1);
    typeSupport(3, "0.02 m");
    chooseSupport(1, 1);
    chooseSupport(2, 2);
    ASSERT_EQ(model().Supports(1).ElementNumber(), 2);
    ASSERT_NEAR(model().Supports(1).SupportDistance(), 0.02, kTol);
    ASSERT_EQ(model().Supports(2).ElementNumber(), 3);
    window->btnCalculate_Click();
    EXPECT_EQ(messages.shown, (std::vector<std::pair<int16_t, MessageIcon>>{{113, MessageIcon::Warning}}));
    EXPECT_EQ(window->selectedTab(), 1);
}

TEST_F(CommandsTest, ASupportOffTheShaftFailsOnlyThePositionStage) {
    open();
    // As a damaged stored design can hold it: support 1 on a section the shaft cannot have. The
    // position stage stops at it, leaving both positions at 0, and the duplicate test judges that.
    model().Supports(1).setElementNumber(30);
    window->btnCalculate_Click();
    EXPECT_EQ(messages.shown, (std::vector<std::pair<int16_t, MessageIcon>>{{113, MessageIcon::Warning}}));
    EXPECT_EQ(window->selectedTab(), 1);
    EXPECT_EQ(window->mousePointer, MousePointer::Default);
}

TEST_F(CommandsTest, SupportDistanceBeyondTheSectionIsRefused) {
    open();
    typeSupport(3, "0.02 m");
    EXPECT_EQ(messages.ids(), std::vector<int16_t>{93});
    EXPECT_EQ(messages.shown[0].second, MessageIcon::Warning);
    EXPECT_NEAR(model().Supports(2).SupportDistance(), 0.012, kTol);
    EXPECT_EQ(supports.getCell(row(supports, 3), 1).text, "12.000 mm");
    typeSupport(3, "6");
    EXPECT_NEAR(model().Supports(2).SupportDistance(), 0.006, kTol);
    typeSupport(3, "0.012 m");
    EXPECT_NEAR(model().Supports(2).SupportDistance(), 0.012, kTol);
    // An entry the host cannot read puts the support at the left end of its section.
    typeSupport(3, "twelve");
    EXPECT_EQ(model().Supports(2).SupportDistance(), 0.0);
    EXPECT_EQ(messages.shown.size(), 1u);
}

TEST_F(CommandsTest, SupportMovedToSectionSixStaysFirst) {
    open();
    chooseSupport(1, 0); // show support 1
    EXPECT_EQ(window->selectedSupport, 1);
    EXPECT_EQ(shownNumber(supports), 1);
    chooseSupport(2, 5);
    EXPECT_EQ(model().Supports(1).ElementNumber(), 6);
    EXPECT_EQ(model().Supports(1).SupportDistance(), 0.0);
    EXPECT_EQ(model().Supports(2).ElementNumber(), 6);
    EXPECT_NEAR(model().Supports(2).SupportDistance(), 0.012, kTol);
    // The support highlighted in the sketch is the one shown.
    EXPECT_EQ(window->selectedSupport, 1);
}

TEST_F(CommandsTest, AxialRigidityGoesToExactlyOneSupport) {
    open();
    supports.setChecked(row(supports, 4), true);
    EXPECT_EQ(model().Supports(2).AxiallyRigid(), kTrue);
    EXPECT_EQ(model().Supports(1).AxiallyRigid(), kFalse);
    supports.setChecked(row(supports, 4), false);
    EXPECT_EQ(model().Supports(2).AxiallyRigid(), kFalse);
    EXPECT_EQ(model().Supports(1).AxiallyRigid(), kTrue);
}

TEST_F(CommandsTest, AddingLoadsShowsTheNewStationAndStopsAtFifteen) {
    open();
    EXPECT_FALSE(window->btnRemoveLoad.enabled);
    window->btnAddLoad_Click();
    EXPECT_EQ(model().LoadCount(), 2);
    EXPECT_EQ(model().Loads(1).ElementNumber(), 1);
    EXPECT_EQ(model().Loads(2).ElementNumber(), 3);
    // The new station went before the old one: the list shows it under its number, 1.
    EXPECT_EQ(shownNumber(loads), 1);
    EXPECT_EQ(window->selectedLoad, 1);
    EXPECT_TRUE(window->btnRemoveLoad.enabled);
    while (model().LoadCount() < 15) {
        window->btnAddLoad_Click();
    }
    EXPECT_FALSE(window->btnAddLoad.enabled);
    EXPECT_EQ(loads.getCell(row(loads, 1), 1).choices.size(), 15u);
    window->btnRemoveLoad_Click();
    EXPECT_TRUE(window->btnAddLoad.enabled);
    EXPECT_EQ(model().LoadCount(), 14);
    // The highest number went: the list shows the new last station.
    EXPECT_EQ(shownNumber(loads), 14);
}

TEST_F(CommandsTest, MomentsTakeANumberWithTheirUnitAndKeepTheOldValueOtherwise) {
    open();
    typeLoad(6, "12  N·m");
    EXPECT_EQ(model().Loads(1).BendingMoment_XYPlane(), 12.0);
    EXPECT_EQ(loads.getCell(row(loads, 6), 1).text, "12  N·m");
    typeLoad(6, "abc");
    EXPECT_EQ(model().Loads(1).BendingMoment_XYPlane(), 12.0);
    typeLoad(9, "1.23456");
    EXPECT_EQ(model().Loads(1).Torque(), 1.235);
    typeLoad(4, "2 kN");
    EXPECT_EQ(model().Loads(1).RadialForce_XYPlane(), 2000.0);
    typeLoad(5, "lots");
    EXPECT_EQ(model().Loads(1).RadialForce_XZPlane(), 0.0);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(CommandsTest, LoadDistanceBeyondTheSectionAndSectionChanges) {
    open();
    typeLoad(3, "0.009 m");
    EXPECT_EQ(messages.ids(), std::vector<int16_t>{93});
    EXPECT_NEAR(model().Loads(1).loadDistance(), 0.004, kTol);
    window->btnAddLoad_Click(); // station 1 on section 1, station 2 the old one
    chooseLoad(1, 1);
    EXPECT_EQ(window->selectedLoad, 2);
    chooseLoad(2, 0); // station 2 to section 1 at 0: sorted... both at 0 on section 1
    EXPECT_EQ(model().Loads(2).ElementNumber(), 1);
    chooseLoad(2, 4); // station 2 to section 5: stays last
    EXPECT_EQ(model().Loads(2).ElementNumber(), 5);
    chooseLoad(1, 0); // show station 1, move it to section 6: it becomes number 2
    chooseLoad(2, 5);
    EXPECT_EQ(model().Loads(1).ElementNumber(), 5);
    EXPECT_EQ(model().Loads(2).ElementNumber(), 6);
    EXPECT_EQ(shownNumber(loads), 1);
}

TEST_F(CommandsTest, HelpFollowsThePageAndClosesWithTheWindow) {
    open();
    window->btnHelp_Click();
    EXPECT_EQ(viewer.lastTopic, 20);
    window->btnCalculate_Click();
    window->btnHelp_Click();
    EXPECT_EQ(viewer.lastTopic, 30);
    EXPECT_EQ(help.lastHelpTopic, 30);
    window->btnCancel_Click();
    EXPECT_FALSE(window->loaded());
    EXPECT_EQ(viewer.closed, 1);
    EXPECT_EQ(help.lastHelpTopic, 0);
    EXPECT_FALSE(run.hasShaftModel());

    open();
    window->btnHelp_Click();
    viewer.closeByUser();
    window->Form_Unload();
    EXPECT_EQ(viewer.closed, 1);
}

TEST_F(CommandsTest, UnloadClearsTheRunState) {
    open();
    run.selectedMaterial = "x";
    run.materialIndex = 3;
    int closed = 0;
    window->unloaded = [&] { ++closed; };
    window->btnCancel_Click();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(run.materialIndex, 0);
    EXPECT_EQ(run.modElasShaft, 0.0);
    EXPECT_TRUE(run.selectedMaterial.empty());
    EXPECT_EQ(window->loadStatus, 0);
    EXPECT_FALSE(window->calculation().database.isOpen());
}

TEST_F(CommandsTest, AnUnsavedAssemblyIsRefusedAtTheFirstActivation) {
    host.openRunDocument(kAssemblyDocumentKind, "Asm1");
    open();
    EXPECT_EQ(messages.shown, (std::vector<std::pair<int16_t, MessageIcon>>{{110, MessageIcon::Warning}}));
    EXPECT_FALSE(window->loaded());

    messages.shown.clear();
    host.openRunDocument(kAssemblyDocumentKind, "Asm2", "/work/Asm2.asm");
    open();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(window->loadStatus, 1);
}

TEST_F(CommandsTest, ADatabaseThatCannotOpenClosesTheWindow) {
    open(5);
    EXPECT_EQ(messages.shown, (std::vector<std::pair<int16_t, MessageIcon>>{{125, MessageIcon::Error}}));
    EXPECT_FALSE(window->loaded());
}

TEST_F(CommandsTest, WithoutAHostLoadReportsTheErrorAndActivateCloses) {
    host.setRunning(false);
    open();
    // The units cannot be read: the general message ends the Load; the first activation cannot
    // ask the host either and closes the window as for an unsaved assembly.
    EXPECT_EQ(messages.ids(), (std::vector<int16_t>{129, 110}));
    EXPECT_FALSE(window->loaded());
    EXPECT_FALSE(run.hasShaftModel());
}

TEST_F(CommandsTest, MissingTextsCloseTheWindowSilently) {
    settings.set("ResourcePath", "");
    open();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_FALSE(window->loaded());
}

} // namespace
} // namespace zelm::testing
