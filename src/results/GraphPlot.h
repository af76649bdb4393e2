// The result graphs: what each graph kind samples along the shaft, how the samples are scaled into
// the result picture, and where a position along the shaft lies in that picture. The results page
// and the report draw their graphs here.
#pragma once

#include "calc/CalculationState.h"
#include "model/ZELMShafts.h"
#include "results/PointForces.h"
#include "results/ResultTables.h"
#include "sketch/PictureBox.h"
#include "sketch/ShaftSketch.h"
#include "support/LocaleSource.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace zelm {

// A graph's plane: the selected plane option's index + 1.
namespace GraphPlane {
inline constexpr int16_t None = 0;
inline constexpr int16_t XY = 1;
inline constexpr int16_t XZ = 2;
inline constexpr int16_t Sum = 3; // resultant of both planes
} // namespace GraphPlane

// The smallest and largest value of a curve (in the graph kind's unit), over the samples that set
// its vertical scale.
struct PlottedRange {
    double smallest = 0.0;
    double largest = 0.0;
};

// Point evaluations of a graph kind at x (mm) in a plane (GraphPlane), 0 for no plane: the shear
// force or shear stress (force kinds), the bending moment or bending stress (moment kinds). They
// throw on a failure.
double forceGraphValue(const PointForceInputs& inputs, GraphKind kind, int16_t plane, double x);
double momentGraphValue(const PointForceInputs& inputs, GraphKind kind, int16_t plane, double x);

// The table of a kind (moment, rotation, deflection) in a plane; nullptr for no plane or another
// kind.
const std::vector<double>* graphTable(const ResultTables& tables, GraphKind kind, int16_t plane);

// What a graph is drawn from and on; everything outlives the call. The calculation state and the
// tables are those of the last calculation with two supports.
struct GraphInputs {
    const ZELMShafts& shaft;
    const CalculationState& calculation;
    const ResultTables& tables;
    ShaftSketch& sketch; // its picShaft lends the picture its scale
    PictureBox& picture;
    const LocaleSource& locale;
};

// Clears the picture and draws the graph of kind in plane: the magenta zero line, the shaft's grey
// outline and the blue curve. The picture takes the sketch's scale as the kind does (force and
// shear width and height, moment and bend the width, torsion and tension the width after the zero
// line, rotation and deflection none). plotted is emptied first and set as soon as the curve's
// range is known. Throws ZelmError (or what a point evaluation throws) on a failure; what was drawn
// until then stays.
void plotGraph(const GraphInputs& inputs, GraphKind kind, int16_t plane,
               std::optional<PlottedRange>& plotted);

} // namespace zelm
