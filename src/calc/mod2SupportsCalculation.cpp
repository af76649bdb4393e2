// The calculation engine: the stages of one run, each guarded on its own.
#include "calc/mod2SupportsCalculation.h"

#include "model/ShaftGeometry.h"
#include "model/ShaftLayout.h"
#include "support/Arithmetic.h"
#include "support/ZelmError.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace zelm {

namespace {

// Writes element i of a 1-based array, refusing a value that is not finite.
void setElement(std::vector<double>& values, int index, double value) {
    element(values, index);
    values[static_cast<std::size_t>(index)] = checkedResult(value);
}

std::vector<double> freshArray(int16_t count) {
    return std::vector<double>(static_cast<std::size_t>(std::max<int>(count, 0)) + 1, 0.0);
}

// The moment-area evaluation of one diagram over the span x1..x2 (mm): every area of the diagram
// (N*m*mm) is reduced by Iref/I of its section and taken about both supports, S2 = sum A*d2/Ls
// and S1 = -sum A*d1/Ls, d2 and d1 the lever arms of its centroid.
class SpanMomentAreas {
public:
    SpanMomentAreas(double x1, double x2, double iref, const std::vector<double>& sectionInertia)
        : x1_(x1), x2_(x2), ls_(x2 - x1), iref_(iref), sectionInertia_(sectionInertia) {}

    void add(double area, double centroid, int section) {
        const double reduced = checkedDivide(area * iref_, element(sectionInertia_, section));
        sumS2_ += checkedDivide(reduced * (x2_ - centroid), ls_);
        sumS1_ += -checkedDivide(reduced * (centroid - x1_), ls_);
    }

    // The rotations (rad) of support 1 and support 2: -1000*S2/(E*Iref) and -1000*S1/(E*Iref),
    // the factor 1000 turning N*m into N*mm.
    std::pair<double, double> rotations(double modElas) const {
        const double stiffness = modElas * iref_;
        return {checkedDivide(-1000.0 * sumS2_, stiffness), checkedDivide(-1000.0 * sumS1_, stiffness)};
    }

private:
    double x1_, x2_, ls_, iref_;
    const std::vector<double>& sectionInertia_;
    double sumS2_ = 0.0;
    double sumS1_ = 0.0;
};

// An open end of a stretch of the shaft for forEachPiece.
constexpr double kOpen = std::numeric_limits<double>::infinity();

} // namespace

SectionProperties sectionProperties(double d) {
    SectionProperties p;
    p.inertia = checkedResult(circleSecondMoment(d));
    p.radius = checkedResult(d / 2.0);
    p.modulus = checkedDivide(p.inertia, p.radius);
    p.polarInertia = checkedResult(kPi * std::pow(d, 4.0) / 32.0);
    p.polarModulus = checkedDivide(p.polarInertia, p.radius);
    p.area = checkedResult(kPi * std::pow(d, 2.0) / 4.0);
    return p;
}

double sectionWeight(double d, double L, double spMassShaft) {
    // Volume in mm^3, times 1e-9 for m^3, times the specific mass for kg, times g for N.
    const double weight =
        spMassShaft * (kPi * std::pow(d, 2.0) / 4.0) * L * (kGravity * std::pow(10.0, -9.0));
    return std::isfinite(weight) ? weight : 0.0;
}

void applyMaterialDefaults(RunState& run) {
    if (run.updateMode != kFalse) {
        return;
    }
    if (run.selectedMaterial.empty()) {
        run.setDefaultMaterialValues();
    }
    applyZeroMaterialDefaults(run);
}

void applyZeroMaterialDefaults(RunState& run) {
    if (run.modElasShaft == 0.0) {
        run.modElasShaft = kDefaultModElasShaft;
    }
    if (run.spMassShaft == 0.0) {
        run.spMassShaft = kDefaultSpMassShaft;
    }
}

void exchangeSort(std::vector<MomentPoint>& points) {
    for (std::size_t i = 0; i < points.size(); ++i) {
        for (std::size_t k = i + 1; k < points.size(); ++k) {
            if (points[i].x > points[k].x) {
                std::swap(points[i], points[k]);
            }
        }
    }
}

