// Internal forces and stresses at a point: direct sums over what lies left of the point.
#include "results/PointForces.h"

#include "calc/mod2SupportsCalculation.h"
#include "support/Arithmetic.h"
#include "support/Guarded.h"
#include "support/ZelmError.h"

#include <algorithm>
#include <cmath>

namespace zelm {

namespace {

enum class Test { Greater, AtLeast };

bool passes(double x, double position, Test test) {
    return test == Test::Greater ? x > position : x >= position;
}

// The gate rule: the first item decides whether any item contributes; when it passes, every
// further item contributes when its own test holds. A limit from one side takes one test for all:
// from the left an item at x does not count yet, from the right it does.
template <typename Item, typename Add>
void forContributing(const std::vector<Item>& items, double x, Test gate, Test rest, Side side, Add add) {
    if (side != Side::AtPoint) {
        gate = rest = side == Side::Left ? Test::Greater : Test::AtLeast;
    }
    if (items.empty() || !passes(x, items.front().position, gate)) {
        return;
    }
    add(items.front());
    for (std::size_t j = 1; j < items.size(); ++j) {
        if (passes(x, items[j].position, rest)) {
            add(items[j]);
        }
    }
}

const PointForceInputs::Section& sectionOf(const PointForceInputs& inputs, int section) {
    if (section < 1 || static_cast<std::size_t>(section) > inputs.sections.size()) {
        throw ZelmError(ErrorKind::IndexOutOfRange, "no section holds the position");
    }
    return inputs.sections[static_cast<std::size_t>(section - 1)];
}

// The area and moduli that carry the stresses at x in the section that holds it: those of the
// calculation state, or with localDiameters those of a cone's diameter at x.
struct Resisting {
    double area, modulus, polarModulus;
};
Resisting resistingAt(const PointForceInputs& inputs, double x, Side side) {
    const PointForceInputs::Section& s = sectionOf(inputs, containingSection(inputs, x, side));
    if (!inputs.localDiameters || s.startDiameter == s.endDiameter) {
        return {s.area, s.modulus, s.polarModulus};
    }
    const double along = std::clamp((x - (s.end - s.length)) / s.length, 0.0, 1.0);
    const SectionProperties p =
        sectionProperties(s.startDiameter + (s.endDiameter - s.startDiameter) * along);
    return {p.area, p.modulus, p.polarModulus};
}

} // namespace

PointForceInputs PointForceInputs::capture(const ZELMShafts& shaft, const CalculationState& state) {
    PointForceInputs inputs;
    const int16_t n = shaft.Count();
    inputs.sections.reserve(static_cast<std::size_t>(std::max<int>(n, 0)));
    for (int16_t i = 1; i <= n; ++i) {
        const ShaftsSections& record = shaft.Section1(i);
        const double d = effectiveDiameter(record);
        Section section;
        section.end = element(state.sectionEndPosition, i);
        section.length = toMillimetres(record.Length());
        section.startDiameter = toMillimetres(record.Diameter());
        section.endDiameter = record.SectionType() == kCone ? toMillimetres(record.SecondConeDiameter())
                                                            : section.startDiameter;
        section.area = checkedResult(kPi * std::pow(d, 2.0) / 4.0);
        section.modulus = element(state.sectionModulus, i);
        section.polarModulus = element(state.sectionPolarModulus, i);
        section.weightPerMm = element(state.sectionWeightPerMm, i);
        inputs.sections.push_back(section);
    }
    const int16_t k = shaft.SupportCount();
    inputs.supports.reserve(static_cast<std::size_t>(std::max<int>(k, 0)));
    for (int16_t j = 1; j <= k; ++j) {
        const ShaftsSupports& record = shaft.Supports(j);
        inputs.supports.push_back({element(state.supportPosition, j), record.Reaction_XYPlane(),
                                   record.Reaction_XZPlane(), record.AxiallyRigid() != kFalse});
    }
    const int16_t m = shaft.LoadCount();
    inputs.loads.reserve(static_cast<std::size_t>(std::max<int>(m, 0)));
    for (int16_t j = 1; j <= m; ++j) {
        const ShaftsLoads& record = shaft.Loads(j);
        inputs.loads.push_back({element(state.loadPosition, j), record.RadialForce_XYPlane(),
                                record.RadialForce_XZPlane(), record.BendingMoment_XYPlane(),
                                record.BendingMoment_XZPlane(), record.AxialForce(), record.Torque()});
    }
    return inputs;
}

int containingSection(const PointForceInputs& inputs, double x, Side side) {
    const auto& sections = inputs.sections;
    for (std::size_t i = 0; i < sections.size(); ++i) {
        if (side == Side::Right ? sections[i].end > x : sections[i].end >= x) {
            return static_cast<int>(i + 1);
        }
    }
    if (!sections.empty()) {
        const double end = sections.back().end;
        if (x <= end + lengthMargin(end)) {
            return static_cast<int>(sections.size());
        }
    }
    return 0;
}

double shearForceAt(const PointForceInputs& inputs, double x, Plane plane, Side side) {
    const bool xy = plane == Plane::XY;
    double reactions = 0.0;
    forContributing(
        inputs.supports, x, Test::AtLeast, Test::Greater, side,
        [&](const PointForceInputs::Support& s) { reactions += xy ? s.reactionXY : s.reactionXZ; });
    double forces = 0.0;
    forContributing(inputs.loads, x, Test::Greater, Test::Greater, side,
                    [&](const PointForceInputs::Load& l) { forces += xy ? l.forceXY : l.forceXZ; });
    // The self-weight left of x acts in the xy plane only: the part of the section that holds x
    // up to x, and every section before it whole. Found as the containing section, so that the
    // shaft's end, summed a hair beyond the last section's end, still carries the whole weight.
    double weight = 0.0;
    const int holder = x >= 0.0 ? containingSection(inputs, x) : 0;
    if (xy && holder != 0) {
        double start = 0.0;
        for (int i = 1; i < holder; ++i) {
            const auto& section = inputs.sections[static_cast<std::size_t>(i - 1)];
            weight += section.weightPerMm * section.length;
            start = section.end;
        }
        weight += inputs.sections[static_cast<std::size_t>(holder - 1)].weightPerMm * (x - start);
    }
    return checkedResult(reactions - forces - weight);
}

double bendingMomentAt(const PointForceInputs& inputs, double x, Plane plane, Side side) {
    const bool xy = plane == Plane::XY;
    double supportMoment = 0.0; // N*mm
    forContributing(inputs.supports, x, Test::Greater, Test::AtLeast, side,
                    [&](const PointForceInputs::Support& s) {
                        supportMoment += (xy ? s.reactionXY : s.reactionXZ) * (x - s.position);
                    });
    // Both planes alike: a load at x counts only right of it.
    double loadMoment = 0.0; // N*mm
    forContributing(inputs.loads, x, Test::Greater, Test::Greater, side,
                    [&](const PointForceInputs::Load& l) {
                        loadMoment += 1000.0 * (xy ? l.momentXY : l.momentXZ) +
                                      (xy ? l.forceXY : l.forceXZ) * (x - l.position);
                    });
    double weightMoment = 0.0; // N*mm, xy plane only
    if (xy) {
        double start = 0.0;
        for (const auto& section : inputs.sections) {
            if (section.end < x) {
                // Its weight times the distance from its centre to x.
                weightMoment +=
                    section.weightPerMm * section.length * (section.length / 2.0 + x - section.end);
            } else {
                weightMoment += section.weightPerMm * std::pow(x - start, 2.0) / 2.0;
                break;
            }
            start = section.end;
        }
    }
    return checkedResult((supportMoment - loadMoment - weightMoment) / 1000.0);
}

double shearStressAt(const PointForceInputs& inputs, double x, Plane plane, Side side) {
    const double force = shearForceAt(inputs, x, plane, side);
    if (containingSection(inputs, x, side) == 0) {
        return 0.0;
    }
    return checkedDivide(force, resistingAt(inputs, x, side).area);
}

double bendingStressAt(const PointForceInputs& inputs, double x, Plane plane, Side side) {
    const double moment = bendingMomentAt(inputs, x, plane, side);
    return checkedDivide(1000.0 * moment, resistingAt(inputs, x, side).modulus);
}

double torsionalStressAt(const PointForceInputs& inputs, double x, Side side) {
    double torque = 0.0;
    forContributing(inputs.loads, x, Test::Greater, Test::AtLeast, side,
                    [&](const PointForceInputs::Load& l) { torque += l.torque; });
    return checkedDivide(1000.0 * torque, resistingAt(inputs, x, side).polarModulus);
}

double totalAxialForce(const PointForceInputs& inputs) {
    double total = 0.0;
    for (const auto& load : inputs.loads) {
        total += load.axialForce;
    }
    return checkedResult(total);
}

double axialStressAt(const PointForceInputs& inputs, double x, Side side) {
    const double total = totalAxialForce(inputs);
    // The axially rigid support carries the whole axial force; the other carries none.
    double reactions = 0.0;
    forContributing(inputs.supports, x, Test::Greater, Test::AtLeast, side,
                    [&](const PointForceInputs::Support& s) {
                        if (s.axiallyRigid) {
                            reactions += total;
                        }
                    });
    double forces = 0.0;
    forContributing(inputs.loads, x, Test::Greater, Test::AtLeast, side,
                    [&](const PointForceInputs::Load& l) { forces += l.axialForce; });
    return checkedDivide(forces - reactions, resistingAt(inputs, x, side).area);
}

// ---- The trapped evaluations of the results page ----

PointForces::PointForces(const ZELMShafts& shaft, const CalculationState& state, MessageSink& messages)
    : shaft_(shaft), state_(state), messages_(messages) {}

template <typename Evaluation> double PointForces::trapped(Evaluation&& evaluation) const {
    return guardedValue(ShowGeneralError{messages_}, 0.0,
                        [&] { return checkedResult(evaluation(PointForceInputs::capture(shaft_, state_))); });
}

namespace {

double forceValue(const PointForceInputs& inputs, double x, Plane plane, GraphKind kind) {
    if (kind == GraphKind::Force) {
        return shearForceAt(inputs, x, plane);
    }
    if (kind == GraphKind::Shear) {
        return shearStressAt(inputs, x, plane);
    }
    return 0.0;
}

double momentValue(const PointForceInputs& inputs, double x, Plane plane, GraphKind kind) {
    return kind == GraphKind::Bend ? bendingStressAt(inputs, x, plane) : bendingMomentAt(inputs, x, plane);
}

} // namespace

double PointForces::resultant(double a, double b) const {
    const double value = std::sqrt(a * a + b * b);
    if (!std::isfinite(value)) {
        messages_.showMessage(kGeneralErrorId, MessageIcon::Information, kMessageTitleId);
        return 0.0;
    }
    return value;
}

double PointForces::getForceValue_XY(double X_Force, GraphKind kind) const {
    return trapped([&](const PointForceInputs& in) { return forceValue(in, X_Force, Plane::XY, kind); });
}

double PointForces::getForceValue_XZ(double X_Force, GraphKind kind) const {
    return trapped([&](const PointForceInputs& in) { return forceValue(in, X_Force, Plane::XZ, kind); });
}

double PointForces::getForceValue_Sum(double X_Force, GraphKind kind) const {
    return resultant(getForceValue_XY(X_Force, kind), getForceValue_XZ(X_Force, kind));
}

double PointForces::getMomentValue_XY(double X_Moment, GraphKind kind) const {
    return trapped([&](const PointForceInputs& in) { return momentValue(in, X_Moment, Plane::XY, kind); });
}

double PointForces::getMomentValue_XZ(double X_Moment, GraphKind kind) const {
    return trapped([&](const PointForceInputs& in) { return momentValue(in, X_Moment, Plane::XZ, kind); });
}

double PointForces::getMomentValue_Sum(double X_Moment, GraphKind kind) const {
    return resultant(getMomentValue_XY(X_Moment, kind), getMomentValue_XZ(X_Moment, kind));
}

double PointForces::getTorsionValue(double x) const {
    return trapped([&](const PointForceInputs& in) { return torsionalStressAt(in, x); });
}

double PointForces::getTensionValue(double x) const {
    return trapped([&](const PointForceInputs& in) { return axialStressAt(in, x); });
}

double PointForces::calculateTotAxialForce() const {
    return trapped([&](const PointForceInputs& in) { return totalAxialForce(in); });
}

} // namespace zelm
