#include "ResultViewFixture.h"
#include "support/PlainNumber.h"

using namespace zelm;
using namespace zelm::testing;

namespace {

// On the 300 mm shaft one millimetre is 11 picture units from x0 = 817.
double pictureX(double millimetres) {
    return 817 + millimetres * 11;
}

} // namespace

TEST(Cursor, OpeningTheResultsPagePutsTheCursorInTheMiddle) {
    ResultPage page(threeHundredMillimetreShaft());
    ResultView& view = *page.view;
    // X = 2500 maps to Round((2500 - 817) * 3 / 33) = 153 mm.
    EXPECT_EQ(view.positionAt(2500), 153);
    EXPECT_EQ(view.cursorX, 153);
    EXPECT_EQ(view.txtXCoordinate, "153.000 mm");
    EXPECT_EQ(view.pictureXAt(153), pictureX(153));
    for (const LineControl& line : {view.lineDrag(), view.shLineDrag()}) {
        EXPECT_EQ(line.x1, 2500);
        EXPECT_EQ(line.x2, 2500);
        EXPECT_EQ(line.y1, 0);
        EXPECT_EQ(line.y2, 1000);
        EXPECT_EQ(line.colour, kCursorColour);
    }
    EXPECT_TRUE(view.lineDrag().visible);
    EXPECT_FALSE(view.shLineDrag().visible);
    // Half-way values go to the even millimetre: 5.5 units right of 817 is 0.5 mm.
    EXPECT_EQ(view.positionAt(817 + 5.5), 0);
    EXPECT_EQ(view.positionAt(817 + 16.5), 2);
}

TEST(Cursor, DraggingMovesTheShadowAndReleaseCommitsIt) {
    ResultPage page(threeHundredMillimetreShaft());
    ResultView& view = *page.view;
    view.pictCalRes_MouseDown(pictureX(40));
    EXPECT_EQ(view.dragging, kTrue);
    EXPECT_EQ(view.pictCalResMousePointer, GraphPointer::SizeWestEast);
    EXPECT_EQ(view.cursorX, 40);
    EXPECT_FALSE(view.shLineDrag().visible); // shown with the first move
    view.pictCalRes_MouseMove(pictureX(100));
    EXPECT_TRUE(view.shLineDrag().visible);
    EXPECT_FALSE(view.lineDrag().visible);
    EXPECT_EQ(view.cursorX, 100);
    EXPECT_EQ(view.txtXCoordinate, "100.000 mm");
    EXPECT_EQ(view.txtValue,
              page.host->formatUnit(UnitType::Force, shearForceAt(page.inputs(), 100, Plane::XY)));
    view.pictCalRes_MouseUp(pictureX(100));
    EXPECT_EQ(view.dragging, kFalse);
    EXPECT_TRUE(view.lineDrag().visible);
    EXPECT_FALSE(view.shLineDrag().visible);
    EXPECT_EQ(view.lineDrag().x1, pictureX(100));
    EXPECT_EQ(view.pictCalResMousePointer, GraphPointer::Default);
    EXPECT_TRUE(page.messages.shown.empty());
}

TEST(Cursor, DraggingPastAnEndClampsTheCursorToThatEnd) {
    ResultPage page(threeHundredMillimetreShaft());
    ResultView& view = *page.view;
    const auto valueAt = [&](double x) {
        return page.host->formatUnit(UnitType::Force, shearForceAt(page.inputs(), x, Plane::XY));
    };
    view.pictCalRes_MouseDown(pictureX(250));
    for (const double beyond : {301.0, 320.0, 5000.0}) {
        view.pictCalRes_MouseMove(pictureX(beyond));
        EXPECT_TRUE(view.shLineDrag().visible);
        EXPECT_EQ(view.shLineDrag().x1, pictureX(300));
        EXPECT_EQ(view.cursorX, 300);
        EXPECT_EQ(view.txtXCoordinate, "300.000 mm");
        EXPECT_EQ(view.txtValue, valueAt(300));
    }
    view.pictCalRes_MouseMove(pictureX(-40));
    EXPECT_EQ(view.shLineDrag().x1, pictureX(0));
    EXPECT_EQ(view.cursorX, 0);
    EXPECT_EQ(view.txtXCoordinate, "0.000 mm");
    EXPECT_EQ(view.txtValue, valueAt(0));

    // Released outside: the committed line stands at the end, with its readouts.
    view.pictCalRes_MouseMove(pictureX(320));
    view.pictCalRes_MouseUp(pictureX(320));
    EXPECT_TRUE(view.lineDrag().visible);
    EXPECT_EQ(view.lineDrag().x1, pictureX(300));
    EXPECT_EQ(view.txtXCoordinate, "300.000 mm");
    EXPECT_EQ(view.txtValue, valueAt(300));
    // The next graph kind takes the cursor from the end back to the start, line and readouts.
    view.optGraph_Click(1);
    EXPECT_EQ(view.cursorX, 0);
    EXPECT_EQ(view.lineDrag().x1, pictureX(0));
    EXPECT_EQ(view.txtXCoordinate, "0.000 mm");
    EXPECT_TRUE(page.messages.shown.empty());
}

