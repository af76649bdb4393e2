#include "ResultViewFixture.h"

#include "results/PointForces.h"
#include "support/DecimalCharacter.h"
#include "support/PlainNumber.h"

#include <cmath>
#include <optional>

using namespace zelm;
using namespace zelm::testing;

TEST(Graph, CalculateShowsTheShearForceInTheXyPlaneAcrossTheShaft) {
    ResultPage page(threeHundredMillimetreShaft());
    ResultView& view = *page.view;
    EXPECT_EQ(view.graphKind, 1);
    EXPECT_EQ(view.graphPlane, 1);
    EXPECT_TRUE(view.optGraph[0].value);
    EXPECT_TRUE(view.optPlane[0].value);
    EXPECT_EQ(view.mousePointer, GraphPointer::Default);
    EXPECT_TRUE(page.messages.shown.empty());

    EXPECT_EQ(page.pictCalRes.ScaleWidth(), 5000);
    EXPECT_EQ(page.pictCalRes.ScaleHeight(), 1000);
    ASSERT_FALSE(page.pictCalRes.lines().empty());
    EXPECT_EQ(page.pictCalRes.lines()[0],
              (PictureLine{0, 500, 5000, 500, kMagenta, 1, LineStyle::Dot, 5000, 1000}));
    // The grey sketch is redrawn with the first items selected, picShaft included.
    EXPECT_EQ(page.picShaft.lines()[2].colour, kBlue);

    // Sampled every 1/15 mm: 4500 intervals drawn as 2250 segments from 817 to 817 + 300 * 33 / 3.
    const auto points = page.curvePoints();
    ASSERT_EQ(points.size(), 2251u);
    EXPECT_EQ(points.front().first, 817);
    EXPECT_DOUBLE_EQ(points.back().first, 4117);
    EXPECT_DOUBLE_EQ(points[1].first, 817 + (2.0 / 15) * 11);
    // Both clamps hold 0 in the range, so the curve spans (H - 100) / 4 units.
    const auto [low, high] = page.curveExtent();
    EXPECT_NEAR(high - low, 225, 1e-9);
    // The largest force is support 1's reaction at x = 0, drawn highest, (H - 100) / 4 above the
    // lowest point.
    EXPECT_EQ(points.front().second, low);
    EXPECT_GT(page.run.shaftModel().Supports(1).Reaction_XYPlane(), 0);
}

// Each graph draws its quantity along the whole shaft, in proportion: the curve's heights, mapped
// back through the straight line that fits them best, give the value at every point (off by at
// most a few points next to the jumps at the load and supports, where a sample may lie on either side).
TEST(Graph, EachKindDrawsItsQuantityInProportionAlongTheShaft) {
    const struct {
        int16_t option;
        double (*value)(const PointForceInputs&, double, Plane, Side);
    } cases[] = {{1, bendingMomentAt}, {4, bendingStressAt}, {5, shearStressAt}};
    for (const auto& c : cases) {
        ResultPage page(threeHundredMillimetreShaft());
        page.view->optGraph_Click(c.option);
        EXPECT_TRUE(page.messages.shown.empty()) << c.option;
        const auto points = page.curvePoints();
        ASSERT_GT(points.size(), 100u) << c.option;
        EXPECT_EQ(points.front().first, 817) << c.option; // the shaft's ends, 11 units per mm
        EXPECT_NEAR(points.back().first, 4117, 11 * 2 + 1e-9) << c.option;
        // Least squares y = a + b * value.
        std::vector<double> values;
        double sv = 0, sy = 0, svv = 0, svy = 0;
        for (const auto& [x, y] : points) {
            const double v = c.value(page.inputs(), (x - 817) / 11, Plane::XY, Side::AtPoint);
            values.push_back(v);
            sv += v;
            sy += y;
            svv += v * v;
            svy += v * y;
        }
        const double n = static_cast<double>(points.size());
        const double b = (n * svy - sv * sy) / (n * svv - sv * sv);
        const double a = (sy - b * sv) / n;
        EXPECT_LT(b, 0) << c.option; // larger values are drawn higher
        std::size_t off = 0;
        for (std::size_t k = 0; k < points.size(); ++k) {
            off += std::fabs(a + b * values[k] - points[k].second) > 2.0 ? 1 : 0;
        }
        EXPECT_LE(off, 4u) << c.option;
    }
}

