// Internal forces and stresses at a point of the shaft after a calculation: shear force, bending
// moment, bending and shear stress per plane and as the resultant of both planes, torsional and
// axial stress. Positions x are mm from the left end of section 1.
//
// Units: forces N, moments N*m, stresses N/mm^2. Every evaluation reads the model (reactions,
// loads, section dimensions) and the calculation state afresh; nothing is kept between calls.
#pragma once

#include "calc/CalculationState.h"
#include "model/ZELMShafts.h"
#include "support/MessageSink.h"

#include <cstdint>
#include <vector>

namespace zelm {

// The graph kinds of the results page, numbered as the window's graphKind (the option index + 1;
// None before the first calculation). Two evaluations return different quantities by kind.
enum class GraphKind : int16_t {
    None = 0,
    Force = 1,      // shear force
    Moment = 2,     // bending moment
    Rotation = 3,   // slope
    Deflection = 4, // deflection
    Bend = 5,       // bending stress
    Shear = 6,      // shear stress
    Torsion = 7,    // torsional stress
    Tension = 8,    // axial stress
};

enum class Plane : int16_t { XY = 1, XZ = 2 };

// Which value an evaluation gives exactly where a quantity jumps (at a support, a load, a section
// end): the product's gate rules below (AtPoint), or the limit from the left or from the right,
// where everything at x counts as right of it (Left) or as left of it (Right) and the section is
// the one on that side.
enum class Side : int16_t { AtPoint, Left, Right };

// What one evaluation reads, taken from the model and the calculation state in one go. The
// throwing functions below work on it; building the result tables takes it once for all points.
struct PointForceInputs {
    struct Section {
        double end = 0.0;           // e_i, mm (calculation state)
        double length = 0.0;        // L_i, mm (model)
        double startDiameter = 0.0; // mm at its left end (model)
        double endDiameter = 0.0;   // mm at its right end; a cylinder's equals startDiameter
        double area = 0.0;          // pi*d^2/4, mm^2, d the effective diameter (model)
        double modulus = 0.0;       // axial section modulus, mm^3 (calculation state)
        double polarModulus = 0.0;  // polar section modulus, mm^3 (calculation state)
        double weightPerMm = 0.0;   // N/mm (calculation state)
    };
    struct Support {
        double position = 0.0; // mm
        double reactionXY = 0.0;
        double reactionXZ = 0.0;
        bool axiallyRigid = false;
    };
    struct Load {
        double position = 0.0; // mm
        double forceXY = 0.0;
        double forceXZ = 0.0;
        double momentXY = 0.0; // N*m
        double momentXZ = 0.0; // N*m
        double axialForce = 0.0;
        double torque = 0.0; // N*m
    };
    std::vector<Section> sections; // 0-based: sections[i - 1] is section i
    std::vector<Support> supports;
    std::vector<Load> loads;
    // The stresses of a cone at its diameter at x instead of its effective (mean) diameter.
    bool localDiameters = false;

    // Throws ZelmError when the state does not hold an entry the model asks for (an index
    // outside an array).
    static PointForceInputs capture(const ZELMShafts& shaft, const CalculationState& state);
};

// Direct sums over the supports, loads and sections left of x. They throw ZelmError on a
// failure (division by zero, overflow); they never return infinity or NaN.
//
// The containing section of x: the first section whose end is at or beyond x (a boundary
// belongs to the left section; Side::Right: the first whose end lies beyond x, so a boundary
// belongs to the right one); a position a hair beyond the last section's summed end still
// belongs to the last section. 0 when there is none.
int containingSection(const PointForceInputs& inputs, double x, Side side = Side::AtPoint);
// Shear force V (N) in one plane.
double shearForceAt(const PointForceInputs& inputs, double x, Plane plane, Side side = Side::AtPoint);
// Bending moment M (N*m) in one plane. Exactly at a load both planes leave its concentrated
// moment out (the value left of it), so the two planes and their resultant belong together.
double bendingMomentAt(const PointForceInputs& inputs, double x, Plane plane, Side side = Side::AtPoint);
// Stresses (N/mm^2) in the containing section.
double shearStressAt(const PointForceInputs& inputs, double x, Plane plane, Side side = Side::AtPoint);
double bendingStressAt(const PointForceInputs& inputs, double x, Plane plane, Side side = Side::AtPoint);
double torsionalStressAt(const PointForceInputs& inputs, double x, Side side = Side::AtPoint);
double axialStressAt(const PointForceInputs& inputs, double x, Side side = Side::AtPoint);
// Sum of the axial forces of all loads (N).
double totalAxialForce(const PointForceInputs& inputs);

// The evaluations of the results page. Each traps its failures: it shows the general error
// (text 129, title 3) through the message sink and returns 0.
class PointForces {
public:
    PointForces(const ZELMShafts& shaft, const CalculationState& state, MessageSink& messages);

    // Force kind: shear force (N); Shear kind: shear stress (N/mm^2); any other kind: 0.
    double getForceValue_XY(double X_Force, GraphKind kind) const;
    double getForceValue_XZ(double X_Force, GraphKind kind) const;
    // sqrt(xy^2 + xz^2) of the two above with the same kind.
    double getForceValue_Sum(double X_Force, GraphKind kind) const;

    // Bend kind: bending stress (N/mm^2); any other kind: bending moment (N*m).
    double getMomentValue_XY(double X_Moment, GraphKind kind) const;
    double getMomentValue_XZ(double X_Moment, GraphKind kind) const;
    double getMomentValue_Sum(double X_Moment, GraphKind kind) const;

    // Torsional shear stress (N/mm^2).
    double getTorsionValue(double x) const;
    // Axial stress (N/mm^2); the axially rigid support carries the total axial force.
    double getTensionValue(double x) const;
    // Sum of the axial forces of all loads (N).
    double calculateTotAxialForce() const;

private:
    template <typename Evaluation> double trapped(Evaluation&& evaluation) const;
    double resultant(double a, double b) const;

    const ZELMShafts& shaft_;
    const CalculationState& state_;
    MessageSink& messages_;
};

} // namespace zelm