mod2SupportsCalculation::mod2SupportsCalculation(ZELMShafts& shaft, double modElasShaft, double spMassShaft,
                                                 CalculationState& state)
    : shaft_(shaft), modElasShaft_(modElasShaft), spMassShaft_(spMassShaft), state_(state) {}

// Every stage traps its own failures (a failure ends that stage, what it wrote stays), so the
// run goes on with the next one; the window also calls computeSupportPositions alone.
void mod2SupportsCalculation::run() {
    computeSectionEnds();
    computeLoadPositions();
    computeSupportPositions();
    computeSectionProperties();
    computeSectionWeights();
    computeReactions();
    calculateSupportRotations();
}

// ---- Positions, section properties and self-weight ----

void mod2SupportsCalculation::computeSectionEnds() try {
    const int16_t n = shaft_.Count();
    state_.sectionEndPosition = freshArray(n);
    const ShaftLayout layout(shaft_);
    for (int16_t i = 1; i <= n; ++i) {
        setElement(state_.sectionEndPosition, i, layout.sectionEnd(i));
    }
} catch (const ZelmError&) {
    // The stage ends at the failing element; what it wrote stays.
}

void mod2SupportsCalculation::computeLoadPositions() try {
    const int16_t m = shaft_.LoadCount();
    state_.loadPosition = freshArray(m);
    const ShaftLayout layout(shaft_);
    for (int16_t j = 1; j <= m; ++j) {
        setElement(state_.loadPosition, j, layout.loadPosition(j));
    }
} catch (const ZelmError&) {
    // The stage ends at the failing element; what it wrote stays.
}

void mod2SupportsCalculation::computeSupportPositions() try {
    const int16_t k = shaft_.SupportCount();
    state_.supportPosition = freshArray(k);
    const ShaftLayout layout(shaft_);
    for (int16_t j = 1; j <= k; ++j) {
        setElement(state_.supportPosition, j, layout.supportPosition(j));
    }
} catch (const ZelmError&) {
    // The stage ends at the failing element; what it wrote stays.
}

void mod2SupportsCalculation::computeSectionProperties() try {
    const int16_t n = shaft_.Count();
    state_.sectionInertia = freshArray(n);
    state_.sectionRadius = freshArray(n);
    state_.sectionModulus = freshArray(n);
    state_.sectionPolarInertia = freshArray(n);
    state_.sectionPolarModulus = freshArray(n);
    const ShaftLayout layout(shaft_);
    for (int16_t i = 1; i <= n; ++i) {
        const SectionProperties p = sectionProperties(effectiveDiameter(sectionGeometry(shaft_, layout, i)));
        setElement(state_.sectionInertia, i, p.inertia);
        setElement(state_.sectionRadius, i, p.radius);
        setElement(state_.sectionModulus, i, p.modulus);
        setElement(state_.sectionPolarInertia, i, p.polarInertia);
        setElement(state_.sectionPolarModulus, i, p.polarModulus);
    }
} catch (const ZelmError&) {
    // The stage ends at the failing element; what it wrote stays.
}

double mod2SupportsCalculation::sectionWeight(double d, double L) const {
    return zelm::sectionWeight(d, L, spMassShaft_);
}

void mod2SupportsCalculation::computeSectionWeights() try {
    const int16_t n = shaft_.Count();
    state_.shaftWeight = 0.0;
    state_.sectionWeightPerMm = freshArray(n);
    const ShaftLayout layout(shaft_);
    for (int16_t i = 1; i <= n; ++i) {
        const SectionGeometry section = sectionGeometry(shaft_, layout, i);
        const double length = section.length;
        setElement(state_.sectionWeightPerMm, i,
                   checkedDivide(sectionWeight(effectiveDiameter(section), length), length));
        state_.shaftWeight = checkedResult(state_.shaftWeight +
                                           state_.sectionWeightPerMm[static_cast<std::size_t>(i)] * length);
    }
} catch (const ZelmError&) {
    // The stage ends at the failing element; what it wrote stays.
}

// ---- Support reactions ----

