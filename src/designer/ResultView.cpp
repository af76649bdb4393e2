// The result graphs, their value readouts and the graph cursor.
#include "designer/ResultView.h"

#include "model/ShaftLayout.h"
#include "support/DecimalCharacter.h"
#include "support/Guarded.h"
#include "support/PlainNumber.h"
#include "support/ZelmError.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace zelm {

namespace {

// The moment readout rounds to six decimals.
constexpr const char* kSixDecimals = "0.000000";

// Selects option `index` of an option group; the others of the group lose their selection.
template <size_t Count> void selectOption(std::array<GraphOption, Count>& group, size_t index) {
    for (size_t i = 0; i < group.size(); ++i) {
        group[i].value = i == index;
    }
}

template <size_t Count> void enableOptions(std::array<GraphOption, Count>& group, bool enabled) {
    for (GraphOption& option : group) {
        option.enabled = enabled;
    }
}

} // namespace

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

int16_t ResultView::selectedPlane() const {
    for (size_t i = 0; i < optPlane.size(); ++i) {
        if (optPlane[i].value) {
            return static_cast<int16_t>(i + 1);
        }
    }
    return GraphPlane::None;
}

void ResultView::trapped(const std::function<void()>& body) {
    guarded(
        [&] {
            mousePointer = GraphPointer::Default;
            ShowGeneralError{context_.messages}();
        },
        body);
}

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
    if (Index < 0 || Index >= static_cast<int16_t>(optGraph.size())) {
        return;
    }
    trapped([&] {
        mousePointer = GraphPointer::Hourglass;
        graphKind = static_cast<int16_t>(Index + 1);
        selectOption(optGraph, static_cast<size_t>(Index));
        enableOptions(optPlane, true);
        if (cursorX >= totalLength()) {
            // The cursor line goes with it: the readouts belong to the line's position.
            cursorX = 0.0;
            const double X = pictureXAt(0);
            setLine(kLineDrag, [&](LineControl& line) { line.x1 = line.x2 = X; });
        }
        lblUnit[0].clear();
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
        graphPlane = static_cast<int16_t>(Index + 1);
        selectOption(optPlane, static_cast<size_t>(Index));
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
        mousePointer = GraphPointer::Default;
    });
}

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

std::string ResultView::formatStress(double newtonPerSquareMillimetre) {
    // N/mm² to the host's model unit N/m².
    return context_.host.formatUnit(UnitType::Stress, checkedDivide(newtonPerSquareMillimetre, 1e-6));
}

std::string ResultView::plainDecimalText(double value) const {
    return trimmedDecimalText(value, 6, context_.locale.decimalSeparator());
}

std::optional<std::string> ResultView::readoutAt(double x) {
    CadHost& host = context_.host;
    const auto inputs = [&] { return pointInputs(shaft(), context_.calculation, context_.tables); };
    switch (kind()) {
    case GraphKind::Force:
        return host.formatUnit(UnitType::Force, forceGraphValue(inputs(), kind(), selectedPlane(), x));
    case GraphKind::Shear:
        return formatStress(forceGraphValue(inputs(), kind(), selectedPlane(), x));
    case GraphKind::Bend:
        return formatStress(momentGraphValue(inputs(), kind(), graphPlane, x));
    case GraphKind::Torsion:
        return formatStress(torsionalStressAt(inputs(), x));
    case GraphKind::Tension:
        return formatStress(axialStressAt(inputs(), x));
    case GraphKind::Moment: {
        const std::vector<double>* moments = graphTable(context_.tables, GraphKind::Moment, graphPlane);
        const double value = moments ? tableValueAt(context_.tables, *moments, x) : 0.0;
        return plainDecimalText(roundForDisplay(value, kSixDecimals, context_.locale));
    }
    case GraphKind::Rotation: {
        const std::vector<double>* slopes = graphTable(context_.tables, GraphKind::Rotation, graphPlane);
        const double value = slopes ? tableValueAt(context_.tables, *slopes, x) : 0.0;
        return host.formatUnit(UnitType::Angle, value, shaft().UOM(host).AnglePrecision());
    }
    case GraphKind::Deflection: {
        double value = 0.0; // shown when the table cannot be read
        guarded(SkipSilently{}, [&] {
            if (const std::vector<double>* deflections =
                    graphTable(context_.tables, GraphKind::Deflection, graphPlane)) {
                value = tableValueAt(context_.tables, *deflections, x);
            }
        });
        return host.formatUnit(UnitType::Length, toMetres(value), shaft().UOM(host).LengthPrecision());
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

void ResultView::plot(int16_t plane) {
    trapped([&] {
        plotGraph(GraphInputs{shaft(), context_.calculation, context_.tables, context_.sketch,
                              context_.pictCalRes, context_.locale},
                  kind(), plane, plottedRange);
    });
}

void ResultView::plotForce() {
    plot(selectedPlane());
}

void ResultView::plotMoment() {
    plot(graphPlane);
}

void ResultView::plotRotation() {
    plot(graphPlane);
}

void ResultView::plotDeflection() {
    plot(graphPlane);
}

void ResultView::plotTorsion() {
    plot(GraphPlane::None);
}

void ResultView::plotTension() {
    plot(GraphPlane::None);
}

// ---- Cursor ----

double ResultView::positionAt(double X) {
    ZELMShafts& model = shaft();
    const double length = totalLength();
    const double scale = sketchScaleFactor(context_.pictCalRes.ScaleWidth(), length);
    const double left = context_.sketch.leftEdge(model, length, scale);
    return roundHalfEven(sketchMillimetres(left, scale, X));
}

double ResultView::pictureXAt(double position) {
    ZELMShafts& model = shaft();
    const double length = totalLength();
    const double scale = sketchScaleFactor(context_.pictCalRes.ScaleWidth(), length);
    return sketchX(context_.sketch.leftEdge(model, length, scale), scale, position);
}

void ResultView::setLine(const char* name, const std::function<void(LineControl&)>& change) {
    LineControl line = context_.pictCalRes.lineControl(name);
    change(line);
    context_.pictCalRes.setLineControl(name, line);
}

void ResultView::clearReadouts() {
    txtXCoordinate.clear();
    cursorX = 0.0;
    txtValue.clear();
}

void ResultView::showPosition() {
    CadHost& host = context_.host;
    txtXCoordinate =
        host.formatUnit(UnitType::Length, toMetres(cursorX), shaft().UOM(host).LengthPrecision());
}

void ResultView::showReadouts() {
    showPosition();
    txtValue = readoutAt(cursorX).value_or(std::string());
}

void ResultView::showReadoutsOrNone() {
    guarded(
        [&] {
            txtXCoordinate.clear();
            txtValue.clear();
        },
        [&] { showReadouts(); });
}

double ResultView::clampedToShaft(double X) {
    return std::clamp(X, pictureXAt(0), pictureXAt(totalLength()));
}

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
        if (u + 1 < 0 || u + 1 > length) {
            dragging = kFalse;
            pictCalResMousePointer = GraphPointer::Default;
            clearReadouts();
            return;
        }
        dragging = kTrue;
        pictCalResMousePointer = GraphPointer::SizeWestEast;
        setLine(kShadowLineDrag, [&](LineControl& line) { line.x1 = line.x2 = X; });
        // A press up to a millimetre left of the shaft is still taken, at the shaft's start: a
        // cursor left before it would have no table entry for the next graph's readout.
        cursorX = std::max(u, 0.0);
        showReadoutsOrNone();
    });
}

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
            cursorX = std::clamp(positionAt(shown), 0.0, totalLength());
        }
        showReadoutsOrNone();
    });
}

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
