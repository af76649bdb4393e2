// The per-millimetre tables of bending moment, slope and deflection of the last calculation, the
// clearing of the model's results before a calculation, and the Calculate command's work: the
// calculation run followed by the nine tables.
#pragma once

#include "calc/CalculationState.h"
#include "calc/ElasticLine.h"
#include "model/RunState.h"
#include "model/ZELMShafts.h"
#include "results/PointForces.h"
#include "support/MessageSink.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zelm {

// How slope and deflection along the shaft are found.
enum class ElasticLineMethod : int16_t {
    // The trapezoidal rule at 1 mm steps outward from support 1, from the calculation's support
    // rotations, with positions rounded to whole millimetres and cones at their mean diameter.
    Millimetre,
    // The exact elastic line (ElasticLine): positions as they are, cones with their true taper,
    // the slopes at both supports and the deflections under the loads at their own positions.
    Exact,
};
// "millimetre" and "exact", the names the command line and the settings use.
const char* methodName(ElasticLineMethod method);
std::optional<ElasticLineMethod> methodNamed(const std::string& name);
// The setting that names the designer's method ("Calculation/Method").
inline constexpr const char* kMethodSetting = "Calculation/Method";

// Nine tables indexed 0..N, N the last whole millimetre within the shaft (its length rounded
// down); entry k holds the value at x = k mm. Entries that no step wrote are 0.
struct ResultTables {
    std::vector<double> momentXY, momentXZ, momentSum;             // N*m
    std::vector<double> slopeXY, slopeXZ, slopeSum;                // rad
    std::vector<double> deflectionXY, deflectionXZ, deflectionSum; // mm

    // N, the last entry; -1 before the first tables.
    long long lastWithin = -1;

    // The shaft's right end, where a length that is no whole millimetre has no entry: its
    // position (mm) and its slope (rad) and deflection (mm) in xy, xz and their resultant. At a
    // whole-millimetre length the values of the last entry.
    struct End {
        double x = 0.0;
        std::array<double, 3> slope{}, deflection{};
    } end;

    // The method the slopes and deflections come from, and for the exact method its line and what
    // the point evaluations of its moments read (for values between whole millimetres).
    ElasticLineMethod method = ElasticLineMethod::Millimetre;
    std::shared_ptr<const ElasticLine> exactLine;
    std::shared_ptr<const PointForceInputs> exactInputs;

    // The supports' rotations (rad) as the calculation run wrote them, before the tables replaced
    // them (support 2 always, support 1 with the exact method).
    double calculatedRotationXY = 0.0; // support 2
    double calculatedRotationXZ = 0.0;
    double calculatedRotation1XY = 0.0; // support 1
    double calculatedRotation1XZ = 0.0;

    // True before the first calculation with two supports.
    bool empty() const { return momentXY.empty(); }
    // N, the last index (-1 when empty).
    long long lastIndex() const { return static_cast<long long>(momentXY.size()) - 1; }
    // The entry of a support or load at position (mm): its whole millimetre (halves to even); one
    // in the last half millimetre of a shaft that ends past x.5 mm would round to a millimetre
    // beyond the shaft and takes the last entry instead.
    long long itemEntry(double position) const;
};

// The nine tables in their one order, by quantity (moment, slope, deflection) and within each in
// xy, xz and their resultant: every list of the tables (clearing, CSV and text columns, JSON,
// the graphs' table by kind and plane) follows it.
inline constexpr std::array<std::vector<double> ResultTables::*, 9> kResultTableColumns = {
    &ResultTables::momentXY,     &ResultTables::momentXZ,     &ResultTables::momentSum,
    &ResultTables::slopeXY,      &ResultTables::slopeXZ,      &ResultTables::slopeSum,
    &ResultTables::deflectionXY, &ResultTables::deflectionXZ, &ResultTables::deflectionSum};