TEST(Cursor, ASingleClickShowsTheValueAtTheClickedPosition) {
    ResultPage page(threeHundredMillimetreShaft());
    ResultView& view = *page.view;
    const auto valueAt = [&](double x) {
        return page.host->formatUnit(UnitType::Force, shearForceAt(page.inputs(), x, Plane::XY));
    };
    // Opening the page shows the value at the opening position, 153 mm.
    EXPECT_EQ(view.txtValue, valueAt(153));
    for (const double x : {20.0, 139.0, 120.0}) {
        view.pictCalRes_MouseDown(pictureX(x));
        EXPECT_EQ(view.txtXCoordinate, page.host->formatUnit(UnitType::Length, x / 1000, 3));
        EXPECT_EQ(view.txtValue, valueAt(x));
        view.pictCalRes_MouseUp(pictureX(x));
        EXPECT_EQ(view.txtValue, valueAt(x));
        EXPECT_EQ(view.lineDrag().x1, pictureX(x));
    }
    // Hovering afterwards keeps the cursor and its value.
    view.pictCalRes_MouseMove(pictureX(200));
    EXPECT_EQ(view.cursorX, 120);
    EXPECT_EQ(view.lineDrag().x1, pictureX(120));
    EXPECT_EQ(view.txtValue, valueAt(120));
}

TEST(Cursor, PressesAreAcceptedFromOneMillimetreLeftOfTheShaftToOneShortOfItsEnd) {
    // A press a millimetre left of the shaft puts the cursor at its start.
    const struct {
        double millimetres;
        bool accepted;
        double cursor;
    } cases[] = {{-2, false, 0},   {-1, true, 0},   {0, true, 0},
                 {299, true, 299}, {300, false, 0}, {310, false, 0}};
    for (const auto& c : cases) {
        ResultPage page(threeHundredMillimetreShaft());
        ResultView& view = *page.view;
        view.pictCalRes_MouseDown(pictureX(c.millimetres));
        EXPECT_EQ(view.dragging != kFalse, c.accepted) << c.millimetres;
        if (c.accepted) {
            EXPECT_EQ(view.cursorX, c.cursor);
            EXPECT_EQ(view.txtXCoordinate, page.host->formatUnit(UnitType::Length, c.cursor / 1000, 3));
            // The table kinds read their value at the committed cursor.
            view.pictCalRes_MouseUp(pictureX(c.millimetres));
            for (int16_t kind : {1, 2, 3}) {
                view.optGraph_Click(kind);
                view.optPlane_Click(2);
            }
            EXPECT_TRUE(page.messages.shown.empty()) << c.millimetres;
            EXPECT_FALSE(page.curve().empty());
        } else {
            EXPECT_EQ(view.cursorX, 0);
            EXPECT_EQ(view.txtXCoordinate, "");
            EXPECT_EQ(view.txtValue, "");
            EXPECT_EQ(view.pictCalResMousePointer, GraphPointer::Default);
            // A release after a refused press empties the readouts again.
            view.pictCalRes_MouseUp(pictureX(c.millimetres));
            EXPECT_EQ(view.txtXCoordinate, "");
        }
    }
}

TEST(Cursor, MomentReadsTheTableAtTheWholeMillimetreAndBendTheExactStress) {
    ResultPage page(threeHundredMillimetreShaft());
    ResultView& view = *page.view;
    view.optGraph_Click(1);
    view.pictCalRes_MouseDown(pictureX(75));
    view.pictCalRes_MouseMove(pictureX(75));
    EXPECT_EQ(view.lblUnit[0], "N·m");
    const double moment = tableValueAt(page.tables, page.tables.momentXY, 75);
    EXPECT_NEAR(parsePlainDouble(view.txtValue).value_or(1e9), moment, 5e-7);
    view.pictCalRes_MouseUp(pictureX(75));
    view.optGraph_Click(4);
    EXPECT_EQ(view.lblUnit[0], "");
    EXPECT_EQ(view.txtValue,
              page.host->formatUnit(UnitType::Stress, bendingStressAt(page.inputs(), 75, Plane::XY) / 1e-6));
}

TEST(Cursor, AReadoutThatCannotBeTakenEmptiesBothReadouts) {
    ResultPage page(threeHundredMillimetreShaft());
    ResultView& view = *page.view;
    view.pictCalRes_MouseDown(pictureX(10));
    page.host->setRunning(false);
    view.pictCalRes_MouseMove(pictureX(30));
    EXPECT_TRUE(page.messages.shown.empty());
    EXPECT_TRUE(view.shLineDrag().visible);
    EXPECT_EQ(view.cursorX, 30);
    EXPECT_EQ(view.txtXCoordinate, "");
    EXPECT_EQ(view.txtValue, "");
}
