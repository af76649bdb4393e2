// The result rows, point values and largest values of a calculation.
#include "results/ResultSummary.h"

#include "support/Arithmetic.h"
#include "support/ZelmError.h"

#include <algorithm>
#include <cmath>
#include <limits>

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
                        double (*at)(const PointForceInputs&, double, Plane, Side), double (&values)[3]) {
    values[0] = checkedResult(at(inputs, x, Plane::XY, Side::AtPoint));
    values[1] = checkedResult(at(inputs, x, Plane::XZ, Side::AtPoint));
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

PointValues pointValues(const ZELMShafts& shaft, const CalculationState& state, double x,
                        ElasticLineMethod method) {
    PointForceInputs inputs = PointForceInputs::capture(shaft, state);
    inputs.localDiameters = method == ElasticLineMethod::Exact;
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

std::vector<ScanPoint> scanPoints(const PointForceInputs& inputs, double lengthMm) {
    std::vector<double> jumps;
    for (const auto& s : inputs.sections) {
        jumps.push_back(s.end);
    }
    for (const auto& s : inputs.supports) {
        jumps.push_back(s.position);
    }
    for (const auto& l : inputs.loads) {
        jumps.push_back(l.position);
    }
    std::sort(jumps.begin(), jumps.end());
    jumps.erase(std::unique(jumps.begin(), jumps.end()), jumps.end());

    std::vector<ScanPoint> points;
    auto next = jumps.begin();
    auto addJumpsBefore = [&](double limit) {
        for (; next != jumps.end() && *next < limit; ++next) {
            if (*next >= 0.0 && *next <= lengthMm) {
                points.push_back({*next, Side::Left});
                points.push_back({*next, Side::Right});
            }
        }
    };
    for (long long k = 0; static_cast<double>(k) <= lengthMm; ++k) {
        const auto x = static_cast<double>(k);
        addJumpsBefore(x);
        if (next == jumps.end() || *next != x) {
            points.push_back({x, Side::AtPoint});
        }
    }
    addJumpsBefore(std::numeric_limits<double>::infinity());
    return points;
}

Extreme largestDeflection(const ResultTables& tables) {
    Extreme e;
    if (tables.exactLine) {
        const ElasticLine::Extreme exact = tables.exactLine->largestDeflection();
        e.consider(exact.value, exact.position);
        return e;
    }
    for (std::size_t k = 0; k < tables.deflectionSum.size(); ++k) {
        e.consider(tables.deflectionSum[k], static_cast<double>(k));
    }
    if (!tables.empty()) {
        e.consider(tables.end.deflection[2], tables.end.x);
    }
    return e;
}

LargestValues largestValues(const PointForceInputs& inputs, const ResultTables& tables, double lengthMm) {
    PointForceInputs in = inputs;
    in.localDiameters = in.localDiameters || tables.method == ElasticLineMethod::Exact;
    LargestValues e;
    for (const auto& [x, side] : scanPoints(in, lengthMm)) {
        const double mxy = bendingMomentAt(in, x, Plane::XY, side),
                     mxz = bendingMomentAt(in, x, Plane::XZ, side);
        e.moment.consider(std::hypot(mxy, mxz), x);
        e.bendingStress.consider(
            std::hypot(bendingStressAt(in, x, Plane::XY, side), bendingStressAt(in, x, Plane::XZ, side)), x);
        e.shearStress.consider(
            std::hypot(shearStressAt(in, x, Plane::XY, side), shearStressAt(in, x, Plane::XZ, side)), x);
        e.torsionalStress.consider(torsionalStressAt(in, x, side), x);
        e.axialStress.consider(axialStressAt(in, x, side), x);
    }
    e.deflection = largestDeflection(tables);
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
    summary.method = tables.method;
    summary.lengthMm = lengthMm;
    summary.shaftWeight = state.shaftWeight;
    summary.modElasShaft = run.modElasShaft;
    summary.modRigidity = run.modRigidity;
    summary.spMassShaft = run.spMassShaft;
    for (int16_t j = 1; j <= 2; ++j) {
        const ShaftsSupports& s = shaft.Supports(j);
        summary.supports.push_back({element(state.supportPosition, j), s.Reaction_XYPlane(),
                                    s.Reaction_XZPlane(), s.Rotation_XYPlane(), s.Rotation_XZPlane(),
                                    j == 2 ? tables.calculatedRotationXY : tables.calculatedRotation1XY,
                                    j == 2 ? tables.calculatedRotationXZ : tables.calculatedRotation1XZ});
    }
    for (int16_t j = 1; j <= shaft.LoadCount(); ++j) {
        summary.loadPositions.push_back(element(state.loadPosition, j));
    }
    for (double x : positions) {
        summary.points.push_back(pointValues(shaft, state, x, tables.method));
    }
    if (withLargestValues) {
        summary.largest = largestValues(PointForceInputs::capture(shaft, state), tables, lengthMm);
    }
    summary.rows = resultRows(shaft, state, tables);
    return summary;
}

} // namespace zelm