namespace {

// The sum over all loads of one of their values, read per plane by xy or xz; 0 for a plane
// number other than 1 and 2.
double sumOverLoads(const ZELMShafts& shaft, int16_t plane, double (ShaftsLoads::*xy)() const,
                    double (ShaftsLoads::*xz)() const) {
    if (plane != mod2SupportsCalculation::kPlaneXY && plane != mod2SupportsCalculation::kPlaneXZ) {
        return 0.0;
    }
    const auto value = plane == mod2SupportsCalculation::kPlaneXY ? xy : xz;
    double sum = 0.0;
    for (int16_t j = 1; j <= shaft.LoadCount(); ++j) {
        sum += (shaft.Loads(j).*value)();
    }
    return checkedResult(sum);
}

} // namespace

double mod2SupportsCalculation::sumRadialForces(int16_t plane) const {
    return sumOverLoads(shaft_, plane, &ShaftsLoads::RadialForce_XYPlane, &ShaftsLoads::RadialForce_XZPlane);
}

double mod2SupportsCalculation::sumBendingMoments(int16_t plane) const {
    return sumOverLoads(shaft_, plane, &ShaftsLoads::BendingMoment_XYPlane,
                        &ShaftsLoads::BendingMoment_XZPlane);
}

void mod2SupportsCalculation::computeReactions() try {
    const double x1 = element(state_.supportPosition, 1);
    const double x2 = element(state_.supportPosition, 2);
    const double ls = x2 - x1;

    // Moment of the self-weight about support 1 (N*mm); sections left of it count negatively.
    double mw = 0.0;
    for (int16_t i = 1; i <= shaft_.Count(); ++i) {
        const double length = shaft_.Section1(i).Length() * 1000.0;
        const double centre = element(state_.sectionEndPosition, i) - length / 2.0;
        mw += element(state_.sectionWeightPerMm, i) * length * (centre - x1);
    }
    mw = checkedResult(mw);

    // Moments of the radial forces about support 1 (N*mm).
    double sxy = 0.0;
    double sxz = 0.0;
    for (int16_t j = 1; j <= shaft_.LoadCount(); ++j) {
        const ShaftsLoads& load = shaft_.Loads(j);
        const double lever = element(state_.loadPosition, j) - x1;
        sxy += load.RadialForce_XYPlane() * lever;
        sxz += load.RadialForce_XZPlane() * lever;
    }
    sxy = checkedResult(sxy);
    sxz = checkedResult(sxz);

    const double fxy = sumRadialForces(kPlaneXY);
    const double fxz = sumRadialForces(kPlaneXZ);
    const double cxy = sumBendingMoments(kPlaneXY);
    const double cxz = sumBendingMoments(kPlaneXZ);

    ShaftsSupports& support1 = shaft_.Supports(1);
    ShaftsSupports& support2 = shaft_.Supports(2);
    support2.setReaction_XYPlane(checkedDivide(mw + sxy - 1000.0 * cxy, ls));
    support2.setReaction_XZPlane(checkedDivide(sxz - 1000.0 * cxz, ls));
    support1.setReaction_XYPlane(checkedResult(fxy + state_.shaftWeight - support2.Reaction_XYPlane()));
    support1.setReaction_XZPlane(checkedResult(fxz - support2.Reaction_XZPlane()));
} catch (const ZelmError&) {
    // The stage ends at the failing element; what it wrote stays.
}

// ---- Support rotations: the common evaluation ----

void mod2SupportsCalculation::calculateSupportRotations() try {
    state_.rotationAccumulators = {};
    rotationsFromForcesBetween();
    rotationsFromCouplesBetween();
    rotationsFromForcesLeft();
    rotationsFromCouplesLeft();
    rotationsFromForcesRight();
    rotationsFromCouplesRight();
    selfWeightRotationsBetween(1, 2);
    selfWeightRotationsLeft(1, 2);
    selfWeightRotationsRight(1, 2);
} catch (const ZelmError&) {
    // The stage ends at the failing element; what it wrote stays.
}

int16_t mod2SupportsCalculation::firstSpanSection() const {
    const ShaftsSupports& support1 = shaft_.Supports(1);
    int16_t s = support1.ElementNumber();
    if (support1.SupportDistance() == shaft_.Section1(s).Length()) {
        s = toInt16(static_cast<long long>(s) + 1);
    }
    return s;
}

