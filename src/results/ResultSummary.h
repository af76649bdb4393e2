// What a calculation shows in words and numbers rather than graphs: the result rows (reactions,
// slopes at the supports, deflection under every load), the internal forces and stresses at
// chosen positions, and the largest values along the shaft. The result lists, the command line's
// report and its JSON all read them from here.
#pragma once

#include "calc/CalculationState.h"
#include "model/RunState.h"
#include "model/ZELMShafts.h"
#include "results/PointForces.h"
#include "results/ResultTables.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace zelm {

// The rows of a result list; each kind's value is the ID of its label text.
enum class ResultRowKind : int16_t {
    Reaction = 87,       // support reaction, N
    SupportSlope = 88,   // slope at a support, rad
    LoadDeflection = 89, // deflection under a load, mm
};

struct ResultRow {
    ResultRowKind kind = ResultRowKind::Reaction;
    int16_t number = 0; // 1-based number of the support or load
    // The value in each plane; empty where it cannot be given (a load whose position, rounded to
    // a whole millimetre, has no table entry).
    std::optional<double> xy, xz;

    int16_t labelId() const { return static_cast<int16_t>(kind); }
    // The tag the list keeps with the value: the support's number, 0 for a load.
    int16_t tag() const { return kind == ResultRowKind::LoadDeflection ? int16_t{0} : number; }
};

// Every support's reaction, then every support's slope, then the deflection under every load.
std::vector<ResultRow> resultRows(const ZELMShafts& shaft, const CalculationState& state,
                                  const ResultTables& tables);

// The quantities at one position x (mm). Each array holds the xy plane, the xz plane and their
// resultant sqrt(xy² + xz²). Units as in PointForces.
struct PointValues {
    double x = 0.0;
    double shearForce[3]{}, bendingMoment[3]{}, bendingStress[3]{}, shearStress[3]{};
    double torsionalStress = 0.0, axialStress = 0.0;
};

// Throws ZelmError when an evaluation fails, as the results page's evaluations would report it.
// With the exact method the stresses of a cone are those at its diameter at x.
PointValues pointValues(const ZELMShafts& shaft, const CalculationState& state, double x,
                        ElasticLineMethod method = ElasticLineMethod::Millimetre);

// The value of largest magnitude of a quantity along the shaft, with its sign, and the first
// position (mm) where it occurs.
struct Extreme {
    double value = 0.0;
    double x = 0.0;
    void consider(double candidate, double position);
};

// Moment and stresses as resultants of both planes; deflection from the resultant table and the
// shaft's end, with the exact method from the exact line.
struct LargestValues {
    Extreme moment, deflection, bendingStress, shearStress, torsionalStress, axialStress;
};

// One line of a largest-values list: the ID of the quantity's label text, the value (in the
// LargestValues it was made from) and the ID of its unit's text.
struct LargestValueRow {
    int16_t labelId;
    const Extreme& extreme;
    int16_t unitId;
};

// The largest values in the order every report lists them: moment, deflection, bending, shear,
// torsional and axial stress.
std::vector<LargestValueRow> largestValueRows(const LargestValues& largest);

// A place where values along the shaft are looked at, and from which side where they jump.
struct ScanPoint {
    double x = 0.0; // mm
    Side side = Side::AtPoint;
};

// Where values along a shaft of the given length (mm) are looked at: every whole millimetre, and
// every section end, support and load of inputs, where the values jump, from the left and from
// the right (and not on it); the shaft's end is one of them. Sorted by position, the left side
// first, none outside 0 to lengthMm.
std::vector<ScanPoint> scanPoints(const PointForceInputs& inputs, double lengthMm);

// The largest resultant deflection and its position: the exact line's with the exact method,
// else the largest of the deflection table and the shaft's end.
Extreme largestDeflection(const ResultTables& tables);

// Searched at the scan points; with the exact method the stresses of a cone at its diameter at
// x. Throws ZelmError when an evaluation fails.
LargestValues largestValues(const PointForceInputs& inputs, const ResultTables& tables, double lengthMm);

struct SupportResult {
    double positionMm = 0.0;
    double reactionXY = 0.0, reactionXZ = 0.0; // N
    double rotationXY = 0.0, rotationXZ = 0.0; // rad, as the result lists show them
    // rad, as the calculation run wrote them (before the tables replaced them)
    double engineRotationXY = 0.0, engineRotationXZ = 0.0;
};

// Everything a report of a finished calculation of a shaft on two supports shows.
struct CalculationSummary {
    ElasticLineMethod method = ElasticLineMethod::Millimetre;
    double lengthMm = 0.0;
    double shaftWeight = 0.0; // N
    double modElasShaft = 0.0, modRigidity = 0.0, spMassShaft = 0.0;
    std::vector<SupportResult> supports; // support 1 and 2
    std::vector<double> loadPositions;   // mm, load 1 first
    std::vector<ResultRow> rows;
    std::vector<PointValues> points;      // one for each position asked for
    std::optional<LargestValues> largest; // when asked for
};

// The summary of a calculation with exactly two supports whose tables were built. Throws
// ZelmError when an evaluation at one of the positions or along the shaft fails.
CalculationSummary summarizeCalculation(RunState& run, const CalculationState& state,
                                        const ResultTables& tables, double lengthMm,
                                        const std::vector<double>& positions, bool withLargestValues);

} // namespace zelm
