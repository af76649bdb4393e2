// What an engineer checks after the calculation: static strength, the bending critical speed,
// the bearings' slopes, and how far the product's per-millimetre method lies from the exact
// elastic line. Each check ends in a verdict; an exceeded check is a result, not a failure.
#pragma once

#include "calc/CalculationState.h"
#include "checks/CriticalSpeed.h"
#include "model/RunState.h"
#include "results/ResultTables.h"
#include "support/Settings.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace zelm {

enum class Verdict { Ok, Exceeded, NotChecked };
// "ok", "exceeded", "not checked".
const char* verdictText(Verdict verdict);

// ---- Bearings ----

enum class BearingType {
    DeepGrooveBall,
    AngularContactBall,
    CylindricalRoller,
    TaperedRoller,
    SphericalRoller,
    SelfAligningBall,
    Plain,
};

struct BearingSlopeLimit {
    BearingType type;
    const char* key;   // command-line name, e.g. "deep-groove-ball"
    const char* name;  // e.g. "deep-groove ball bearing"
    double limit;      // permissible slope, rad
    const char* range; // the published range the limit is taken from
    const char* source;
};

// The documented table, in the order of BearingType.
const std::vector<BearingSlopeLimit>& bearingSlopeLimits();
const BearingSlopeLimit& bearingSlopeLimit(BearingType type);
// The type of a command-line name; nullopt for an unknown name.
std::optional<BearingType> bearingTypeNamed(const std::string& key);

// ---- Settings of a check run ----

// Where the strengths of a check run came from.
enum class StrengthOrigin { Typed, NotChosen, FileUnreadable, Database, NoEntry };

struct CheckSettings {
    std::optional<double> yieldStrength;   // N/mm^2
    std::optional<double> tensileStrength; // N/mm^2
    std::string strengthSource;            // where the strengths came from, for the output
    // The same as a case, for output in other languages; the designation of a database material.
    std::optional<StrengthOrigin> strengthOrigin;
    std::string materialDesignation;
    std::array<BearingType, 2> bearings{BearingType::DeepGrooveBall, BearingType::DeepGrooveBall};
    std::optional<double> speedRpm;
};

// The strengths of the material the design names: typed values win; otherwise, for a material
// chosen from the database (materialIndex 1 or more), the yield and tensile strength of its row
// in the standard's material file. Leaves them empty (and says why in strengthSource) when
// neither is known. The material files are found through the given product settings.
void takeMaterialStrengths(const RunState& run, const SettingsReader& settingsReader,
                           CheckSettings& settings);

// ---- Results ----

// The stresses at one position (N/mm^2) and their reduced stress.
struct StressPoint {
    double x = 0.0;       // mm
    double bending = 0.0; // resultant of both planes
    double axial = 0.0;
    double torsional = 0.0;
    double shear = 0.0;   // transverse, mean V/A of the resultant shear force
    double reduced = 0.0; // distortion energy, see reducedStress
};

// The reduced stress by the distortion-energy hypothesis on a solid round section, the larger of
// two surface points: where bending peaks (|sb| + |sa| with the torsional stress; the transverse
// shear is 0 there) and on the neutral axis (|sa| with the torsional stress plus the peak
// transverse shear 4/3*V/A, both tangential there and added).
double reducedStress(double bending, double axial, double torsional, double shear);

struct StrengthCheck {
    std::vector<StressPoint> points; // every mm and both sides of every jump, in order
    StressPoint largest;
    std::optional<double> safetyYield, safetyTensile;
    Verdict verdict = Verdict::NotChecked;
};

struct CriticalSpeedCheck {
    CriticalSpeed speed;
    std::optional<double> ratio; // operating speed / finite-element critical speed
    Verdict verdict = Verdict::NotChecked;
};

// The resonance band around the critical speed that an operating speed must stay out of.
inline constexpr double kResonanceBandLow = 0.7;
inline constexpr double kResonanceBandHigh = 1.3;

struct BearingSlopeCheck {
    struct Support {
        BearingType type = BearingType::DeepGrooveBall;
        double position = 0.0; // mm
        double slope = 0.0;    // resultant of both planes, rad
        double limit = 0.0;    // rad
        Verdict verdict = Verdict::Ok;
    };
    std::array<Support, 2> supports;
    Verdict verdict = Verdict::Ok;
};

// What a deviation compares: a support's reaction or slope, the deflection under a load (each
// with its number and plane), or the largest deflection.
enum class DeviationQuantity { Reaction, SupportSlope, DeflectionUnderLoad, LargestDeflection };

// One value of the product's method beside the exact one.
struct Deviation {
    std::string quantity; // e.g. "reaction 1, xy"
    DeviationQuantity what = DeviationQuantity::Reaction;
    int number = 0;             // of the support or load, from 1
    int plane = 0;              // 0 xy, 1 xz
    double position = 0.0;      // mm, where the product's value stands
    double exactPosition = 0.0; // mm, where the exact value stands (differs for the largest deflection)
    double product = 0.0;
    double exact = 0.0;
    std::string unit;
    // (product - exact) / |exact| in %; none when the exact value is 0.
    std::optional<double> percent;
};

struct VerificationCheck {
    std::vector<Deviation> deviations;
    // Equilibrium of the product's reactions against its loads and self-weight, per plane (xy,
    // xz): the sum of forces (N) and of moments about support 1 (N*m).
    std::array<double, 2> forceResidual{}, momentResidual{};
    // The largest |percent| among the deviations.
    double largestPercent = 0.0;
};

struct ShaftChecks {
    StrengthCheck strength;
    CriticalSpeedCheck criticalSpeed;
    BearingSlopeCheck bearings;
    VerificationCheck verification;
};

// The four checks of a shaft whose calculation and tables are complete: the model holds the
// reactions and rotations. modElasShaft and spMassShaft are the values the calculation used.
// Throws ZelmError when a check cannot be computed.
ShaftChecks runShaftChecks(const ZELMShafts& shaft, const CalculationState& state, const ResultTables& tables,
                           double modElasShaft, double spMassShaft, const CheckSettings& settings);

StrengthCheck checkStrength(const ZELMShafts& shaft, const CalculationState& state,
                            const CheckSettings& settings);
BearingSlopeCheck checkBearingSlopes(const ZELMShafts& shaft, const CalculationState& state,
                                     const CheckSettings& settings);
VerificationCheck verifyAgainstExact(const ZELMShafts& shaft, const CalculationState& state,
                                     const ResultTables& tables, const ElasticLine& exact);

} // namespace zelm
