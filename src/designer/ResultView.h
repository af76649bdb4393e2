// The results page's graph and cursor: the graph kind and plane options, the curve of the chosen
// quantity along the shaft over the shaft's grey outline, and the draggable cursor with its
// position and value readouts. The designer window owns one and forwards its events here.
#pragma once

#include "calc/CalculationState.h"
#include "host/CadHost.h"
#include "model/RunState.h"
#include "results/GraphPlot.h"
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
    // The range of the curve last plotted; empty until a plot succeeds.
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
    ZELMShafts& shaft();
    double totalLength();
    // The plane of the selected plane option (force, shear and the cursor read it), or graphPlane.
    int16_t selectedPlane() const;

    GraphKind kind() const { return static_cast<GraphKind>(graphKind); }
    std::string formatStress(double newtonPerSquareMillimetre);
    std::string plainDecimalText(double value) const;

    // The graph of the selected kind in plane; a failure shows the general error message.
    void plot(int16_t plane);

    // Runs a handler body; a failure shows the general error message.
    void trapped(const std::function<void()>& body);
    // A graph procedure: attached to the host, the readout at cursorX, then the plot.
    void graphProcedure(void (ResultView::*plotRoutine)());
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
