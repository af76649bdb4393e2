// The result graphs, their value readouts and the graph cursor.
#include "designer/ResultView.h"

#include "model/ShaftLayout.h"
#include "sketch/GraphAxes.h"
#include "support/DecimalCharacter.h"
#include "support/Guarded.h"
#include "support/PlainNumber.h"
#include "support/ZelmError.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace zelm {

namespace {

// Force and shear are sampled 15 times per millimetre, the other point evaluations 10 times, on
// shafts up to this length (mm); longer shafts once per millimetre.
constexpr double kFineSamplingLength = 500.0;
// Readouts and the zero test of rotation and deflection round to six decimals.
constexpr const char* kSixDecimals = "0.000000";
// The curve keeps this many units of the picture's height free.
constexpr double kGraphMargin = 100.0;
// Units of the curves, the x axis and the axis glyph's captions.
constexpr int16_t kMillimetreTextId = 95, kStressUnitTextId = 96, kNewtonTextId = 97, kRadianTextId = 98;
// Captions of the x, y and z axes, in that order; annotateGraph orders them per plane.
constexpr int16_t kAxisLabelTextIds[3] = {69, 70, 71};

// Selects option `index` of an option group; the others of the group lose their selection.
template <size_t Count> void selectOption(std::array<GraphOption, Count>& group, size_t index) {
    // An index past the group's end leaves no option of the group selected.
    for (size_t i = 0; i < group.size(); ++i) {
        group[i].value = i == index;
    }
}

template <size_t Count> void enableOptions(std::array<GraphOption, Count>& group, bool enabled) {
    for (GraphOption& option : group) {
        option.enabled = enabled;
    }
}

// An evaluation in the plane of graphPlane, or the resultant of both planes; 0 for no plane.
template <typename InPlane> double byPlane(int16_t plane, InPlane&& inPlane) {
    // The resultant combines both planes as the root of the sum of squares, so 3 in xy and 4 in xz
    // give 5. Both the sum and the root go through checkedResult. GraphPlane::None and any other
    // value give 0.
    switch (plane) {
    case GraphPlane::XY:
        return inPlane(Plane::XY);
    case GraphPlane::XZ:
        return inPlane(Plane::XZ);
    case GraphPlane::Sum: {
        const double a = inPlane(Plane::XY);
        const double b = inPlane(Plane::XZ);
        return checkedResult(std::sqrt(checkedResult(a * a + b * b)));
    }
    default:
        return 0.0;
    }
}

} // namespace

// Every kind not named here, including shear, bend, torsion and tension, takes the stress unit
// text.
int16_t graphUnitTextId(GraphKind kind) {
    switch (kind) {
    case GraphKind::Force:
        return kNewtonTextId;
    case GraphKind::Moment:
        return kMomentUnitTextId;
    case GraphKind::Rotation:
        return kRadianTextId;
    case GraphKind::Deflection:
        return kMillimetreTextId;
    default:
        return kStressUnitTextId;
    }
}

// Both cursor lines start vertical at the middle of the picture and span its full height. The
// shadow line, which follows a drag, starts hidden.
ResultView::ResultView(const ResultViewContext& context) : context_(context) {
    PictureBox& picture = context_.pictCalRes;
    const double middle = picture.ScaleWidth() / 2;
    LineControl line{middle, 0, middle, picture.ScaleHeight(), true, kCursorColour, 1};
    picture.setLineControl(kLineDrag, line);
    line.visible = false;
    picture.setLineControl(kShadowLineDrag, line);
}

LineControl ResultView::lineDrag() const {
    return context_.pictCalRes.lineControl(kLineDrag);
}

LineControl ResultView::shLineDrag() const {
    return context_.pictCalRes.lineControl(kShadowLineDrag);
}

ZELMShafts& ResultView::shaft() {
    return context_.run.shaftModel();
}

double ResultView::totalLength() {
    return ShaftLayout(shaft()).totalLength();
}

// The plane number counts options from 1, so the first selected option gives 1. When no plane
// option is selected the result is GraphPlane::None. The force and shear readouts and curves read
// this, while the other kinds read graphPlane.
int16_t ResultView::selectedPlane() const {
    for (size_t i = 0; i < optPlane.size(); ++i) {
        if (optPlane[i].value) {
            return static_cast<int16_t>(i + 1);
        }
    }
    return GraphPlane::None;
}