// The value at x mm of table, one of the tables of tables: the entry of x's whole millimetre
// (halves to even), in the last half millimetre of a shaft that ends past x.5 mm the last entry
// (itemEntry). With the exact method a position between whole millimetres is evaluated where it
// is, up to the shaft's end: the moments by the point evaluations, slopes and deflections on the
// exact line (a whole millimetre's entry holds the same value). Throws
// ZelmError(IndexOutOfRange) for a position without an entry (before 0, beyond the shaft, no
// tables yet).
double tableValueAt(const ResultTables& tables, const std::vector<double>& table, double x);

// What the point evaluations read for results of these tables' method: with the exact method a
// cone's stresses at its diameter at x (PointForceInputs::localDiameters).
PointForceInputs pointInputs(const ZELMShafts& shaft, const CalculationState& state,
                             const ResultTables& tables);

// Deflection (mm) under load j (1-based) in one plane, as the result lists show it: the
// deflection table at the load's entry (ResultTables::itemEntry), with the exact method the
// exact line at the load's position. Throws
// ZelmError(IndexOutOfRange) when there is no such load or table entry (no tables yet).
double deflectionUnderLoad(const ResultTables& tables, const CalculationState& state, int16_t load,
                           Plane plane);

// Before a calculation: sets every load's deflections and rotations and every support's
// reactions and rotations to 0. On a failure it shows the general error (text 129), stops and
// returns false.
bool clearResults(ZELMShafts& shaft, MessageSink& messages);

// How the moment tables are evaluated: one sweep along the shaft (the product's way), or each
// entry by the direct sums of the point evaluations (the reference the sweep is tested against;
// both agree to 1e-12 of the table's largest value).
enum class TableEvaluation { Sweep, Direct };

// After a calculation: fills the nine tables and the shaft's end. The moments are the point
// evaluations'. The millimetre method integrates M/(E*I) at 1 mm steps outward from support 1 and
// replaces support 2's rotations by the slopes at support 2's entry (itemEntry); the exact method
// samples the exact elastic line and replaces both supports' rotations by its slopes there.
// modElasShaft and spMassShaft are the values the calculation used (N/mm^2, kg/m^3). On a failure
// it shows the general error (text 129) once and stops: tables already filled keep their values,
// the rest stay 0.
enum class TableBuild {
    Complete,     // every step ran
    ShaftTooLong, // the shaft rounds to more than kMaxSampledLength mm; the tables stay empty
    Failed,       // a step failed
};
TableBuild buildResultTables(ZELMShafts& shaft, const CalculationState& state, double modElasShaft,
                             ResultTables& tables, MessageSink& messages,
                             TableEvaluation evaluation = TableEvaluation::Sweep,
                             ElasticLineMethod method = ElasticLineMethod::Millimetre,
                             double spMassShaft = 0.0);

// How the Calculate command's work ended.
enum class CalculateOutcome {
    Calculated,       // calculation run and tables built
    TorqueUnbalanced, // the loads' torques do not add up to exactly 0 (text 94); nothing changed
    SupportsCoincide, // two supports at the same position (text 113); only the positions changed
    NotTwoSupports,   // the results were cleared, but a calculation needs exactly two supports
    // The calculation ran, but its results are incomplete; the general error (text 129) was
    // shown once for each failing step.
    ShaftTooLong,      // the shaft is longer than the tables sample (kMaxSampledLength)
    ResultsIncomplete, // clearing the results or a step of the tables failed
};

// Which material defaults the run applies.
enum class MaterialDefaults {
    Designer, // the designer's rule (applyMaterialDefaults): steel when no material was chosen
    AsChosen, // only a modulus of elasticity of 0 becomes 210000 and a specific mass of 0 7850
};

// The Calculate command without its window: the torque check, the support positions and their
// duplicate check, clearResults, and with exactly two supports the calculation run and the
// tables. The designer window then resets its result view and shows the results, whether or not
// they are complete; the tables do not depend on the selected graph kind.
CalculateOutcome calculateWork(RunState& run, CalculationState& state, ResultTables& tables,
                               MessageSink& messages, MaterialDefaults defaults = MaterialDefaults::Designer,
                               ElasticLineMethod method = ElasticLineMethod::Millimetre);

} // namespace zelm
