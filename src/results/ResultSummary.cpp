// The result rows, point values and largest values of a calculation.
#include "results/ResultSummary.h"

#include "support/Arithmetic.h"
#include "support/ZelmError.h"

#include <algorithm>
#include <cmath>

namespace zelm {

namespace {

std::optional<double> deflectionOrNone(const ResultTables& tables, const CalculationState& state,
                                       int16_t load, Plane plane) {
    try {
        return deflectionUnderLoad(tables, state, load, plane);
    } catch (const ZelmError&) {
        return std::nullopt;
    }
}

// The value of one plane and the resultant of both, as the results page's evaluations give them.
void planesAndResultant(const PointForceInputs& inputs, double x,
                        double (*at)(const PointForceInputs&, double, Plane), double (&values)[3]) {
    values[0] = checkedResult(at(inputs, x, Plane::XY));
    values[1] = checkedResult(at(inputs, x, Plane::XZ));
    values[2] = checkedResult(std::sqrt(values[0] * values[0] + values[1] * values[1]));
}

} // namespace

std::vector<ResultRow> resultRows(const ZELMShafts& shaft, const CalculationState& state,
                                  const ResultTables& tables) {
    std::vector<ResultRow> rows;
    for (int16_t i = 1; i <= shaft.SupportCount(); ++i) {
        const ShaftsSupports& s = shaft.Supports(i);
        rows.push_back({ResultRowKind::Reaction, i, s.Reaction_XYPlane(), s.Reaction_XZPlane()});
    }
    for (int16_t i = 1; i <= shaft.SupportCount(); ++i) {
        const ShaftsSupports& s = shaft.Supports(i);
        rows.push_back({ResultRowKind::SupportSlope, i, s.Rotation_XYPlane(), s.Rotation_XZPlane()});
    }
    for (int16_t i = 1; i <= shaft.LoadCount(); ++i) {
        rows.push_back({ResultRowKind::LoadDeflection, i, deflectionOrNone(tables, state, i, Plane::XY),
                        deflectionOrNone(tables, state, i, Plane::XZ)});
    }
    return rows;
}

PointValues pointValues(const ZELMShafts& shaft, const CalculationState& state, double x) {
    const PointForceInputs inputs = PointForceInputs::capture(shaft, state);
    PointValues v;
    v.x = x;
    planesAndResultant(inputs, x, shearForceAt, v.shearForce);
    planesAndResultant(inputs, x, bendingMomentAt, v.bendingMoment);
    planesAndResultant(inputs, x, bendingStressAt, v.bendingStress);
    planesAndResultant(inputs, x, shearStressAt, v.shearStress);
    v.torsionalStress = checkedResult(torsionalStressAt(inputs, x));
    v.axialStress = checkedResult(axialStressAt(inputs, x));
    return v;
}

void Extreme::consider(double candidate, double position) {
    if (std::fabs(candidate) > std::fabs(value)) {
        value = candidate;
        x = position;
    }
}

std::vector<double> scanPositions(const PointForceInputs& inputs, double lengthMm, bool hairLeft) {
    std::vector<double> positions;
    for (long long k = 0; static_cast<double>(k) <= lengthMm; ++k) {
        positions.push_back(static_cast<double>(k));
    }
    const double hair = 1e-6, leftHair = hairLeft ? hair : 0.0;
    auto addJump = [&](double x) {
        for (double p : {x - leftHair, x, x + hair}) {
            if (p >= 0.0 && p <= lengthMm) {
                positions.push_back(p);
            }
        }
    };
    for (const auto& s : inputs.sections) {
        addJump(s.end);
    }
    for (const auto& s : inputs.supports) {
        addJump(s.position);
    }
    for (const auto& l : inputs.loads) {
        addJump(l.position);
    }
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    return positions;
}

LargestValues largestValues(const PointForceInputs& inputs, const ResultTables& tables, double lengthMm) {
    LargestValues e;
    for (double x : scanPositions(inputs, lengthMm, false)) {
        const double mxy = bendingMomentAt(inputs, x, Plane::XY), mxz = bendingMomentAt(inputs, x, Plane::XZ);
        e.moment.consider(std::hypot(mxy, mxz), x);
        e.bendingStress.consider(
            std::hypot(bendingStressAt(inputs, x, Plane::XY), bendingStressAt(inputs, x, Plane::XZ)), x);
        e.shearStress.consider(
            std::hypot(shearStressAt(inputs, x, Plane::XY), shearStressAt(inputs, x, Plane::XZ)), x);
        e.torsionalStress.consider(torsionalStressAt(inputs, x), x);
        e.axialStress.consider(axialStressAt(inputs, x), x);
    }
    for (std::size_t k = 0; k < tables.deflectionSum.size(); ++k) {
        e.deflection.consider(tables.deflectionSum[k], static_cast<double>(k));
    }
    return e;
}

std::vector<LargestValueRow> largestValueRows(const LargestValues& largest) {
    constexpr int16_t kMillimetre = 95, kStress = 96, kNewtonMetre = 99;
    return {{74, largest.moment, kNewtonMetre},     {76, largest.deflection, kMillimetre},
            {77, largest.bendingStress, kStress},   {78, largest.shearStress, kStress},
            {79, largest.torsionalStress, kStress}, {80, largest.axialStress, kStress}};
}

CalculationSummary summarizeCalculation(RunState& run, const CalculationState& state,
                                        const ResultTables& tables, double lengthMm,
                                        const std::vector<double>& positions, bool withLargestValues) {
    const ZELMShafts& shaft = run.shaftModel();
    CalculationSummary summary;
    summary.lengthMm = lengthMm;
    summary.shaftWeight = state.shaftWeight;
    summary.modElasShaft = run.modElasShaft;
    summary.modRigidity = run.modRigidity;
    summary.spMassShaft = run.spMassShaft;
    for (int16_t j = 1; j <= 2; ++j) {
        const ShaftsSupports& s = shaft.Supports(j);
        summary.supports.push_back({element(state.supportPosition, j), s.Reaction_XYPlane(),
                                    s.Reaction_XZPlane(), s.Rotation_XYPlane(), s.Rotation_XZPlane(),
                                    j == 2 ? tables.calculatedRotationXY : s.Rotation_XYPlane(),
                                    j == 2 ? tables.calculatedRotationXZ : s.Rotation_XZPlane()});
    }
    for (int16_t j = 1; j <= shaft.LoadCount(); ++j) {
        summary.loadPositions.push_back(element(state.loadPosition, j));
    }
    for (double x : positions) {
        summary.points.push_back(pointValues(shaft, state, x));
    }
    if (withLargestValues) {
        summary.largest = largestValues(PointForceInputs::capture(shaft, state), tables, lengthMm);
    }
    summary.rows = resultRows(shaft, state, tables);
    return summary;
}

} // namespace zelm
