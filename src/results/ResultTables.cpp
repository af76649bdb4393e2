// The slope and deflection tables: moments at every whole millimetre, the trapezoidal rule
// outward from support 1, and the Calculate command's work.
#include "results/ResultTables.h"

#include "calc/mod2SupportsCalculation.h"
#include "model/ShaftLayout.h"
#include "results/PointForces.h"
#include "support/Arithmetic.h"
#include "support/ZelmError.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>

namespace zelm {

namespace {

void showGeneralError(MessageSink& messages) {
    messages.showMessage(kGeneralErrorId, MessageIcon::Information, kMessageTitleId);
}

double& at(std::vector<double>& table, long long index) {
    entry(table, index);
    return table[static_cast<std::size_t>(index)];
}

// The resultant slope and deflection of entries 0..last and of the end; at a whole-millimetre
// length the end takes the last entry's values.
void resultants(ResultTables& tables, long long last) {
    for (long long k = 0; k <= last; ++k) {
        const auto i = static_cast<std::size_t>(k);
        tables.slopeSum[i] = checkedResult(
            std::sqrt(tables.slopeXY[i] * tables.slopeXY[i] + tables.slopeXZ[i] * tables.slopeXZ[i]));
        tables.deflectionSum[i] = checkedResult(std::sqrt(tables.deflectionXY[i] * tables.deflectionXY[i] +
                                                          tables.deflectionXZ[i] * tables.deflectionXZ[i]));
    }
    auto& end = tables.end;
    if (!(end.x > static_cast<double>(last))) {
        const auto i = static_cast<std::size_t>(last);
        end.slope = {tables.slopeXY[i], tables.slopeXZ[i], 0.0};
        end.deflection = {tables.deflectionXY[i], tables.deflectionXZ[i], 0.0};
    }
    end.slope[2] = checkedResult(std::hypot(end.slope[0], end.slope[1]));
    end.deflection[2] = checkedResult(std::hypot(end.deflection[0], end.deflection[1]));
}

// The first integer x >= 0 that passes "x > position" (strict) or "x >= position", clamped to
// limit (meaning never within the table).
long long firstWholeMillimetre(double position, bool strict, long long limit) {
    const double first = strict ? std::floor(position) + 1.0 : std::ceil(position);
    if (first <= 0.0) {
        return 0;
    }
    if (first >= static_cast<double>(limit)) {
        return limit;
    }
    return static_cast<long long>(first);
}

// The first whole millimetre from which item j of the supports or the loads counts, by the gate
// rule: the first item opens the gate at x > its position, every further one then counts when
// its own test holds (x > its position when strict, else x >= its position).
template <typename Item>
long long countsFrom(const std::vector<Item>& items, std::size_t j, bool strict, long long never) {
    const long long gate = firstWholeMillimetre(items.front().position, true, never);
    return j == 0 ? gate : std::max(gate, firstWholeMillimetre(items[j].position, strict, never));
}

// Moments (N*m) at x = 0..last in one pass along the shaft. Every contributing support, load and
// section is folded into running sums (its share is a + b*x), so an entry costs the same whatever
// the number of sections and loads. The gate rules are those of bendingMomentAt: the supports
// count from x >= their position once the first one is passed (x > its position), the loads of
// both planes from x > their position.
void sweepMoments(const PointForceInputs& inputs, long long last, std::vector<double>& xy,
                  std::vector<double>& xz, std::vector<double>& sum) {
    const long long never = last + 1;

    struct Contribution {
        long long from; // first whole millimetre at which it counts
        double constantXY, slopeXY, constantXZ, slopeXZ;
    };
    // Moments in N*mm as constant + slope * x, with the sign of their effect on M.
    std::vector<Contribution> xyItems;
    std::vector<Contribution> xzItems;

    for (std::size_t j = 0; j < inputs.supports.size(); ++j) {
        const auto& s = inputs.supports[j];
        const Contribution c{countsFrom(inputs.supports, j, false, never), -s.reactionXY * s.position,
                             s.reactionXY, -s.reactionXZ * s.position, s.reactionXZ};
        xyItems.push_back(c);
        xzItems.push_back(c);
    }
    for (std::size_t j = 0; j < inputs.loads.size(); ++j) {
        const auto& l = inputs.loads[j];
        xyItems.push_back({countsFrom(inputs.loads, j, true, never),
                           -(1000.0 * l.momentXY - l.forceXY * l.position), -l.forceXY, 0.0, 0.0});
        xzItems.push_back({countsFrom(inputs.loads, j, true, never), 0.0, 0.0,
                           -(1000.0 * l.momentXZ - l.forceXZ * l.position), -l.forceXZ});
    }
    auto byStart = [](const Contribution& a, const Contribution& b) { return a.from < b.from; };
    std::stable_sort(xyItems.begin(), xyItems.end(), byStart);
    std::stable_sort(xzItems.begin(), xzItems.end(), byStart);

    double constantXY = 0.0, slopeXY = 0.0, constantXZ = 0.0, slopeXZ = 0.0;
    std::size_t nextXY = 0, nextXZ = 0;
    // Self-weight (xy): sections wholly left of x as constant + slope * x, plus the part of the
    // section that holds x.
    double weightConstant = 0.0, weightSlope = 0.0;
    std::size_t section = 0;
    double sectionStart = 0.0;
    const auto& sections = inputs.sections;

    for (long long k = 0; k <= last; ++k) {
        const double x = static_cast<double>(k);
        while (nextXY < xyItems.size() && xyItems[nextXY].from <= k) {
            constantXY += xyItems[nextXY].constantXY;
            slopeXY += xyItems[nextXY].slopeXY;
            ++nextXY;
        }
        while (nextXZ < xzItems.size() && xzItems[nextXZ].from <= k) {
            constantXZ += xzItems[nextXZ].constantXZ;
            slopeXZ += xzItems[nextXZ].slopeXZ;
            ++nextXZ;
        }
        while (section < sections.size() && sections[section].end < x) {
            const auto& s = sections[section];
            const double weight = s.weightPerMm * s.length;
            weightConstant += weight * (s.length / 2.0 - s.end);
            weightSlope += weight;
            sectionStart = s.end;
            ++section;
        }
        double weightMoment = weightConstant + weightSlope * x;
        if (section < sections.size()) {
            const double part = x - sectionStart;
            weightMoment += sections[section].weightPerMm * part * part / 2.0;
        }
        const auto i = static_cast<std::size_t>(k);
        xy[i] = checkedResult((constantXY + slopeXY * x - weightMoment) / 1000.0);
        xz[i] = checkedResult((constantXZ + slopeXZ * x) / 1000.0);
        sum[i] = checkedResult(std::sqrt(xy[i] * xy[i] + xz[i] * xz[i]));
    }
}

// The section (1-based) that holds each whole millimetre 0..last, checked against the second
// moments of area of the calculation state.
std::vector<int16_t> sectionByMillimetre(const PointForceInputs& inputs, const CalculationState& state,
                                         long long last) {
    std::vector<int16_t> sectionAt(static_cast<std::size_t>(last + 1), 0);
    std::size_t section = 0;
    int previous = 0;
    const auto& sections = inputs.sections;
    for (long long k = 0; k <= last; ++k) {
        const double x = static_cast<double>(k);
        while (section < sections.size() && sections[section].end < x) {
            ++section;
        }
        int c = static_cast<int>(section + 1);
        if (section == sections.size()) {
            c = containingSection(inputs, x); // the last section, a hair beyond its summed end
        }
        if (c == 0) {
            throw ZelmError(ErrorKind::IndexOutOfRange, "no section holds the position");
        }
        if (c != previous) {
            element(state.sectionInertia, c);
            previous = c;
        }
        sectionAt[static_cast<std::size_t>(k)] = static_cast<int16_t>(c);
    }
    return sectionAt;
}

// The millimetre method's value at the shaft's end x, past the last entry: the trapezoid carried
// on over the last part of a millimetre, with the deflection 0 where a support stands at the end.
void integrateToTheEnd(const PointForceInputs& inputs, const CalculationState& state, double modElasShaft,
                       double x, ResultTables& tables) {
    const long long last = tables.lastWithin;
    const auto i = static_cast<std::size_t>(last);
    const double h = x - static_cast<double>(last);
    const double inertia = element(state.sectionInertia, containingSection(inputs, x));
    const double lastMoment[2] = {tables.momentXY[i], tables.momentXZ[i]};
    const double lastSlope[2] = {tables.slopeXY[i], tables.slopeXZ[i]};
    const double lastDeflection[2] = {tables.deflectionXY[i], tables.deflectionXZ[i]};
    bool supported = false;
    for (const auto& s : inputs.supports) {
        supported = supported || std::fabs(s.position - x) <= lengthMargin(x);
    }
    for (int plane = 0; plane < 2; ++plane) {
        const double moment = bendingMomentAt(inputs, x, plane == 0 ? Plane::XY : Plane::XZ);
        const auto p = static_cast<std::size_t>(plane);
        tables.end.slope[p] =
            checkedResult(lastSlope[plane] + checkedDivide(1000.0 * (lastMoment[plane] + moment) * h,
                                                           2.0 * modElasShaft * inertia));
        tables.end.deflection[p] =
            supported
                ? 0.0
                : checkedResult(lastDeflection[plane] + (lastSlope[plane] + tables.end.slope[p]) * h / 2.0);
    }
}

// The exact method's slopes and deflections: the tables and the end sampled from the line, and
// both supports' rotations replaced by its slopes there.
void sampleExactLine(ZELMShafts& shaft, double modElasShaft, double spMassShaft, double length,
                     ResultTables& tables) {
    auto line = std::make_shared<const ElasticLine>(BeamModel::fromShaft(shaft, modElasShaft, spMassShaft));
    line->sampleMillimetres(tables.lastWithin, {&tables.slopeXY, &tables.slopeXZ},
                            {&tables.deflectionXY, &tables.deflectionXZ});
    for (int j = 0; j < 2; ++j) {
        ShaftsSupports& support = shaft.Supports(static_cast<int16_t>(j + 1));
        const double x = line->model().supports[static_cast<std::size_t>(j)];
        support.setRotation_XYPlane(checkedResult(line->slope(x, 0)));
        support.setRotation_XZPlane(checkedResult(line->slope(x, 1)));
    }
    const double x = std::min(length, line->model().length());
    for (int plane = 0; plane < 2; ++plane) {
        const auto p = static_cast<std::size_t>(plane);
        tables.end.slope[p] = checkedResult(line->slope(x, plane));
        tables.end.deflection[p] = checkedResult(line->deflection(x, plane));
    }
    tables.exactLine = std::move(line);
}

} // namespace

const char* methodName(ElasticLineMethod method) {
    return method == ElasticLineMethod::Exact ? "exact" : "millimetre";
}

std::optional<ElasticLineMethod> methodNamed(const std::string& name) {
    for (ElasticLineMethod method : {ElasticLineMethod::Millimetre, ElasticLineMethod::Exact}) {
        if (name == methodName(method)) {
            return method;
        }
    }
    return std::nullopt;
}

long long ResultTables::itemEntry(double position) const {
    const long long k = wholeIndex(position);
    return k == lastWithin + 1 && lastWithin >= 0 && position < static_cast<double>(k) ? lastWithin : k;
}

namespace {

// The value of table at x by the exact method; nothing for a vector that is none of the tables.
std::optional<double> exactValueAt(const ResultTables& tables, const std::vector<double>& table, double x) {
    const ElasticLine& line = *tables.exactLine;
    const PointForceInputs& inputs = *tables.exactInputs;
    const std::array<std::array<const std::vector<double>*, 3>, 3> kinds{
        {{&tables.momentXY, &tables.momentXZ, &tables.momentSum},
         {&tables.slopeXY, &tables.slopeXZ, &tables.slopeSum},
         {&tables.deflectionXY, &tables.deflectionXZ, &tables.deflectionSum}}};
    for (std::size_t kind = 0; kind < kinds.size(); ++kind) {
        for (std::size_t plane = 0; plane < 3; ++plane) {
            if (kinds[kind][plane] != &table) {
                continue;
            }
            auto value = [&](int p) {
                switch (kind) {
                case 0:
                    return bendingMomentAt(inputs, x, p == 0 ? Plane::XY : Plane::XZ);
                case 1:
                    return line.slope(x, p);
                default:
                    return line.deflection(x, p);
                }
            };
            return checkedResult(plane < 2 ? value(static_cast<int>(plane)) : std::hypot(value(0), value(1)));
        }
    }
    return std::nullopt;
}

} // namespace

double tableValueAt(const ResultTables& tables, const std::vector<double>& table, double x) {
    if (tables.exactLine && tables.exactInputs && x >= 0.0 && x <= tables.end.x && x != std::floor(x)) {
        if (const std::optional<double> value = exactValueAt(tables, table, x)) {
            return *value;
        }
    }
    const long long k = tables.itemEntry(x);
    if (k > tables.lastWithin) {
        throwIndexOutOfRange(k, 0, tables.lastWithin);
    }
    return entry(table, k);
}

PointForceInputs pointInputs(const ZELMShafts& shaft, const CalculationState& state,
                             const ResultTables& tables) {
    PointForceInputs inputs = PointForceInputs::capture(shaft, state);
    inputs.localDiameters = tables.method == ElasticLineMethod::Exact;
    return inputs;
}

double deflectionUnderLoad(const ResultTables& tables, const CalculationState& state, int16_t load,
                           Plane plane) {
    if (tables.exactLine) {
        return checkedResult(
            tables.exactLine->deflection(element(state.loadPosition, load), plane == Plane::XY ? 0 : 1));
    }
    return entry(plane == Plane::XY ? tables.deflectionXY : tables.deflectionXZ,
                 tables.itemEntry(element(state.loadPosition, load)));
}

bool clearResults(ZELMShafts& shaft, MessageSink& messages) {
    try {
        for (int16_t j = 1; j <= shaft.LoadCount(); ++j) {
            ShaftsLoads& load = shaft.Loads(j);
            load.setDeflection_XYPlane(0.0);
            load.setDeflection_XZPlane(0.0);
            load.setRotation_XYPlane(0.0);
            load.setRotation_XZPlane(0.0);
        }
        for (int16_t j = 1; j <= shaft.SupportCount(); ++j) {
            ShaftsSupports& support = shaft.Supports(j);
            support.setReaction_XYPlane(0.0);
            support.setReaction_XZPlane(0.0);
            support.setRotation_XYPlane(0.0);
            support.setRotation_XZPlane(0.0);
        }
        return true;
    } catch (const ZelmError&) {
        showGeneralError(messages);
        return false;
    }
}

TableBuild buildResultTables(ZELMShafts& shaft, const CalculationState& state, double modElasShaft,
                             ResultTables& tables, MessageSink& messages, TableEvaluation evaluation,
                             ElasticLineMethod method, double spMassShaft) {
    // Emptied, keeping their storage: a new calculation of a long shaft then does not fault in
    // fresh pages for every table.
    for (auto column : kResultTableColumns) {
        (tables.*column).clear();
    }
    tables.calculatedRotationXY = tables.calculatedRotationXZ = 0.0;
    tables.calculatedRotation1XY = tables.calculatedRotation1XZ = 0.0;
    tables.lastWithin = -1;
    tables.end = {};
    tables.method = method;
    tables.exactLine.reset();
    tables.exactInputs.reset();
    try {
        tables.calculatedRotationXY = shaft.Supports(2).Rotation_XYPlane();
        tables.calculatedRotationXZ = shaft.Supports(2).Rotation_XZPlane();
        tables.calculatedRotation1XY = shaft.Supports(1).Rotation_XYPlane();
        tables.calculatedRotation1XZ = shaft.Supports(1).Rotation_XZPlane();
        // Total length in mm, settled on the whole millimetre a summing hair away, whose entry
        // would otherwise never be written.
        const double length = ShaftLayout(shaft).totalLength();
        const double rounded = roundHalfEven(length);
        if (rounded > kMaxSampledLength) {
            showGeneralError(messages);
            return TableBuild::ShaftTooLong;
        }
        if (rounded < 0.0) {
            throw ZelmError(ErrorKind::Overflow, "a shaft of negative length cannot be tabulated");
        }
        // The last whole millimetre within the shaft: no entry lies beyond its end.
        const auto last = static_cast<long long>(std::floor(length));
        tables.lastWithin = last;
        tables.end.x = length;

        for (auto column : kResultTableColumns) {
            (tables.*column).assign(static_cast<std::size_t>(last + 1), 0.0);
        }
        if (last < 0) {
            return TableBuild::Complete;
        }

        const PointForceInputs inputs = PointForceInputs::capture(shaft, state);

        // 1. Bending moments and their resultant.
        if (evaluation == TableEvaluation::Direct) {
            for (long long k = 0; k <= last; ++k) {
                const double x = static_cast<double>(k);
                const auto i = static_cast<std::size_t>(k);
                tables.momentXY[i] = bendingMomentAt(inputs, x, Plane::XY);
                tables.momentXZ[i] = bendingMomentAt(inputs, x, Plane::XZ);
                tables.momentSum[i] = checkedResult(std::sqrt(tables.momentXY[i] * tables.momentXY[i] +
                                                              tables.momentXZ[i] * tables.momentXZ[i]));
            }
        } else {
            sweepMoments(inputs, last, tables.momentXY, tables.momentXZ, tables.momentSum);
        }

        if (method == ElasticLineMethod::Exact) {
            sampleExactLine(shaft, modElasShaft, spMassShaft, length, tables);
            tables.exactInputs = std::make_shared<const PointForceInputs>(inputs);
            resultants(tables, last);
            return TableBuild::Complete;
        }

        const std::vector<int16_t> sectionAt = sectionByMillimetre(inputs, state, last);
        auto ic = [&](long long k) {
            return state.sectionInertia[static_cast<std::size_t>(sectionAt[static_cast<std::size_t>(k)])];
        };
        const double s1 = element(state.supportPosition, 1);
        const double s2 = element(state.supportPosition, 2);
        const long long k1 = tables.itemEntry(s1);
        const long long k2 = tables.itemEntry(s2);
        ShaftsSupports& support1 = shaft.Supports(1);
        ShaftsSupports& support2 = shaft.Supports(2);

        struct PlaneTables {
            std::vector<double>& moment;
            std::vector<double>& slope;
            std::vector<double>& deflection;
            double startSlope;
        };
        PlaneTables planes[] = {
            {tables.momentXY, tables.slopeXY, tables.deflectionXY, support1.Rotation_XYPlane()},
            {tables.momentXZ, tables.slopeXZ, tables.deflectionXZ, support1.Rotation_XZPlane()},
        };

        // 2. Slope at support 1: the calculated rotation.
        for (auto& p : planes) {
            at(p.slope, k1) = p.startSlope;
        }
        // 3. and 4. Trapezoidal rule over each millimetre towards both ends (the factor 1000 turns
        // N*m into N*mm).
        for (auto& p : planes) {
            // The millimetre k..k+1 lies in the section that holds its right end, as the step
            // towards the right end takes the section of k for the millimetre k-1..k: a step at a
            // whole millimetre then bends both sides alike.
            for (long long k = k1 - 1; k >= 0; --k) {
                const double step = checkedDivide(1000.0 * (at(p.moment, k) + at(p.moment, k + 1)),
                                                  2.0 * modElasShaft * ic(k + 1));
                at(p.slope, k) = checkedResult(at(p.slope, k + 1) - step);
            }
        }
        for (auto& p : planes) {
            for (long long k = k1 + 1; k <= last; ++k) {
                const double step = checkedDivide(1000.0 * (at(p.moment, k - 1) + at(p.moment, k)),
                                                  2.0 * modElasShaft * ic(k));
                at(p.slope, k) = checkedResult(at(p.slope, k - 1) + step);
            }
        }
        // 5. Support 2's rotations become the integrated slopes there.
        support2.setRotation_XYPlane(at(tables.slopeXY, k2));
        support2.setRotation_XZPlane(at(tables.slopeXZ, k2));

        // 6. to 8. Deflection: 0 at support 1, integrated outward; it restarts from 0 at support 2.
        for (auto& p : planes) {
            at(p.deflection, k1) = 0.0;
        }
        for (auto& p : planes) {
            for (long long k = k1 - 1; k >= 0; --k) {
                at(p.deflection, k) =
                    checkedResult(at(p.deflection, k + 1) - (at(p.slope, k) + at(p.slope, k + 1)) / 2.0);
            }
        }
        for (auto& p : planes) {
            for (long long k = k1 + 1; k <= last; ++k) {
                at(p.deflection, k) = k == k2 ? 0.0
                                              : checkedResult(at(p.deflection, k - 1) +
                                                              (at(p.slope, k - 1) + at(p.slope, k)) / 2.0);
            }
        }
        // 9. The last six millimetres before support 2 become a straight line down to 0. Its end
        // at Round(s2) keeps the exact 0 of step 8: six subtractions of a sixth leave rounding
        // dust such as 1e-21 mm there, which a readout would show as a deflection at the bearing.
        if (roundHalfEven(s2 - s1) > 6.0) {
            const long long k0 = k2 - 6;
            for (auto& p : planes) {
                const double delta = at(p.deflection, k0) / 6.0;
                for (long long k = k0 + 1; static_cast<double>(k) <= s2; ++k) {
                    at(p.deflection, k) = k == k2 ? 0.0 : checkedResult(at(p.deflection, k - 1) - delta);
                }
            }
        }
        // 10. The shaft's end past the last entry, and the resultants.
        if (length > static_cast<double>(last)) {
            integrateToTheEnd(inputs, state, modElasShaft, length, tables);
        }
        resultants(tables, last);
        return TableBuild::Complete;
    } catch (const ZelmError&) {
        showGeneralError(messages);
        return TableBuild::Failed;
    }
}

CalculateOutcome calculateWork(RunState& run, CalculationState& state, ResultTables& tables,
                               MessageSink& messages, MaterialDefaults defaults, ElasticLineMethod method) {
    ZELMShafts& shaft = run.shaftModel();
    if (shaft.CheckTorque() <= 0) {
        return CalculateOutcome::TorqueUnbalanced;
    }
    // The stage traps its own failures and keeps what it wrote; the duplicate test judges that.
    mod2SupportsCalculation(shaft, run.modElasShaft, run.spMassShaft, state).computeSupportPositions();
    if (CheckSupports(state) <= 0) {
        return CalculateOutcome::SupportsCoincide;
    }
    const bool cleared = clearResults(shaft, messages);
    if (shaft.SupportCount() != 2) {
        return CalculateOutcome::NotTwoSupports;
    }
    if (defaults == MaterialDefaults::Designer) {
        calculateShaft(run, state);
    } else {
        applyZeroMaterialDefaults(run);
        mod2SupportsCalculation(shaft, run.modElasShaft, run.spMassShaft, state).run();
    }
    switch (buildResultTables(shaft, state, run.modElasShaft, tables, messages, TableEvaluation::Sweep,
                              method, run.spMassShaft)) {
    case TableBuild::ShaftTooLong:
        return CalculateOutcome::ShaftTooLong;
    case TableBuild::Failed:
        return CalculateOutcome::ResultsIncomplete;
    case TableBuild::Complete:
        break;
    }
    return cleared ? CalculateOutcome::Calculated : CalculateOutcome::ResultsIncomplete;
}

} // namespace zelm