// Any handler wrapped here recovers the same way on failure: the pointer is set back to the
// default and the general error message is shown.
void ResultView::trapped(const std::function<void()>& body) {
    guarded(
        [&] {
            mousePointer = GraphPointer::Default;
            ShowGeneralError{context_.messages}();
        },
        body);
}

// Attaches the host, fills the readouts and then plots. On a std::exception the host is released
// first and the exception is rethrown, so trapped still reports it. The release itself never
// reports a failure.
void ResultView::graphProcedure(void (ResultView::*plotRoutine)()) {
    trapped([&] {
        context_.host.attachHost();
        try {
            showReadouts();
            (this->*plotRoutine)();
        } catch (const std::exception&) {
            guarded(SkipSilently{}, [&] { context_.host.releaseHost(); });
            throw;
        }
        guarded(SkipSilently{}, [&] { context_.host.releaseHost(); });
    });
}

// ---- Option handlers ----

void ResultView::optGraph_Click(int16_t Index) {
    // An index outside the graph options is ignored before anything changes.
    if (Index < 0 || Index >= static_cast<int16_t>(optGraph.size())) {
        return;
    }
    trapped([&] {
        mousePointer = GraphPointer::Hourglass;
        // Kinds count from 1, so option 0 gives kind 1.
        graphKind = static_cast<int16_t>(Index + 1);
        selectOption(optGraph, static_cast<size_t>(Index));
        enableOptions(optPlane, true);
        // A cursor at or past the end, for example after the shaft became shorter, goes back to
        // the start together with its line.
        if (cursorX >= totalLength()) {
            // The cursor line goes with it: the readouts belong to the line's position.
            cursorX = 0.0;
            const double X = pictureXAt(0);
            setLine(kLineDrag, [&](LineControl& line) { line.x1 = line.x2 = X; });
        }
        // Only the moment graph (option 1) shows a unit beside the value.
        lblUnit[0].clear();
        // Options 0 and 5 both go to ForceGraph, which picks shear force or shear stress from
        // kind(). Options 1 and 4 go to MomentGraph, which picks moment or bending stress. Torsion
        // and tension have no plane, so their plane options are disabled.
        switch (Index) {
        case 0:
        case 5:
            ForceGraph();
            break;
        case 1:
            MomentGraph();
            lblUnit[0] = context_.texts.text(kMomentUnitTextId);
            break;
        case 2:
            RotationGraph();
            break;
        case 3:
            DeflectionGraph();
            break;
        case 4:
            MomentGraph();
            break;
        case 6:
            enableOptions(optPlane, false);
            TorsionGraph();
            break;
        case 7:
            enableOptions(optPlane, false);
            TensionGraph();
            break;
        }
        mousePointer = GraphPointer::Default;
    });
}

void ResultView::optPlane_Click(int16_t Index) {
    if (Index < 0 || Index >= static_cast<int16_t>(optPlane.size())) {
        return;
    }
    trapped([&] {
        mousePointer = GraphPointer::Hourglass;
        // As with graph kinds, plane numbers count from 1.
        graphPlane = static_cast<int16_t>(Index + 1);
        selectOption(optPlane, static_cast<size_t>(Index));
        drawPlaneGraph();
        mousePointer = GraphPointer::Default;
    });
}

// Kinds without a plane are drawn directly; the kinds that have one go through drawPlaneGraph.
void ResultView::redrawGraph() {
    switch (kind()) {
    case GraphKind::Torsion:
        TorsionGraph();
        break;
    case GraphKind::Tension:
        TensionGraph();
        break;
    default:
        drawPlaneGraph();
        break;
    }
}

// Torsion, tension and any kind not listed draw nothing here.
void ResultView::drawPlaneGraph() {
    switch (kind()) {
    case GraphKind::Force:
    case GraphKind::Shear:
        ForceGraph();
        break;
    case GraphKind::Moment:
    case GraphKind::Bend:
        MomentGraph();
        break;
    case GraphKind::Rotation:
        RotationGraph();
        break;
    case GraphKind::Deflection:
        DeflectionGraph();
        break;
    default:
        break;
    }
}