double mod2SupportsCalculation::spanReferenceInertia(int16_t p, int16_t q) const {
    const ShaftsSupports& left = shaft_.Supports(p);
    int16_t s = left.ElementNumber();
    if (left.SupportDistance() == shaft_.Section1(s).Length()) {
        s = toInt16(static_cast<long long>(s) + 1);
    }
    const ShaftsSupports& right = shaft_.Supports(q);
    int16_t t = right.ElementNumber();
    if (right.SupportDistance() == 0.0 && shaft_.Count() > 1) {
        t = toInt16(static_cast<long long>(t) - 1);
    }
    double smallest = element(state_.sectionInertia, s);
    for (int i = s + 1; i <= t; ++i) {
        smallest = std::min(smallest, element(state_.sectionInertia, i));
    }
    return smallest;
}

std::vector<double> mod2SupportsCalculation::spanBoundaries() const {
    const double x1 = element(state_.supportPosition, 1);
    const double x2 = element(state_.supportPosition, 2);
    std::vector<double> boundaries;
    for (int16_t i = 1; i <= shaft_.Count() - 1; ++i) {
        const double end = element(state_.sectionEndPosition, i);
        if (x1 < end && end < x2) {
            boundaries.push_back(end);
        }
    }
    return boundaries;
}

template <typename Add> void mod2SupportsCalculation::forEachPiece(double from, double to, Add add) const {
    for (int16_t i = 1; i <= shaft_.Count(); ++i) {
        const double start = i == 1 ? 0.0 : element(state_.sectionEndPosition, i - 1);
        const double low = std::max(start, from);
        const double high = std::min(element(state_.sectionEndPosition, i), to);
        if (high > low) {
            add(i, low, high);
        }
    }
}

void mod2SupportsCalculation::spanRotations(const std::vector<MomentPoint>& points, int16_t plane) {
    const double iref = spanReferenceInertia(1, 2);
    const double x1 = element(state_.supportPosition, 1);
    const double x2 = element(state_.supportPosition, 2);

    SpanMomentAreas areas(x1, x2, iref, state_.sectionInertia);
    auto addTriangle = [&](double height, double base, double centroid, int section) {
        areas.add(0.5 * height * base, centroid, section);
    };

    int section = firstSpanSection();
    // The walk starts at support 1, where the diagram is 0 unless a point stands there; the
    // triangle of that implicit zero has no area and is left out.
    double previousX = x1;
    double previousMoment = 0.0;
    bool previousImplicit = true;
    MomentPointKind previousKind = MomentPointKind::SupportPoint;
    for (const MomentPoint& point : points) {
        if (point.x > x2) {
            break; // the walk ends at support 2
        }
        const double delta = point.x - previousX;
        // The jump of a concentrated bending moment is no segment of the diagram.
        const bool jump = point.kind == MomentPointKind::JumpEnd && !previousImplicit &&
                          previousKind == MomentPointKind::LoadPoint;
        if (!jump) {
            if (!previousImplicit) {
                addTriangle(previousMoment, delta, previousX + delta / 3.0, section);
            }
            addTriangle(point.moment, delta, previousX + 2.0 * delta / 3.0, section);
        }
        previousX = point.x;
        previousMoment = point.moment;
        previousImplicit = false;
        previousKind = point.kind;
        if (point.kind == MomentPointKind::SectionBoundary) {
            ++section;
        }
    }
    if (!previousImplicit) {
        const double delta = x2 - previousX;
        addTriangle(previousMoment, delta, previousX + delta / 3.0, section);
    }

    const auto [theta1, theta2] = areas.rotations(modElasShaft_);
    auto& acc = state_.rotationAccumulators;
    if (plane == kPlaneXY) {
        acc[0] = checkedResult(acc[0] + theta1);
        acc[2] = checkedResult(acc[2] + theta2);
    } else if (plane == kPlaneXZ) {
        acc[1] = checkedResult(acc[1] + theta1);
        acc[3] = checkedResult(acc[3] + theta2);
    }
}

