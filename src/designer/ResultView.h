// The results page's graph and cursor: the graph kind and plane options, the curve of the chosen
// quantity along the shaft over the shaft's grey outline, and the draggable cursor with its
// position and value readouts. The designer window owns one and forwards its events here.
#pragma once

#include "calc/CalculationState.h"
#include "host/CadHost.h"
#include "model/RunState.h"
#include "results/PointForces.h"
#include "results/ResultTables.h"
#include "sketch/PictureBox.h"
#include "sketch/ShaftSketch.h"
#include "support/Arithmetic.h"
#include "support/LocaleSource.h"
#include "support/LocalisedTexts.h"
#include "support/MessageSink.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zelm {

// graphPlane: the selected optPlane index + 1.
namespace GraphPlane {
inline constexpr int16_t None = 0;
inline constexpr int16_t XY = 1;
inline constexpr int16_t XZ = 2;
inline constexpr int16_t Sum = 3; // resultant of both planes
} // namespace GraphPlane

// The mouse pointer the view asks for, over the window and over the graph picture.
enum class GraphPointer { Default, Hourglass, SizeWestEast };

// One option button of the graph's option groups.
struct GraphOption {
    bool value = false; // selected
    bool enabled = true;
};

// Names of the two cursor line controls in pictCalRes.
inline constexpr const char* kLineDrag = "lineDrag";
inline constexpr const char* kShadowLineDrag = "shLineDrag";

// Text IDs the view shows.
inline constexpr int16_t kMomentUnitTextId = 99; // "N·m" beside the moment readout
// The unit of a graph kind's curve values: N, N·m, rad, mm, N/mm².
int16_t graphUnitTextId(GraphKind kind);

// What the view reads and talks through; everything outlives the view. The calculation state and
// the tables are those of the last calculation with two supports.
struct ResultViewContext {
    RunState& run;
    const CalculationState& calculation;
    const ResultTables& tables;
    ShaftSketch& sketch;
    PictureBox& pictCalRes;
    CadHost& host;
    MessageSink& messages;
    const LocalisedTexts& texts;
    const LocaleSource& locale;
};

class ResultView {
public:
    // Places the two cursor lines in pictCalRes: lineDrag shown, shLineDrag hidden.
    explicit ResultView(const ResultViewContext& context);

    // ---- Option handlers ----
    // The user chose graph kind Index (0 force, 1 moment, 2 rotation, 3 deflection, 4 bend,
    // 5 shear, 6 torsion, 7 tension).
    void optGraph_Click(int16_t Index);
    // The user chose plane Index (0 xy, 1 xz, 2 resultant).
    void optPlane_Click(int16_t Index);
    // After a calculation: the graph picture takes the sketch's scale and the view shows the shear
    // force in the xy plane.
    void resetResultView();

    // ---- Graph procedures: readout at cursorX, then the plot ----
    void ForceGraph();
    void MomentGraph();
    void RotationGraph();
    void DeflectionGraph();
    void TorsionGraph();
    void TensionGraph();

    // ---- Plotting routines ----
    void plotForce();
    void plotMoment();
    void plotRotation();
    void plotDeflection();
    void plotTorsion();
    void plotTension();

    // ---- Cursor ----
    // The results page was opened: both lines to the middle of the picture, cursorX to the
    // position there, and both readouts at that position.
    void showResultsPageCursor();
    // The mouse on the graph. A press on the shaft (or up to a millimetre left of it) places the
    // cursor and shows both readouts there; dragging moves it, clamped to the shaft's ends; a
    // press off the shaft empties the readouts. Whenever the readouts show, the value is the one
    // at the position shown.
    void pictCalRes_MouseDown(double X);
    void pictCalRes_MouseMove(double X);
    void pictCalRes_MouseUp(double X);

    // The cursor placed at a position typed (mm): rounded to a whole millimetre within the shaft,
    // both lines there and both readouts at it.
    void placeCursor(double millimetres);
    // Draws the selected graph again (after a change of its annotation or scale options); nothing
    // before the first calculation.
    void redrawGraph();

    // The whole millimetre that picture coordinate X maps to, and the picture coordinate of a
    // position in mm. Both throw ZelmError when there is no scale (a shaft of length 0).
    double positionAt(double X);
    double pictureXAt(double position);

    // The readout text of the selected graph kind at position x (mm); empty optional before the
    // first calculation (no kind). Throws ZelmError on a failure.
    std::optional<std::string> readoutAt(double x);