// Fits the sketch's width to the shaft and gives the result picture the same width and height. It
// then selects the first graph and the first plane; both clicks draw, so the first graph is drawn
// twice.
void ResultView::resetResultView() {
    trapped([&] {
        const double length = totalLength();
        PictureBox& picShaft = context_.sketch.picShaft();
        picShaft.setScaleWidth(sketchScaleWidth(length));
        context_.pictCalRes.setScaleWidth(picShaft.ScaleWidth());
        context_.pictCalRes.setScaleHeight(picShaft.ScaleHeight());
        selectOption(optGraph, 0);
        selectOption(optPlane, 0);
        optGraph_Click(0);
        optPlane_Click(0);
    });
}

// ---- Readouts ----

double ResultView::forceValue(const PointForceInputs& inputs, int16_t plane, double x) const {
    // Force gives the shear force and Shear the shear stress at x; any other kind gives 0 in each
    // plane.
    return byPlane(plane, [&](Plane p) {
        switch (kind()) {
        case GraphKind::Force:
            return shearForceAt(inputs, x, p);
        case GraphKind::Shear:
            return shearStressAt(inputs, x, p);
        default:
            return 0.0;
        }
    });
}

// Bend gives bending stress, and every other kind gives bending moment.
double ResultView::momentValue(const PointForceInputs& inputs, int16_t plane, double x) const {
    return byPlane(plane, [&](Plane p) {
        return kind() == GraphKind::Bend ? bendingStressAt(inputs, x, p) : bendingMomentAt(inputs, x, p);
    });
}

// Returns the table for a plane from GraphPlane::XY to GraphPlane::Sum. It returns nullptr for a
// kind without tables or for a plane outside that range, such as GraphPlane::None.
const std::vector<double>* ResultView::table(GraphKind tableKind, int16_t plane) const {
    const ResultTables& tables = context_.tables;
    const std::vector<double>* byPlane[3] = {nullptr, nullptr, nullptr};
    switch (tableKind) {
    case GraphKind::Moment:
        byPlane[0] = &tables.momentXY, byPlane[1] = &tables.momentXZ, byPlane[2] = &tables.momentSum;
        break;
    case GraphKind::Rotation:
        byPlane[0] = &tables.slopeXY, byPlane[1] = &tables.slopeXZ, byPlane[2] = &tables.slopeSum;
        break;
    case GraphKind::Deflection:
        byPlane[0] = &tables.deflectionXY, byPlane[1] = &tables.deflectionXZ,
        byPlane[2] = &tables.deflectionSum;
        break;
    default:
        break;
    }
    return plane >= GraphPlane::XY && plane <= GraphPlane::Sum ? byPlane[plane - 1] : nullptr;
}

// Dividing by 1e-6 turns 2 N/mm² into 2e6 N/m² for the host.
std::string ResultView::formatStress(double newtonPerSquareMillimetre) {
    // N/mm² to the host's model unit N/m².
    return context_.host.formatUnit(UnitType::Stress, checkedDivide(newtonPerSquareMillimetre, 1e-6));
}

// Up to six decimals with trailing zeros trimmed, using the locale's decimal separator.
std::string ResultView::plainDecimalText(double value) const {
    return trimmedDecimalText(value, 6, context_.locale.decimalSeparator());
}