void mod2SupportsCalculation::addAccumulatorsToSupports(bool bothPlanes) {
    ShaftsSupports& support1 = shaft_.Supports(1);
    ShaftsSupports& support2 = shaft_.Supports(2);
    const auto& acc = state_.rotationAccumulators;
    const double s1xy = checkedResult(support1.Rotation_XYPlane() + acc[0]);
    const double s2xy = checkedResult(support2.Rotation_XYPlane() + acc[2]);
    const double s1xz = checkedResult(support1.Rotation_XZPlane() + acc[1]);
    const double s2xz = checkedResult(support2.Rotation_XZPlane() + acc[3]);
    support1.setRotation_XYPlane(s1xy);
    support2.setRotation_XYPlane(s2xy);
    if (bothPlanes) {
        support1.setRotation_XZPlane(s1xz);
        support2.setRotation_XZPlane(s2xz);
    }
}

// ---- Support rotations from the loads ----

void mod2SupportsCalculation::loadRotationStage(LoadGroup group) try {
    state_.rotationAccumulators = {};
    const double x1 = element(state_.supportPosition, 1);
    const double x2 = element(state_.supportPosition, 2);
    const double ls = x2 - x1;
    const std::vector<double> boundaries = spanBoundaries();

    for (int16_t j = 1; j <= shaft_.LoadCount(); ++j) {
        const double xj = element(state_.loadPosition, j);
        bool taken = false;
        switch (group) {
        case LoadGroup::ForcesBetween:
            taken = x1 < xj && xj < x2;
            break;
        case LoadGroup::CouplesBetween:
            taken = x1 <= xj && xj <= x2;
            break;
        case LoadGroup::ForcesLeft:
        case LoadGroup::CouplesLeft:
            taken = xj < x1;
            break;
        case LoadGroup::ForcesRight:
        case LoadGroup::CouplesRight:
            taken = xj > x2;
            break;
        }
        if (!taken) {
            continue;
        }
        const ShaftsLoads& load = shaft_.Loads(j);
        const double a = xj - x1;
        for (int16_t plane : {kPlaneXY, kPlaneXZ}) {
            const double f = plane == kPlaneXY ? load.RadialForce_XYPlane() : load.RadialForce_XZPlane();
            const double c = plane == kPlaneXY ? load.BendingMoment_XYPlane() : load.BendingMoment_XZPlane();
            std::vector<MomentPoint> points;
            points.reserve(boundaries.size() + 3);
            switch (group) {
            case LoadGroup::ForcesBetween: {
                const double r2 = checkedDivide(f * a, ls);
                const double r1 = f - r2;
                for (double xb : boundaries) {
                    const double e = xb - x1;
                    double moment = r1 * e / 1000.0;
                    if (a <= e) {
                        moment = moment - f * (e - a) / 1000.0;
                    }
                    points.push_back({xb, moment, MomentPointKind::SectionBoundary});
                }
                points.push_back({xj, r1 * a / 1000.0, MomentPointKind::LoadPoint});
                break;
            }
            case LoadGroup::CouplesBetween: {
                const double u = checkedDivide(1000.0 * c, ls);
                for (double xb : boundaries) {
                    const double e = xb - x1;
                    const double moment = e <= a ? u * e / 1000.0 : (u * e - 1000.0 * c) / 1000.0;
                    points.push_back({xb, moment, MomentPointKind::SectionBoundary});
                }
                points.push_back({xj, u * a / 1000.0, MomentPointKind::LoadPoint});
                points.push_back(
                    {xj + 0.001, (u * (a + 0.001) - 1000.0 * c) / 1000.0, MomentPointKind::JumpEnd});
                points.push_back({x2, 0.0, MomentPointKind::SupportPoint});
                break;
            }
            case LoadGroup::ForcesLeft: {
                const double r2 = checkedDivide(f * a, ls);
                const double r1 = f - r2;
                for (double xb : boundaries) {
                    points.push_back({xb, -f * (xb - xj) / 1000.0 + r1 * (xb - x1) / 1000.0,
                                      MomentPointKind::SectionBoundary});
                }
                points.push_back({x1, f * a / 1000.0, MomentPointKind::SupportPoint});
                break;
            }
            case LoadGroup::CouplesLeft: {
                const double r1 = checkedDivide(1000.0 * c, ls);
                for (double xb : boundaries) {
                    points.push_back({xb, -c + r1 * (xb - x1) / 1000.0, MomentPointKind::SectionBoundary});
                }
                points.push_back({x1, -c, MomentPointKind::SupportPoint});
                break;
            }
            case LoadGroup::ForcesRight:
            case LoadGroup::CouplesRight: {
                // Either way the span carries support 1's share alone: a line from 0 at x1.
                const double r1 = group == LoadGroup::ForcesRight ? f - checkedDivide(f * a, ls)
                                                                  : checkedDivide(1000.0 * c, ls);
                for (double xb : boundaries) {
                    points.push_back({xb, r1 * (xb - x1) / 1000.0, MomentPointKind::SectionBoundary});
                }
                points.push_back({x2, r1 * ls / 1000.0, MomentPointKind::SupportPoint});
                break;
            }
            }
            exchangeSort(points);
            spanRotations(points, plane);
        }
    }
    // The stage's contributions reach the supports only when every load was evaluated.
    addAccumulatorsToSupports(true);
} catch (const ZelmError&) {
    // The stage ends at the failing load and adds nothing to the supports.
}