    // ---- State ----
    // The selected optGraph index + 1 (see GraphKind); 0 before the first calculation.
    int16_t graphKind = 0;
    int16_t graphPlane = GraphPlane::None;
    // Cursor position in whole millimetres from the left end of the shaft; 0 when none selected.
    double cursorX = 0.0;
    // True (-1) from an accepted press until the release.
    Flag dragging = kFalse;
    // The axes, ticks and labels over the graph (an annotation layer; off, the graph is drawn
    // exactly as without them).
    bool axesShown = true;
    // The three planes' graphs of a kind on one vertical scale, so that they compare by height.
    bool planesAlike = false;
    // The smallest and largest value of the curve last plotted (in the graph kind's unit), over
    // the samples that set its vertical scale; empty until a plot succeeds.
    struct PlottedRange {
        double smallest = 0.0;
        double largest = 0.0;
        double smallestAt = 0.0; // mm
        double largestAt = 0.0;  // mm
        double valueScale = 0.0; // k: picture units per unit of value
    };
    std::optional<PlottedRange> plottedRange;

    // ---- Controls ----
    std::array<GraphOption, 8> optGraph{};
    std::array<GraphOption, 3> optPlane{};
    std::string txtValue;
    std::string txtXCoordinate;
    std::array<std::string, 1> lblUnit{};
    GraphPointer mousePointer = GraphPointer::Default;           // over the window
    GraphPointer pictCalResMousePointer = GraphPointer::Default; // over the graph picture

    LineControl lineDrag() const;
    LineControl shLineDrag() const;

private:
    enum class ScaleTaken { WidthAndHeight, Width, Nothing, WidthAfterZeroLine };
    struct PlotRule {
        double divisor;
        bool clampTop;
        bool clampBottom;
        ScaleTaken scale;
        bool roundedZeroTest; // rotation and deflection test top and bottom at six decimals
    };
    struct Samples {
        std::vector<double> positions; // mm
        std::vector<double> values;
        size_t rangeCount = 0; // how many of the samples (from the first) decide top and bottom
        size_t drawCount = 0;  // how many of the samples (from the first) the curve runs through
    };

    ZELMShafts& shaft();
    double totalLength();
    // The plane of the selected plane option (force, shear and the cursor read it), or graphPlane.
    int16_t selectedPlane() const;

    GraphKind kind() const { return static_cast<GraphKind>(graphKind); }
    // Point evaluations of the selected graph kind (stresses for bend and shear), by plane; 0 for
    // no plane. They throw on a failure, so that a plot stops at the first failing sample.
    double forceValue(const PointForceInputs& inputs, int16_t plane, double x) const;
    double momentValue(const PointForceInputs& inputs, int16_t plane, double x) const;
    // The table of the kind (moment, rotation, deflection) and plane at x rounded to a whole
    // millimetre; 0 for no plane.
    const std::vector<double>* table(GraphKind tableKind, int16_t plane) const;

    std::string formatStress(double newtonPerSquareMillimetre);
    std::string plainDecimalText(double value) const;

    // The curve of the samples takeSamples(length, plane) gives for plane (GraphPlane::None for a
    // kind without planes); with planesAlike scaled by the range of all three planes.
    void plot(const PlotRule& rule, int16_t plane,
              const std::function<Samples(double, int16_t)>& takeSamples);
    // The axes layer over the curve drawn with left edge, scale factor s and value scale k.
    void annotateGraph(int16_t plane, double left, double scale, double k);
    // Samples every 1/finePerMillimetre mm on shafts up to 500 mm, else every millimetre.
    Samples pointSamples(double totalLength, double finePerMillimetre,
                         const std::function<double(double)>& value);
    Samples tableSamples(double totalLength, bool rangeIncludesEnd, GraphKind tableKind, int16_t plane);

    // Runs a handler body; a failure shows the general error message.
    void trapped(const std::function<void()>& body);
    // A graph procedure: attached to the host, the readout at cursorX, then the plot.
    void graphProcedure(void (ResultView::*plotRoutine)());
    // The graph procedure of the selected kind when it has planes.
    void drawPlaneGraph();
    void setLine(const char* name, const std::function<void(LineControl&)>& change);
    void clearReadouts();
    // txtXCoordinate from cursorX.
    void showPosition();
    // Both readouts at cursorX; throws ZelmError when the value cannot be taken.
    void showReadouts();
    // Both readouts at cursorX, or both empty when the value cannot be taken.
    void showReadoutsOrNone();
    // Picture coordinate X limited to the shaft's two ends.
    double clampedToShaft(double X);

    ResultViewContext context_;
};

} // namespace zelm