// Point evaluations are formatted by the host. The moment table is shown as plain text rounded to
// six decimals. Deflections in millimetres go to the host in metres, so 2.5 becomes 0.0025. Kinds
// without a readout give nullopt, which showReadouts turns into an empty value box.
std::optional<std::string> ResultView::readoutAt(double x) {
    CadHost& host = context_.host;
    // The point inputs are built only for the kinds that evaluate at a point, and rebuilt on each
    // call.
    const auto inputs = [&] { return pointInputs(shaft(), context_.calculation, context_.tables); };
    switch (kind()) {
    case GraphKind::Force:
        return host.formatUnit(UnitType::Force, forceValue(inputs(), selectedPlane(), x));
    case GraphKind::Shear:
        return formatStress(forceValue(inputs(), selectedPlane(), x));
    case GraphKind::Bend:
        return formatStress(momentValue(inputs(), graphPlane, x));
    case GraphKind::Torsion:
        return formatStress(torsionalStressAt(inputs(), x));
    case GraphKind::Tension:
        return formatStress(axialStressAt(inputs(), x));
    case GraphKind::Moment: {
        const std::vector<double>* moments = table(GraphKind::Moment, graphPlane);
        const double value = moments ? tableValueAt(context_.tables, *moments, x) : 0.0;
        return plainDecimalText(roundForDisplay(value, kSixDecimals, context_.locale));
    }
    case GraphKind::Rotation: {
        const std::vector<double>* slopes = table(GraphKind::Rotation, graphPlane);
        const double value = slopes ? tableValueAt(context_.tables, *slopes, x) : 0.0;
        return host.formatUnit(UnitType::Angle, value, shaft().UOM(host).AnglePrecision());
    }
    case GraphKind::Deflection: {
        double value = 0.0; // shown when the table cannot be read
        guarded(SkipSilently{}, [&] {
            if (const std::vector<double>* deflections = table(GraphKind::Deflection, graphPlane)) {
                value = tableValueAt(context_.tables, *deflections, x);
            }
        });
        return host.formatUnit(UnitType::Length, value / 1000.0, shaft().UOM(host).LengthPrecision());
    }
    default:
        return std::nullopt;
    }
}

// ---- Graph procedures ----

void ResultView::ForceGraph() {
    graphProcedure(&ResultView::plotForce);
}

void ResultView::MomentGraph() {
    graphProcedure(&ResultView::plotMoment);
}

void ResultView::RotationGraph() {
    graphProcedure(&ResultView::plotRotation);
}

// Unlike the other graphs, this does not go through graphProcedure. A failed attach or readout is
// skipped silently and plot traps its own errors. The host is released only when the attach
// succeeded.
void ResultView::DeflectionGraph() {
    // Each step on its own: a failing one is skipped and the graph is still drawn.
    bool attached = false;
    guarded(SkipSilently{}, [&] {
        context_.host.attachHost();
        attached = true;
    });
    guarded(SkipSilently{}, [&] { showReadouts(); });
    plotDeflection();
    if (attached) {
        guarded(SkipSilently{}, [&] { context_.host.releaseHost(); });
    }
}

void ResultView::TorsionGraph() {
    graphProcedure(&ResultView::plotTorsion);
}

void ResultView::TensionGraph() {
    graphProcedure(&ResultView::plotTension);
}

// ---- Plotting ----

ResultView::Samples ResultView::pointSamples(double length, double finePerMillimetre,
                                             const std::function<double(double)>& value) {
    // The negated test refuses a length that is not a number as well as one that is too long.
    if (!(length <= kMaxSampledLength)) {
        throw ZelmError(ErrorKind::Overflow, "shaft too long to sample");
    }
    // A 300 mm shaft at 15 per millimetre gives positions 0, 1/15, … up to 300, which is 4501
    // samples. A 600 mm shaft gives 601 samples, one per millimetre.
    const double perMillimetre = length > kFineSamplingLength ? 1.0 : finePerMillimetre;
    Samples samples;
    // Each position is derived from the count, so rounding does not build up over the steps.
    for (double i = 0;; ++i) {
        const double x = i / perMillimetre;
        if (x > length) {
            break;
        }
        samples.positions.push_back(x);
        samples.values.push_back(value(x));
    }
    // Every point sample both scales the curve and is drawn.
    samples.rangeCount = samples.values.size();
    samples.drawCount = samples.values.size();
    return samples;
}

// Takes one sample per whole millimetre from the table.
ResultView::Samples ResultView::tableSamples(double length, bool rangeIncludesEnd, GraphKind tableKind,
                                             int16_t plane) {
    if (!(length <= kMaxSampledLength)) {
        throw ZelmError(ErrorKind::Overflow, "shaft too long to sample");
    }
    const std::vector<double>* values = table(tableKind, plane);
    Samples samples;
    // On a 100 mm shaft, deflection samples k from 0 to 100 (101 samples), while rotation stops at
    // 99 (100 samples).
    const double rangeEnd = rangeIncludesEnd ? length : length - 1;
    for (double k = 0; k <= rangeEnd; ++k) {
        samples.positions.push_back(k);
        samples.values.push_back(values ? tableValueAt(context_.tables, *values, k) : 0.0);
        // Only samples up to length - 1 are drawn. The deflection's sample at 100 of a 100 mm
        // shaft therefore widens the range but is not drawn, and a shaft of 0.5 mm draws none.
        if (k <= length - 1) {
            samples.drawCount = samples.values.size();
        }
    }
    samples.rangeCount = samples.values.size();
    return samples;
}