void mod2SupportsCalculation::rotationsFromForcesBetween() {
    loadRotationStage(LoadGroup::ForcesBetween);
}
void mod2SupportsCalculation::rotationsFromCouplesBetween() {
    loadRotationStage(LoadGroup::CouplesBetween);
}
void mod2SupportsCalculation::rotationsFromForcesLeft() {
    loadRotationStage(LoadGroup::ForcesLeft);
}
void mod2SupportsCalculation::rotationsFromCouplesLeft() {
    loadRotationStage(LoadGroup::CouplesLeft);
}
void mod2SupportsCalculation::rotationsFromForcesRight() {
    loadRotationStage(LoadGroup::ForcesRight);
}
void mod2SupportsCalculation::rotationsFromCouplesRight() {
    loadRotationStage(LoadGroup::CouplesRight);
}

// ---- Support rotations from the self-weight ----

double mod2SupportsCalculation::selfWeightMomentAt(double t, double R1s) const {
    const double x1 = element(state_.supportPosition, 1);
    const double x = x1 + t;
    const int16_t n = shaft_.Count();
    double sum = 0.0;
    for (int i = shaft_.Supports(1).ElementNumber(); i <= n; ++i) {
        const double end = element(state_.sectionEndPosition, i);
        const double start =
            i == shaft_.Supports(1).ElementNumber() ? x1 : element(state_.sectionEndPosition, i - 1);
        const double q = element(state_.sectionWeightPerMm, i);
        if (end >= x) {
            // The section that holds x counts up to x only.
            const double piece = x - start;
            sum += q * piece * (piece / 2.0);
            break;
        }
        const double piece = end - start;
        sum += q * piece * (x - (start + piece / 2.0));
    }
    return checkedResult((R1s * t - sum) / 1000.0);
}

