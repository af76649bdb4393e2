// The four checks after a calculation: see ShaftChecks.h.
#include "checks/ShaftChecks.h"

#include "materials/MaterialDatabase.h"
#include "results/PointForces.h"
#include "results/ResultSummary.h"
#include "support/Arithmetic.h"
#include "support/ZelmError.h"

#include <algorithm>
#include <cmath>

namespace zelm {

const char* verdictText(Verdict verdict) {
    switch (verdict) {
    case Verdict::Ok:
        return "ok";
    case Verdict::Exceeded:
        return "exceeded";
    case Verdict::NotChecked:
        break;
    }
    return "not checked";
}

// Permissible misalignment of the inner against the outer ring (plain: of the journal in its
// bush). Where a source gives a range, the lower end is taken: the check should not pass a
// bearing that its maker might refuse. docs/checks.md explains the figures.
const std::vector<BearingSlopeLimit>& bearingSlopeLimits() {
    static const std::vector<BearingSlopeLimit> table{
        {BearingType::DeepGrooveBall, "deep-groove-ball", "deep-groove ball bearing", 0.001,
         "0.001 to 0.003 rad", "Shigley's Mechanical Engineering Design, table of typical maximum slopes"},
        {BearingType::AngularContactBall, "angular-contact-ball", "angular-contact ball bearing", 0.0006,
         "about 2 arc minutes", "rolling-bearing makers' catalogues (single-row angular-contact ball)"},
        {BearingType::CylindricalRoller, "cylindrical-roller", "cylindrical roller bearing", 0.0008,
         "0.0008 to 0.0012 rad", "Shigley's Mechanical Engineering Design, table of typical maximum slopes"},
        {BearingType::TaperedRoller, "tapered-roller", "tapered roller bearing", 0.0005,
         "0.0005 to 0.0012 rad", "Shigley's Mechanical Engineering Design, table of typical maximum slopes"},
        {BearingType::SphericalRoller, "spherical-roller", "spherical roller bearing", 0.0087,
         "0.5 to 3.5 degrees by series and load", "rolling-bearing makers' catalogues (spherical roller)"},
        {BearingType::SelfAligningBall, "self-aligning-ball", "self-aligning ball bearing", 0.026,
         "0.026 to 0.052 rad", "Shigley's Mechanical Engineering Design, table of typical maximum slopes"},
        {BearingType::Plain, "plain", "plain (journal) bearing", 0.0003, "about 0.0003 rad",
         "machine-element textbooks: edge pressure of rigid plain bearings"},
    };
    return table;
}

const BearingSlopeLimit& bearingSlopeLimit(BearingType type) {
    return bearingSlopeLimits()[static_cast<std::size_t>(type)];
}

std::optional<BearingType> bearingTypeNamed(const std::string& key) {
    for (const auto& row : bearingSlopeLimits()) {
        if (key == row.key) {
            return row.type;
        }
    }
    return std::nullopt;
}

void takeMaterialStrengths(const RunState& run, CheckSettings& settings) {
    if (settings.yieldStrength || settings.tensileStrength) {
        settings.strengthSource = "typed";
        return;
    }
    if (run.materialIndex < 1 || run.selectedMaterial.empty()) {
        settings.strengthSource = "no material chosen from the database and no strength typed";
        return;
    }
    MaterialDatabase database;
    database.openMaterialDatabase(run.standardChoosen, productSettings());
    if (!database.isOpen()) {
        settings.strengthSource =
            "the material file of standard " + std::to_string(run.standardChoosen) + " cannot be read";
        return;
    }
    try {
        const MaterialRow row = database.readMaterialRow(run.materialIndex);
        settings.yieldStrength = row.yieldStrength;
        settings.tensileStrength = row.tensileStrength;
        settings.strengthSource = "material database: " + row.designation;
    } catch (const ZelmError&) {
        settings.strengthSource = "the material file has no entry " + std::to_string(run.materialIndex);
    }
}

double reducedStress(double bending, double axial, double torsional, double shear) {
    const double normal = std::fabs(bending) + std::fabs(axial);
    const double atBendingFibre = std::sqrt(normal * normal + 3.0 * torsional * torsional);
    const double tangential = std::fabs(torsional) + 4.0 / 3.0 * std::fabs(shear);
    const double atNeutralAxis = std::sqrt(axial * axial + 3.0 * tangential * tangential);
    return std::max(atBendingFibre, atNeutralAxis);
}

StrengthCheck checkStrength(const ZELMShafts& shaft, const CalculationState& state,
                            const CheckSettings& settings) {
    // A cone carries its stresses at its diameter at x: its mean diameter would understate them
    // towards its thin end.
    PointForceInputs inputs = PointForceInputs::capture(shaft, state);
    inputs.localDiameters = true;
    const double length = inputs.sections.empty() ? 0.0 : inputs.sections.back().end;
    const std::vector<ScanPoint> positions = scanPoints(inputs, length);

    StrengthCheck check;
    check.points.reserve(positions.size());
    for (const auto& [x, side] : positions) {
        StressPoint p;
        p.x = x;
        p.bending = std::hypot(bendingStressAt(inputs, x, Plane::XY, side),
                               bendingStressAt(inputs, x, Plane::XZ, side));
        p.shear =
            std::hypot(shearStressAt(inputs, x, Plane::XY, side), shearStressAt(inputs, x, Plane::XZ, side));
        p.torsional = torsionalStressAt(inputs, x, side);
        p.axial = axialStressAt(inputs, x, side);
        p.reduced = checkedResult(reducedStress(p.bending, p.axial, p.torsional, p.shear));
        if (check.points.empty() || p.reduced > check.largest.reduced) {
            check.largest = p;
        }
        check.points.push_back(p);
    }
    const double largest = check.largest.reduced;
    // A stress so small beside the strength that their quotient overflows counts as no stress:
    // the factor is absent, never infinite.
    const auto safety = [&](double strength) -> std::optional<double> {
        const double factor = strength / largest;
        return largest > 0.0 && std::isfinite(factor) ? std::optional<double>(factor) : std::nullopt;
    };
    bool exceeded = false;
    if (settings.yieldStrength) {
        check.safetyYield = safety(*settings.yieldStrength);
        exceeded = exceeded || (check.safetyYield && *check.safetyYield <= 1.0);
    }
    if (settings.tensileStrength) {
        check.safetyTensile = safety(*settings.tensileStrength);
        exceeded = exceeded || (check.safetyTensile && *check.safetyTensile <= 1.0);
    }
    if (settings.yieldStrength || settings.tensileStrength) {
        check.verdict = exceeded ? Verdict::Exceeded : Verdict::Ok;
    }
    return check;
}

BearingSlopeCheck checkBearingSlopes(const ZELMShafts& shaft, const CalculationState& state,
                                     const CheckSettings& settings) {
    BearingSlopeCheck check;
    for (int16_t j = 1; j <= 2; ++j) {
        const ShaftsSupports& s = shaft.Supports(j);
        auto& row = check.supports[static_cast<std::size_t>(j - 1)];
        row.type = settings.bearings[static_cast<std::size_t>(j - 1)];
        row.position = element(state.supportPosition, j);
        row.slope = std::hypot(s.Rotation_XYPlane(), s.Rotation_XZPlane());
        row.limit = bearingSlopeLimit(row.type).limit;
        row.verdict = row.slope > row.limit ? Verdict::Exceeded : Verdict::Ok;
        if (row.verdict == Verdict::Exceeded) {
            check.verdict = Verdict::Exceeded;
        }
    }
    return check;
}

VerificationCheck verifyAgainstExact(const ZELMShafts& shaft, const CalculationState& state,
                                     const ResultTables& tables, const ElasticLine& exact) {
    VerificationCheck check;
    const char* planeName[2] = {"xy", "xz"};
    auto add = [&](std::string quantity, double position, double product, double exactValue,
                   const char* unit) {
        Deviation d{std::move(quantity), position, position, product, exactValue, unit, std::nullopt};
        if (exactValue != 0.0) {
            d.percent = checkedResult(100.0 * (product - exactValue) / std::fabs(exactValue));
            check.largestPercent = std::max(check.largestPercent, std::fabs(*d.percent));
        }
        check.deviations.push_back(std::move(d));
    };
    for (int j = 0; j < 2; ++j) {
        const ShaftsSupports& s = shaft.Supports(static_cast<int16_t>(j + 1));
        const double x = exact.model().supports[static_cast<std::size_t>(j)];
        add("reaction " + std::to_string(j + 1) + ", xy", x, s.Reaction_XYPlane(), exact.reaction(j, 0), "N");
        add("reaction " + std::to_string(j + 1) + ", xz", x, s.Reaction_XZPlane(), exact.reaction(j, 1), "N");
    }
    for (int j = 0; j < 2; ++j) {
        const ShaftsSupports& s = shaft.Supports(static_cast<int16_t>(j + 1));
        const double x = exact.model().supports[static_cast<std::size_t>(j)];
        const double product[2] = {s.Rotation_XYPlane(), s.Rotation_XZPlane()};
        for (int plane = 0; plane < 2; ++plane) {
            add("slope at support " + std::to_string(j + 1) + ", " + planeName[plane], x, product[plane],
                exact.slope(x, plane), "rad");
        }
    }
    for (int16_t j = 1; j <= shaft.LoadCount(); ++j) {
        const double x = element(state.loadPosition, j);
        for (int plane = 0; plane < 2; ++plane) {
            double product = 0.0;
            try {
                product = deflectionUnderLoad(tables, state, j, plane == 0 ? Plane::XY : Plane::XZ);
            } catch (const ZelmError&) {
                continue; // no table entry at the load: the result list shows none either
            }
            add("deflection under load " + std::to_string(j) + ", " + planeName[plane], x, product,
                exact.deflection(x, plane), "mm");
        }
    }
    const Extreme largest = largestDeflection(tables);
    const ElasticLine::Extreme exactLargest = exact.largestDeflection();
    add("largest deflection", largest.x, largest.value, exactLargest.value, "mm");
    check.deviations.back().exactPosition = exactLargest.position;

    // Equilibrium of the product's own numbers: its reactions against its loads and its weights.
    const PointForceInputs inputs = PointForceInputs::capture(shaft, state);
    const double s1 = element(state.supportPosition, 1);
    for (int plane = 0; plane < 2; ++plane) {
        double forces = 0.0, moments = 0.0; // N, N*mm
        for (const auto& s : inputs.supports) {
            const double r = plane == 0 ? s.reactionXY : s.reactionXZ;
            forces += r;
            moments += r * (s.position - s1);
        }
        for (const auto& l : inputs.loads) {
            const double f = plane == 0 ? l.forceXY : l.forceXZ;
            forces -= f;
            moments -= f * (l.position - s1) - 1000.0 * (plane == 0 ? l.momentXY : l.momentXZ);
        }
        if (plane == 0) {
            for (const auto& s : inputs.sections) {
                const double w = s.weightPerMm * s.length;
                forces -= w;
                moments -= w * (s.end - s.length / 2.0 - s1);
            }
        }
        check.forceResidual[static_cast<std::size_t>(plane)] = forces;
        check.momentResidual[static_cast<std::size_t>(plane)] = moments / 1000.0;
    }
    return check;
}

ShaftChecks runShaftChecks(const ZELMShafts& shaft, const CalculationState& state, const ResultTables& tables,
                           double modElasShaft, double spMassShaft, const CheckSettings& settings) {
    ShaftChecks checks;
    checks.strength = checkStrength(shaft, state, settings);
    const BeamModel beam = BeamModel::fromShaft(shaft, modElasShaft, spMassShaft);
    checks.criticalSpeed.speed = criticalSpeed(beam, spMassShaft);
    if (settings.speedRpm) {
        const double ratio = checkedDivide(*settings.speedRpm, checks.criticalSpeed.speed.finiteElementRpm);
        checks.criticalSpeed.ratio = ratio;
        checks.criticalSpeed.verdict =
            ratio >= kResonanceBandLow && ratio <= kResonanceBandHigh ? Verdict::Exceeded : Verdict::Ok;
    }
    checks.bearings = checkBearingSlopes(shaft, state, settings);
    checks.verification = verifyAgainstExact(shaft, state, tables, ElasticLine(beam));
    return checks;
}

} // namespace zelm