// Clears the picture and takes the sketch's scales as the rule says. It draws the dotted zero line
// at mid-height and redraws the shaft, then samples, finds the value range, derives the vertical
// scale and joins the samples. With WidthAfterZeroLine the zero line spans the picture's previous
// width.
void ResultView::plot(const PlotRule& rule, int16_t plane,
                      const std::function<Samples(double, int16_t)>& takeSamples) {
    trapped([&] {
        PictureBox& picture = context_.pictCalRes;
        const PictureBox& picShaft = context_.sketch.picShaft();
        ZELMShafts& model = shaft();
        const double length = totalLength();

        // Dropped first, so a failed plot leaves no range from the previous graph.
        plottedRange.reset();
        picture.Cls();
        if (rule.scale == ScaleTaken::WidthAndHeight || rule.scale == ScaleTaken::Width) {
            picture.setScaleWidth(picShaft.ScaleWidth());
        }
        if (rule.scale == ScaleTaken::WidthAndHeight) {
            picture.setScaleHeight(picShaft.ScaleHeight());
        }
        picture.Line(0, picture.ScaleHeight() / 2, picture.ScaleWidth(), picture.ScaleHeight() / 2, kMagenta,
                     1, LineStyle::Dot);
        if (rule.scale == ScaleTaken::WidthAfterZeroLine) {
            picture.setScaleWidth(picShaft.ScaleWidth());
        }
        context_.sketch.drawShaft(model, length, 1, 1, 1);

        // Top and bottom of the samples that scale the curve, by the kind's rule.
        const auto topAndBottom = [&](const Samples& samples) {
            // Without a sample to scale by there is no curve; a curve of no samples (the
            // deflection of a shaft shorter than 1 mm, scaled by its entry at 0) is not drawn.
            if (samples.rangeCount == 0) {
                throw ZelmError(ErrorKind::IndexOutOfRange, "no samples to plot");
            }
            const auto rangeEnd = samples.values.begin() + static_cast<std::ptrdiff_t>(samples.rangeCount);
            const double first = samples.values.front();
            const double largest = *std::max_element(samples.values.begin(), rangeEnd);
            const double smallest = *std::min_element(samples.values.begin(), rangeEnd);
            // When no sample is positive, the first sample stands as the top. For {-2, -5, -1} the
            // top is -2 and the bottom is -5; with clampTop the top becomes 0.
            double top = largest > 0 ? largest : first;
            double bottom = smallest < 0 ? smallest : first;
            if (rule.clampTop && top < 0) {
                top = 0;
            }
            if (rule.clampBottom && bottom > 0) {
                bottom = 0;
            }
            return std::pair{top, bottom};
        };
        const Samples samples = takeSamples(length, plane);
        auto [top, bottom] = topAndBottom(samples);
        const auto rangeEnd = samples.values.begin() + static_cast<std::ptrdiff_t>(samples.rangeCount);
        const auto largest = std::max_element(samples.values.begin(), rangeEnd);
        const auto smallest = std::min_element(samples.values.begin(), rangeEnd);
        // The range and its positions come from the first smallest and the first largest sample in
        // range; the other planes do not change them.
        plottedRange = PlottedRange{*smallest, *largest,
                                    samples.positions[static_cast<size_t>(smallest - samples.values.begin())],
                                    samples.positions[static_cast<size_t>(largest - samples.values.begin())]};
        // Torsion and tension pass GraphPlane::None, so they always keep their own scale.
        if (planesAlike && plane != GraphPlane::None) {
            // The other planes' curves widen the range, so that all three share one scale.
            for (const int16_t other : {GraphPlane::XY, GraphPlane::XZ, GraphPlane::Sum}) {
                if (other != plane) {
                    const auto [otherTop, otherBottom] = topAndBottom(takeSamples(length, other));
                    top = std::max(top, otherTop);
                    bottom = std::min(bottom, otherBottom);
                }
            }
        }

        const double width = picture.ScaleWidth();
        const double height = picture.ScaleHeight();
        // The same horizontal mapping as pictureXAt: a position in millimetres sits scale/3 units
        // per millimetre right of the sketch's left edge, so the cursor meets the curve.
        const double scale = sketchScaleFactor(width, length);
        const double left = context_.sketch.leftEdge(model, length, scale);
        // For rotation and deflection, values that round to 0 at six decimals count as no range. A
        // top of 4e-7 with a bottom of -3e-7 is treated like a flat curve.
        const bool hasRange = rule.roundedZeroTest
                                  ? roundForDisplay(top, kSixDecimals, context_.locale) != 0 ||
                                        roundForDisplay(bottom, kSixDecimals, context_.locale) != 0
                                  : top != 0 || bottom != 0;
        // With height 3000, top 5, bottom -5 and divisor 2, k = (3000 - 100) / 10 / 2 = 145, so
        // the value 5 lies 725 units from the zero line at 1500.
        const double k =
            hasRange
                ? checkedDivide(checkedDivide(height - kGraphMargin, checkedResult(top + std::fabs(bottom))),
                                rule.divisor)
                : checkedDivide(height - kGraphMargin, rule.divisor);

        plottedRange->valueScale = k;
        const auto pointX = [&](size_t i) { return checkedResult(left + samples.positions[i] * scale / 3); };
        // The zero line at height / 2 stands for value 0.
        const auto pointY = [&](size_t i) { return checkedResult(height / 2 - samples.values[i] * k); };
        const auto segment = [&](size_t from, size_t to) {
            picture.Line(pointX(from), pointY(from), pointX(to), pointY(to), kBlue, 3, LineStyle::Solid);
        };
        // Segments join every second sample (0-2, 2-4, …). One last segment reaches the final
        // drawn sample when it was skipped: for 6 drawn samples it is 4-5, for 2 it is 0-1, and
        // for 0 or 1 nothing is drawn.
        size_t last = 0;
        for (size_t i = 2; i < samples.drawCount; i += 2) {
            segment(i - 2, i);
            last = i;
        }
        if (last + 1 < samples.drawCount) {
            segment(last, samples.drawCount - 1);
        }
        if (axesShown) {
            // The curve stands without its axes when they cannot be laid out.
            guarded(SkipSilently{}, [&] { annotateGraph(plane, left, scale, k); });
        }
    });
}