TEST(Graph, AllZeroSamplesLieOnTheZeroLine) {
    // No torque and no axial force anywhere: torsion and tension are 0 along the whole shaft.
    for (int16_t option : {6, 7}) {
        ResultPage page(threeHundredMillimetreShaft());
        page.view->optGraph_Click(option);
        const auto [low, high] = page.curveExtent();
        EXPECT_EQ(low, 500) << option;
        EXPECT_EQ(high, 500) << option;
        EXPECT_EQ(page.curvePoints().size(), 1501u) << option;
    }
}

TEST(Graph, MomentWithEveryMomentNegativeKeepsTheFirstSampleAsTop) {
    // A heavy load on a right overhang bends the whole span the other way.
    ZELMShafts shaft = makeShaft(std::vector<SectionSpec>(3, {100, 40}));
    shaft.Supports(2).setElementNumber(2);
    shaft.Supports(2).setSupportDistance(0.1);
    shaft.Loads(1).setElementNumber(3);
    shaft.Loads(1).setloadDistance(0.1);
    shaft.Loads(1).setRadialForce_XYPlane(5000);
    ResultPage page(shaft);
    page.view->optGraph_Click(1);
    // top = the first sample (0 at x = 0), bottom the most negative moment: the curve runs from
    // the zero line down to H/2 + (H - 100)/2.
    const auto [low, high] = page.curveExtent();
    EXPECT_EQ(page.curvePoints().front().second, 500);
    EXPECT_NEAR(low, 500, 1e-9);
    EXPECT_NEAR(high, 950, 1e-9);
    EXPECT_EQ(page.view->lblUnit[0], "N·m");
}