void mod2SupportsCalculation::selfWeightRotationsBetween(int16_t p, int16_t q) try {
    const double x1 = element(state_.supportPosition, p);
    const double x2 = element(state_.supportPosition, q);
    const double ls = x2 - x1;

    // Weight of the span and its reactions (N, N*mm).
    double wsp = 0.0;
    double msp = 0.0;
    forEachPiece(x1, x2, [&](int16_t i, double low, double high) {
        const double piece = high - low;
        const double weight = element(state_.sectionWeightPerMm, i) * piece;
        wsp += weight;
        msp += weight * (low - x1 + piece / 2.0);
    });
    const double r2s = checkedDivide(msp, ls);
    const double r1s = checkedResult(wsp - r2s);

    // The moment-area integrals of the span's own diagram,
    //   theta1 = -1000/(E*Ls) * integral of M*(x2 - x)/I,  theta2 = +1000/(E*Ls) * integral of M*(x - x1)/I,
    // taken piece by piece: on a section piece the weight per millimetre is constant, so M is a
    // parabola and both integrands are cubics, which Simpson's rule integrates exactly.
    double aboutSupport2 = 0.0; // integral of M*(x2 - x)/I (N*m*mm^-2)
    double aboutSupport1 = 0.0; // integral of M*(x - x1)/I
    forEachPiece(x1, x2, [&](int16_t i, double low, double high) {
        const double inertia = element(state_.sectionInertia, i);
        const double middle = (low + high) / 2.0;
        const double weight = (high - low) / 6.0;
        for (const auto& [x, factor] : {std::pair{low, 1.0}, std::pair{middle, 4.0}, std::pair{high, 1.0}}) {
            const double curvature = checkedDivide(selfWeightMomentAt(x - x1, r1s), inertia);
            aboutSupport2 += weight * factor * curvature * (x2 - x);
            aboutSupport1 += weight * factor * curvature * (x - x1);
        }
    });
    const double scale = checkedDivide(1000.0, modElasShaft_ * ls);
    const double theta1 = checkedResult(-scale * aboutSupport2);
    const double theta2 = checkedResult(scale * aboutSupport1);

    ShaftsSupports& left = shaft_.Supports(p);
    ShaftsSupports& right = shaft_.Supports(q);
    const double leftRotation = checkedResult(left.Rotation_XYPlane() + theta1);
    const double rightRotation = checkedResult(right.Rotation_XYPlane() + theta2);
    left.setRotation_XYPlane(leftRotation);
    right.setRotation_XYPlane(rightRotation);
} catch (const ZelmError&) {
    // The stage ends at the failing element and adds nothing to the supports.
}

void mod2SupportsCalculation::selfWeightOverhangStage(bool leftSide) try {
    state_.rotationAccumulators = {};
    const double x1 = element(state_.supportPosition, 1);
    const double x2 = element(state_.supportPosition, 2);
    const double ls = x2 - x1;

    // Moment of the overhang's weight about its support (N*mm): each piece's weight times the
    // distance from its centre to the support.
    double overhangMoment = 0.0;
    forEachPiece(leftSide ? -kOpen : x2, leftSide ? x1 : kOpen, [&](int16_t i, double low, double high) {
        const double piece = high - low;
        const double gap = leftSide ? x1 - high : low - x2;
        overhangMoment += element(state_.sectionWeightPerMm, i) * piece * (gap + piece / 2.0);
    });
    overhangMoment = checkedResult(overhangMoment);

    std::vector<MomentPoint> points;
    const std::vector<double> boundaries = spanBoundaries();
    if (leftSide) {
        points.push_back({x1, -overhangMoment / 1000.0, MomentPointKind::SupportPoint});
        for (double xb : boundaries) {
            points.push_back({xb, (checkedDivide(overhangMoment * (xb - x1), ls) - overhangMoment) / 1000.0,
                              MomentPointKind::SectionBoundary});
        }
    } else {
        for (double xb : boundaries) {
            points.push_back({xb, -checkedDivide(overhangMoment * (xb - x1), ls * 1000.0),
                              MomentPointKind::SectionBoundary});
        }
        points.push_back({x2, -overhangMoment / 1000.0, MomentPointKind::SupportPoint});
    }
    exchangeSort(points);
    spanRotations(points, kPlaneXY);
    addAccumulatorsToSupports(false);
} catch (const ZelmError&) {
    // The stage ends at the failing element and adds nothing to the supports.
}

void mod2SupportsCalculation::selfWeightRotationsLeft(int16_t, int16_t) {
    selfWeightOverhangStage(true);
}

void mod2SupportsCalculation::selfWeightRotationsRight(int16_t, int16_t) {
    selfWeightOverhangStage(false);
}

// ---- The driver ----

void calculateShaft(RunState& run, CalculationState& state) {
    applyMaterialDefaults(run);
    mod2SupportsCalculation(run.shaftModel(), run.modElasShaft, run.spMassShaft, state).run();
}

int16_t CheckSupports(const CalculationState& state) {
    const std::size_t k = state.supportPosition.empty() ? 0 : state.supportPosition.size() - 1;
    for (std::size_t i = 1; i <= k; ++i) {
        for (std::size_t j = i + 1; j <= k; ++j) {
            if (state.supportPosition[i] == state.supportPosition[j]) {
                return -1;
            }
        }
    }
    return 1;
}

} // namespace zelm