// Runs only after plot has set plottedRange. The axes use the same left edge, horizontal scale and
// value scale as the curve, with the picture's size converted from twips to pixels.
void ResultView::annotateGraph(int16_t plane, double left, double scale, double k) {
    PictureBox& picture = context_.pictCalRes;
    const LocalisedTexts& texts = context_.texts;
    const ShaftLayout layout(shaft());
    GraphAxesInput axes;
    axes.width = picture.ScaleWidth();
    axes.height = picture.ScaleHeight();
    axes.left = left;
    axes.unitsPerMillimetre = scale / 3;
    axes.valueScale = k;
    axes.length = layout.totalLength();
    // Sections count from 1, so their ends are listed in shaft order.
    for (int16_t i = 1; i <= shaft().Count(); ++i) {
        axes.sectionEnds.push_back(layout.sectionEnd(i));
    }
    axes.smallest = plottedRange->smallest;
    axes.smallestAt = plottedRange->smallestAt;
    axes.largest = plottedRange->largest;
    axes.largestAt = plottedRange->largestAt;
    axes.unit = texts.text(graphUnitTextId(kind()));
    axes.lengthUnit = texts.text(kMillimetreTextId);
    axes.decimalSeparator = context_.locale.decimalSeparator();
    axes.widthPixels = picture.widthTwips() / kTwipsPerPixel;
    axes.heightPixels = picture.heightTwips() / kTwipsPerPixel;
    const std::string x = texts.text(kAxisLabelTextIds[0]), y = texts.text(kAxisLabelTextIds[1]),
                      z = texts.text(kAxisLabelTextIds[2]);
    // The plane the curve lies in: y up and z towards the viewer for xy, z up and y away for xz;
    // the resultant has no direction of its own.
    switch (plane) {
    case GraphPlane::XZ:
        axes.triad = AxisTriad{{x, z, y}, false};
        break;
    case GraphPlane::Sum:
        axes.triad = AxisTriad{{x, y + "/" + z, ""}, true};
        break;
    default:
        axes.triad = AxisTriad{{x, y, z}, true};
        break;
    }
    picture.setAnnotations(graphAxes(axes));
}