TEST(Graph, RotationAndDeflectionScaleFromTheTablesRoundedToSixDecimals) {
    ResultPage page(makeShaft({{10, 10}}));
    ResultView& view = *page.view;
    // Tables of our own for a 10 mm shaft (entries 0..10).
    auto fill = [&](std::vector<double>& table, std::vector<double> values) { table = std::move(values); };
    const struct {
        int16_t option;
        std::vector<double> values;
        double expectedK; // units per table unit
        double firstY;
    } cases[] = {
        // Tiny slopes round to 0 at six decimals: k = 900 / 2.
        {2, {4e-7, 1e-7, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 450, 500 - 4e-7 * 450},
        // A real range: top 0.002, bottom clamped to 0.
        {2, {0.001, 0.002, 0.001, 0, 0, 0, 0, 0, 0, 0, 0}, 900 / 0.002 / 2, 500 - 0.001 * 900 / 0.002 / 2},
        // Deflection: the entry at x = L decides top although the curve ends at L - 1; bottom
        // (the first entry, positive) is not clamped.
        {3, {0.5, 1, 1, 1, 1, 1, 1, 1, 1, 1, 4}, 900 / 4.5 / 2, 500 - 0.5 * 900 / 4.5 / 2},
    };
    for (const auto& c : cases) {
        fill(c.option == 2 ? page.tables.slopeXY : page.tables.deflectionXY, c.values);
        view.optGraph_Click(c.option);
        const auto points = page.curvePoints();
        ASSERT_EQ(points.size(), 6u) << c.option; // entries 0..9: 0-2-4-6-8 and the leftover 8-9
        EXPECT_NEAR(points.front().second, c.firstY, 1e-9) << c.option;
        EXPECT_NEAR(points[1].second, 500 - c.values[2] * c.expectedK, 1e-9) << c.option;
        EXPECT_EQ(points.front().first, 1250) << c.option; // a shaft of 25 mm or less
    }
}

TEST(Graph, TorsionDisablesThePlanesAndMomentBringsThemBackWithThePlaneKept) {
    ResultPage page(threeHundredMillimetreShaft());
    ResultView& view = *page.view;
    view.optPlane_Click(1);
    EXPECT_EQ(view.graphPlane, 2);
    view.optGraph_Click(6);
    for (const GraphOption& option : view.optPlane) {
        EXPECT_FALSE(option.enabled);
    }
    EXPECT_EQ(view.lblUnit[0], "");
    view.optGraph_Click(1);
    for (const GraphOption& option : view.optPlane) {
        EXPECT_TRUE(option.enabled);
    }
    EXPECT_EQ(view.graphPlane, 2);
    EXPECT_TRUE(view.optPlane[1].value);
    // The moment readout is the xz table at the cursor, six decimals, written plainly.
    const double expected = roundForDisplay(tableValueAt(page.tables, page.tables.momentXZ, view.cursorX),
                                            "0.000000", FixedLocaleSource::point());
    EXPECT_EQ(parsePlainDouble(view.txtValue).value_or(-1e9), expected) << view.txtValue;
}

TEST(Graph, ReadoutsFollowTheKindAndTheUnitOfEachQuantity) {
    ResultPage page(threeHundredMillimetreShaft(), ",");
    ResultView& view = *page.view;
    const double x = view.cursorX;
    ASSERT_EQ(x, 153);
    EmbeddedHost& host = *page.host;
    const PointForceInputs inputs = page.inputs();
    // The readout shown after Calculate was taken at the cursor's previous position (0).
    view.optGraph_Click(0);
    EXPECT_EQ(view.txtValue, host.formatUnit(UnitType::Force, shearForceAt(inputs, x, Plane::XY)));
    EXPECT_NE(view.txtValue.find(','), std::string::npos);
    view.optGraph_Click(4);
    EXPECT_EQ(view.txtValue, host.formatUnit(UnitType::Stress, bendingStressAt(inputs, x, Plane::XY) / 1e-6));
    view.optGraph_Click(2);
    EXPECT_EQ(view.txtValue,
              host.formatUnit(UnitType::Angle, tableValueAt(page.tables, page.tables.slopeXY, x), 4));
    view.optPlane_Click(2);
    EXPECT_EQ(view.txtValue,
              host.formatUnit(UnitType::Angle, tableValueAt(page.tables, page.tables.slopeSum, x), 4));
    view.optGraph_Click(3);
    EXPECT_EQ(
        view.txtValue,
        host.formatUnit(UnitType::Length, tableValueAt(page.tables, page.tables.deflectionSum, x) / 1000, 3));
    view.optGraph_Click(1);
    EXPECT_NE(view.txtValue.find(','), std::string::npos) << view.txtValue;
    EXPECT_EQ(view.txtValue.find('E'), std::string::npos) << view.txtValue;
    // The resultant of the point evaluations: both planes at the same position.
    view.optGraph_Click(5);
    EXPECT_EQ(view.txtValue,
              host.formatUnit(UnitType::Stress, std::hypot(shearStressAt(inputs, x, Plane::XY),
                                                           shearStressAt(inputs, x, Plane::XZ)) /
                                                    1e-6));
    EXPECT_TRUE(page.messages.shown.empty());
}

TEST(Graph, ACursorAtOrBeyondTheEndGoesBackToZeroOnTheNextKind) {
    ResultPage page(threeHundredMillimetreShaft());
    page.view->cursorX = 300;
    page.view->optGraph_Click(1);
    EXPECT_EQ(page.view->cursorX, 0);
    page.view->cursorX = 299;
    page.view->optGraph_Click(0);
    EXPECT_EQ(page.view->cursorX, 299);
}

TEST(Graph, LongShaftsAreSampledPerMillimetreAtScaleOne) {
    ResultPage page(makeShaft({{7000, 120}, {7000, 120}}));
    EXPECT_EQ(page.pictCalRes.ScaleWidth(), 7000);
    const auto points = page.curvePoints();
    ASSERT_EQ(points.size(), 7001u); // samples 0..14000, every second one
    EXPECT_EQ(points.front().first, 1167);
    EXPECT_DOUBLE_EQ(points.back().first, 1167 + 14000 / 3.0);
}

TEST(Graph, WithoutTheHostTheGraphsReportAndPlotNothingExceptDeflection) {
    ResultPage page(threeHundredMillimetreShaft());
    page.host->setRunning(false);
    const size_t before = page.pictCalRes.lines().size();
    page.view->optGraph_Click(1);
    EXPECT_EQ(page.messages.ids(), (std::vector<int16_t>{kGeneralErrorId}));
    EXPECT_EQ(page.pictCalRes.lines().size(), before);
    EXPECT_EQ(page.view->mousePointer, GraphPointer::Default);

    // Deflection goes on step by step: no readout, but the curve.
    page.messages.shown.clear();
    const std::string previous = page.view->txtValue;
    page.view->optGraph_Click(3);
    EXPECT_TRUE(page.messages.shown.empty());
    EXPECT_EQ(page.view->txtValue, previous);
    EXPECT_EQ(page.curvePoints().size(), 151u);
}

TEST(Graph, EachKindTakesTheSketchScaleAtItsOwnStep) {
    // The shaft was edited to about 14 m and the design page redrawn, but not calculated again:
    // the sketch is about 7025 units wide while the graph picture still has 5000.
    const struct {
        int16_t option;
        bool zeroLineUnderSketchWidth;
        bool widthTaken;
        size_t messages;
    } cases[] = {
        {0, true, true, 0}, // force: width and height before drawing
        {1, true, true, 0}, // moment: width before drawing
        // Torsion and tension: width after the zero line; the stresses beyond the calculated
        // 300 mm have no section, so those plots stop there too.
        {6, false, true, 1},
        {7, false, true, 1},
        {2, false, false, 1}, // rotation: no scale; the old tables end at 300 mm, so the plot stops
    };
    for (const auto& c : cases) {
        ResultPage page(threeHundredMillimetreShaft());
        page.run.shaftModel().Section1(1).setLength(13.8);
        page.sketch.drawShaft(page.run.shaftModel(), page.length(), 1, 2, 1);
        const double sketchWidth = page.picShaft.ScaleWidth();
        ASSERT_NEAR(sketchWidth, 7025, 1e-9);
        page.view->optGraph_Click(c.option);
        ASSERT_FALSE(page.pictCalRes.lines().empty()) << c.option;
        const PictureLine& zeroLine = page.pictCalRes.lines().front();
        const double zeroLineWidth = c.zeroLineUnderSketchWidth ? sketchWidth : 5000;
        EXPECT_EQ(zeroLine.colour, kMagenta) << c.option;
        EXPECT_EQ(zeroLine.scaleWidth, zeroLineWidth) << c.option;
        EXPECT_EQ(zeroLine.x2, zeroLineWidth) << c.option;
        EXPECT_EQ(page.pictCalRes.ScaleWidth(), c.widthTaken ? sketchWidth : 5000) << c.option;
        EXPECT_EQ(page.messages.shown.size(), c.messages) << c.option;
        // The grey outline is drawn again behind every graph.
        EXPECT_GT(page.pictCalRes.lines().size(), 1u) << c.option;
    }
}

TEST(Graph, HugeValuesAreWrittenInFullAndARangeThatOverflowsStopsThePlot) {
    ResultPage page(threeHundredMillimetreShaft());
    ResultView& view = *page.view;
    // A moment far beyond any real shaft is still written as its plain digits.
    std::fill(page.tables.momentXY.begin(), page.tables.momentXY.end(), 1e70);
    view.optGraph_Click(1);
    EXPECT_EQ(parsePlainDouble(view.txtValue).value_or(0), 1e70) << view.txtValue;
    EXPECT_TRUE(page.messages.shown.empty());

    // top + |bottom| overflows: the general message and no curve, not a flat line on the zero line.
    std::fill(page.tables.slopeXY.begin(), page.tables.slopeXY.end(), 0.0);
    page.tables.slopeXY[1] = 1e308;
    page.tables.slopeXY[2] = -1e308;
    view.optGraph_Click(2);
    EXPECT_EQ(page.messages.ids(), (std::vector<int16_t>{kGeneralErrorId}));
    EXPECT_TRUE(page.curve().empty());
}

TEST(Graph, AShaftShorterThanAMillimetreScalesItsDeflectionButDrawsNoCurve) {
    // Entries 0 to L - 1 hold nothing to draw, entries 0 to L one value to scale by.
    ResultPage page(makeShaft({{0.6, 0.5}}));
    page.view->optGraph_Click(3);
    EXPECT_TRUE(page.messages.shown.empty());
    EXPECT_TRUE(page.curve().empty());
    EXPECT_FALSE(page.pictCalRes.lines().empty()); // zero line and grey sketch
}

TEST(Graph, AShaftSummingAHairBelowAWholeMillimetreReachesIt) {
    // 0.05 m + 0.12 m sum to 169.99999999999997 mm: the graphs and the cursor take it as 170 mm,
    // as the tables do.
    ResultPage page(makeShaft({{50, 40}, {120, 40}}));
    ResultView& view = *page.view;
    ASSERT_EQ(page.tables.deflectionXY.size(), 171u);
    view.optGraph_Click(3);
    EXPECT_EQ(page.curvePoints().back().first, view.pictureXAt(169));
    view.optGraph_Click(1);
    EXPECT_EQ(page.curvePoints().back().first, view.pictureXAt(170));
    view.pictCalRes_MouseDown(view.pictureXAt(169));
    EXPECT_EQ(view.dragging, kTrue);
    view.pictCalRes_MouseMove(view.pictureXAt(170));
    EXPECT_EQ(view.cursorX, 170);
    EXPECT_EQ(view.txtXCoordinate, "170.000 mm");
    EXPECT_TRUE(page.messages.shown.empty());
}