// Force and shear sample 15 times per millimetre and take both the width and the height of the
// sketch's scale; the plane comes from the options.
void ResultView::plotForce() {
    plot({4.0, true, true, ScaleTaken::WidthAndHeight, false}, selectedPlane(),
         [&](double length, int16_t plane) {
             const PointForceInputs inputs = pointInputs(shaft(), context_.calculation, context_.tables);
             return pointSamples(length, 15.0, [&](double x) { return forceValue(inputs, plane, x); });
         });
}

// Moment and bending stress take only the sketch's width and sample 10 times per millimetre in
// graphPlane.
void ResultView::plotMoment() {
    plot({2.0, false, false, ScaleTaken::Width, false}, graphPlane, [&](double length, int16_t plane) {
        const PointForceInputs inputs = pointInputs(shaft(), context_.calculation, context_.tables);
        return pointSamples(length, 10.0, [&](double x) { return momentValue(inputs, plane, x); });
    });
}

// Rotation uses the slope table without the shaft's end, keeps the picture's scale and tests the
// range after rounding.
void ResultView::plotRotation() {
    plot({2.0, true, true, ScaleTaken::Nothing, true}, graphPlane, [&](double length, int16_t plane) {
        return tableSamples(length, false, GraphKind::Rotation, plane);
    });
}

// Deflection includes the entry at the shaft's end in its range, but does not draw it.
void ResultView::plotDeflection() {
    plot({2.0, true, false, ScaleTaken::Nothing, true}, graphPlane, [&](double length, int16_t plane) {
        return tableSamples(length, true, GraphKind::Deflection, plane);
    });
}

// Torsion and tension are not split by plane; they take the sketch's width only after the zero
// line is drawn.
void ResultView::plotTorsion() {
    plot({3.5, false, false, ScaleTaken::WidthAfterZeroLine, false}, GraphPlane::None,
         [&](double length, int16_t) {
             const PointForceInputs inputs = pointInputs(shaft(), context_.calculation, context_.tables);
             return pointSamples(length, 10.0, [&](double x) { return torsionalStressAt(inputs, x); });
         });
}

void ResultView::plotTension() {
    plot({3.5, false, false, ScaleTaken::WidthAfterZeroLine, false}, GraphPlane::None,
         [&](double length, int16_t) {
             const PointForceInputs inputs = pointInputs(shaft(), context_.calculation, context_.tables);
             return pointSamples(length, 10.0, [&](double x) { return axialStressAt(inputs, x); });
         });
}

// ---- Cursor ----

double ResultView::positionAt(double X) {
    ZELMShafts& model = shaft();
    const double length = totalLength();
    const double scale = sketchScaleFactor(context_.pictCalRes.ScaleWidth(), length);
    const double left = context_.sketch.leftEdge(model, length, scale);
    return roundHalfEven(checkedDivide((X - left) * 3, scale));
}

double ResultView::pictureXAt(double position) {
    ZELMShafts& model = shaft();
    const double length = totalLength();
    const double scale = sketchScaleFactor(context_.pictCalRes.ScaleWidth(), length);
    return checkedResult(context_.sketch.leftEdge(model, length, scale) + position * scale / 3);
}

// Line controls are read as values, changed and written back; a change without the write would be
// lost.
void ResultView::setLine(const char* name, const std::function<void(LineControl&)>& change) {
    LineControl line = context_.pictCalRes.lineControl(name);
    change(line);
    context_.pictCalRes.setLineControl(name, line);
}

// The cursor position returns to the shaft's start together with the cleared boxes.
void ResultView::clearReadouts() {
    txtXCoordinate.clear();
    cursorX = 0.0;
    txtValue.clear();
}

void ResultView::showPosition() {
    CadHost& host = context_.host;
    txtXCoordinate = host.formatUnit(UnitType::Length, cursorX / 1000, shaft().UOM(host).LengthPrecision());
}

void ResultView::showReadouts() {
    showPosition();
    txtValue = readoutAt(cursorX).value_or(std::string());
}

// A failed readout empties both boxes instead of reporting an error.
void ResultView::showReadoutsOrNone() {
    guarded(
        [&] {
            txtXCoordinate.clear();
            txtValue.clear();
        },
        [&] { showReadouts(); });
}

// Limits X to the picture positions of the shaft's two ends.
double ResultView::clampedToShaft(double X) {
    return std::clamp(X, pictureXAt(0), pictureXAt(totalLength()));
}

// The position is rounded to a whole millimetre and kept within the shaft. Both lines move there,
// and only the main line stays visible.
void ResultView::placeCursor(double millimetres) {
    trapped([&] {
        cursorX = std::clamp(roundHalfEven(millimetres), 0.0, totalLength());
        const double X = pictureXAt(cursorX);
        for (const char* name : {kShadowLineDrag, kLineDrag}) {
            setLine(name, [&](LineControl& line) { line.x1 = line.x2 = X; });
        }
        setLine(kShadowLineDrag, [](LineControl& line) { line.visible = false; });
        setLine(kLineDrag, [](LineControl& line) { line.visible = true; });
        showReadoutsOrNone();
    });
}

// Both lines are centred at full height, and the cursor position is read back from the picture's
// middle.
void ResultView::showResultsPageCursor() {
    trapped([&] {
        const double middle = context_.pictCalRes.ScaleWidth() / 2;
        const double height = context_.pictCalRes.ScaleHeight();
        for (const char* name : {kShadowLineDrag, kLineDrag}) {
            setLine(name, [&](LineControl& line) {
                line.x1 = line.x2 = middle;
                line.y1 = 0;
                line.y2 = height;
            });
        }
        cursorX = positionAt(middle);
        showReadoutsOrNone();
    });
}

void ResultView::pictCalRes_MouseDown(double X) {
    trapped([&] {
        const double u = positionAt(X);
        const double length = totalLength();
        // Since u is a whole number of millimetres, on a 100 mm shaft presses at -1 through 99
        // start a drag. Any other press stops dragging and clears the readouts.
        if (u + 1 < 0 || u + 1 > length) {
            dragging = kFalse;
            pictCalResMousePointer = GraphPointer::Default;
            clearReadouts();
            return;
        }
        dragging = kTrue;
        pictCalResMousePointer = GraphPointer::SizeWestEast;
        // Only the shadow line follows the press; the main line keeps its place until the release.
        setLine(kShadowLineDrag, [&](LineControl& line) { line.x1 = line.x2 = X; });
        // A press up to a millimetre left of the shaft is still taken, at the shaft's start: a
        // cursor left before it would have no table entry for the next graph's readout.
        cursorX = std::max(u, 0.0);
        showReadoutsOrNone();
    });
}

// The readouts are refreshed on every move. Without a drag they show the unchanged cursor
// position.
void ResultView::pictCalRes_MouseMove(double X) {
    trapped([&] {
        if (dragging != kFalse) {
            // Dragged past an end, the cursor stays at that end.
            const double shown = clampedToShaft(X);
            setLine(kShadowLineDrag, [&](LineControl& line) {
                line.x1 = line.x2 = shown;
                line.visible = true;
            });
            setLine(kLineDrag, [](LineControl& line) { line.visible = false; });
            pictCalResMousePointer = GraphPointer::SizeWestEast;
            // Clamped again after rounding, so a rounded position cannot fall outside the shaft.
            cursorX = std::clamp(positionAt(shown), 0.0, totalLength());
        }
        showReadoutsOrNone();
    });
}

// At the end of a drag, the main line takes the shadow line's position and is shown again. A
// release without a drag clears the readouts.
void ResultView::pictCalRes_MouseUp(double X) {
    (void)X;
    trapped([&] {
        if (dragging != kFalse) {
            const LineControl shadow = shLineDrag();
            setLine(kLineDrag, [&](LineControl& line) {
                line.x1 = shadow.x1;
                line.x2 = shadow.x2;
                line.visible = true;
            });
            setLine(kShadowLineDrag, [](LineControl& line) { line.visible = false; });
            pictCalResMousePointer = GraphPointer::Default;
            dragging = kFalse;
        } else {
            clearReadouts();
        }
    });
}

} // namespace zelm
