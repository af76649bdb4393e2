// The calculation engine against textbook beam formulas, quoted example values, invariants and
// its failure behaviour.
#include "calc/TestShafts.h"
#include "calc/mod2SupportsCalculation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>

namespace zelm {
namespace {

using testing::buildShaft;
using testing::LoadData;
using testing::roundInertia;
using testing::SectionData;
using testing::steelWeightPerMm;
using testing::SupportData;

// Modulus of elasticity in N/mm², consistent with the reference code below dividing N·mm by kE
// times mm⁴. Steel density is in kg/m³.
constexpr double kE = 210000.0;
constexpr double kSteel = 7850.0;

// Each instance builds one shaft and runs the engine on it once in its constructor. state holds
// the derived arrays, and the shaft's supports hold the reactions and rotations.
struct Calculated {
    ZELMShafts shaft;
    CalculationState state;

    // tweak changes the built shaft before the run.
    Calculated(const std::vector<SectionData>& sections, const std::vector<SupportData>& supports,
               const std::vector<LoadData>& loads, double e = kE, double density = kSteel,
               const std::function<void(ZELMShafts&)>& tweak = {}) {
        buildShaft(shaft, sections, supports, loads);
        if (tweak) {
            tweak(shaft);
        }
        // The engine writes its results into both shaft and state, which the tests then read.
        mod2SupportsCalculation(shaft, e, density, state).run();
    }
    // Supports are numbered from 1, as in every test here.
    const ShaftsSupports& support(int16_t i) { return shaft.Supports(i); }
};

// Used after the failure cases to show that a trapped failure leaves no NaN or infinity in any
// array the engine fills or in the support results.
void expectAllFinite(Calculated& c) {
    for (const auto* array :
         {&c.state.sectionEndPosition, &c.state.loadPosition, &c.state.supportPosition,
          &c.state.sectionInertia, &c.state.sectionRadius, &c.state.sectionModulus,
          &c.state.sectionPolarInertia, &c.state.sectionPolarModulus, &c.state.sectionWeightPerMm}) {
        for (double v : *array) {
            EXPECT_TRUE(std::isfinite(v));
        }
    }
    EXPECT_TRUE(std::isfinite(c.state.shaftWeight));
    // Only supports 1 and 2 are checked, the two the engine calculates.
    for (int16_t j = 1; j <= 2; ++j) {
        EXPECT_TRUE(std::isfinite(c.support(j).Reaction_XYPlane()));
        EXPECT_TRUE(std::isfinite(c.support(j).Reaction_XZPlane()));
        EXPECT_TRUE(std::isfinite(c.support(j).Rotation_XYPlane()));
        EXPECT_TRUE(std::isfinite(c.support(j).Rotation_XZPlane()));
    }
}

// ---- Positions, section properties, weights ----

TEST(CalculationPositions, SectionEndsSupportsAndLoadsInMillimetres) {
    // Section ends accumulate as 0, 22, 52, 77. Support {2, 5} is 22 + 5 = 27, and load {3, 10} is
    // 52 + 10 = 62. Element 0 of each vector is unused because the arrays are 1-based.
    Calculated c({{22, 30}, {30, 30}, {25, 30}}, {{1, 0}, {2, 5}}, {{3, 10, 100}, {1, 22}});
    EXPECT_EQ(c.state.sectionEndPosition, (std::vector<double>{0, 22, 52, 77}));
    EXPECT_EQ(c.state.supportPosition, (std::vector<double>{0, 0, 27}));
    EXPECT_EQ(c.state.loadPosition, (std::vector<double>{0, 62, 22}));
    EXPECT_EQ(CheckSupports(c.state), 1);
}

TEST(CalculationPositions, SupportAtSectionEndEqualsSupportAtNextSectionStart) {
    // {1, 22} is the end of section 1 and {2, 0} the start of section 2, both at 22 mm, so
    // CheckSupports reports the pair as equal with -1.
    Calculated c({{22, 30}, {30, 30}}, {{1, 22}, {2, 0}}, {});
    EXPECT_EQ(element(c.state.supportPosition, 1), element(c.state.supportPosition, 2));
    EXPECT_EQ(CheckSupports(c.state), -1);
}

// For d = 20 mm: I = π·20⁴/64 = 7853.98 mm⁴, W = I/10 = 785.398 mm³, and the polar modulus is 2W.
// The weight of 100 mm equals π·10²·100 mm³ of 7850 kg/m³ times 9.81.
TEST(CalculationSectionProperties, QuotedValuesForTwentyMillimetres) {
    Calculated c({{100, 20}}, {{1, 0}, {1, 100}}, {});
    EXPECT_NEAR(element(c.state.sectionInertia, 1), 7853.98, 0.01);
    EXPECT_NEAR(element(c.state.sectionModulus, 1), 785.398, 0.001);
    EXPECT_NEAR(element(c.state.sectionPolarModulus, 1), 1570.80, 0.01);
    EXPECT_NEAR(element(c.state.sectionRadius, 1), 10.0, 1e-12);
    EXPECT_NEAR(sectionWeight(20, 100, kSteel), 2.4193, 1e-4);
    EXPECT_NEAR(element(c.state.sectionWeightPerMm, 1), 0.024193, 1e-6);
    EXPECT_NEAR(c.state.shaftWeight, 2.4193, 1e-4);
    EXPECT_EQ(sectionWeight(20, 100, std::numeric_limits<double>::max()), 0.0); // overflow gives 0
}

// The cone of 40 and 30 gives the mean diameter (40 + 30)/2 = 35, so it must equal a plain 35. A
// keyway or a ring groove on 30 must equal a plain 30. The comparisons are exact, meaning the same
// arithmetic is performed.
TEST(CalculationSectionProperties, ConeUsesMeanDiameterAndFeaturesDoNotReduceIt) {
    Calculated cone({{50, 40, kCone, 30}}, {{1, 0}, {1, 50}}, {});
    Calculated plain35({{50, 35}}, {{1, 0}, {1, 50}}, {});
    Calculated keyway({{50, 30, kKeyway}}, {{1, 0}, {1, 50}}, {});
    Calculated groove({{50, 30, kRingGroove}}, {{1, 0}, {1, 50}}, {});
    Calculated plain30({{50, 30}}, {{1, 0}, {1, 50}}, {});
    for (auto [a, b] :
         {std::pair{&cone, &plain35}, std::pair{&keyway, &plain30}, std::pair{&groove, &plain30}}) {
        EXPECT_EQ(a->state.sectionInertia, b->state.sectionInertia);
        EXPECT_EQ(a->state.sectionModulus, b->state.sectionModulus);
        EXPECT_EQ(a->state.sectionPolarModulus, b->state.sectionPolarModulus);
        EXPECT_EQ(a->state.sectionWeightPerMm, b->state.sectionWeightPerMm);
        // Equal section properties must also carry through to equal rotations.
        EXPECT_EQ(a->support(1).Rotation_XYPlane(), b->support(1).Rotation_XYPlane());
    }
}

// ---- Reactions ----

TEST(CalculationReactions, ClosedForms) {
    // Uniform shaft; loads in the xz plane carry no self-weight.
    struct Case {
        const char* name;
        double length, s1, s2;
        // LoadData is section, distance, then force xy, force xz, moment xy and moment xz, as the
        // plane sums in SumsPerPlane confirm.
        LoadData load;
        double r1xz, r2xz;
    };
    // Force on the left overhang: the span is 300 - 100 = 200 and the force sits 50 left of
    // support 1, so R2 = -1000·50/200 = -250 and R1 = 1250. A moment of 20 N·m is 20000 N·mm,
    // giving ±100 over the 200 mm span.
    const Case cases[] = {
        {"force at mid-span", 200, 0, 200, {1, 100, 0, 1000}, 500, 500},
        {"force on the left overhang",
         300,
         100,
         300,
         {1, 50, 0, 1000},
         1000 + 1000 * 50.0 / 200,
         -1000 * 50.0 / 200},
        {"force exactly at support 2", 300, 100, 300, {1, 300, 0, 1000}, 0, 1000},
        {"moment between the supports", 300, 100, 300, {1, 150, 0, 0, 0, 20}, 100, -100},
        {"moment on the right overhang", 400, 100, 300, {1, 350, 0, 0, 0, 20}, 100, -100},
        {"moment exactly at support 1", 300, 100, 300, {1, 100, 0, 0, 0, 20}, 100, -100},
        {"force off the middle", 300, 0, 300, {1, 100, 0, 1200}, 800, 400},
        {"force on the right overhang", 400, 0, 300, {1, 360, 0, 1000}, -200, 1200},
        {"force exactly at support 1", 300, 100, 300, {1, 100, 0, 1000}, 1000, 0},
    };
    for (const Case& c : cases) {
        // One section of diameter 30 carries both supports, at distances s1 and s2.
        Calculated run({{c.length, 30}}, {{1, c.s1}, {1, c.s2}}, {c.load});
        EXPECT_NEAR(run.support(1).Reaction_XZPlane(), c.r1xz, 1e-9) << c.name;
        EXPECT_NEAR(run.support(2).Reaction_XZPlane(), c.r2xz, 1e-9) << c.name;
    }
}

TEST(CalculationReactions, SelfWeightAndForceInTheXYPlane) {
    // Without loads only the self-weight acts, and only in the xy plane, so the xz reaction and
    // the xz rotation are exactly 0.
    Calculated none({{200, 30}}, {{1, 0}, {1, 200}}, {});
    const double w = none.state.shaftWeight;
    EXPECT_NEAR(w, steelWeightPerMm(30) * 200, 1e-12);
    EXPECT_NEAR(none.support(1).Reaction_XYPlane(), w / 2, 1e-12);
    EXPECT_NEAR(none.support(2).Reaction_XYPlane(), w / 2, 1e-12);
    EXPECT_EQ(none.support(1).Reaction_XZPlane(), 0.0);
    EXPECT_EQ(none.support(1).Rotation_XZPlane(), 0.0);

    // 1000 N at mid-span adds 500 N to each support on top of half the weight.
    Calculated loaded({{200, 30}}, {{1, 0}, {1, 200}}, {{1, 100, 1000}});
    EXPECT_NEAR(loaded.support(1).Reaction_XYPlane(), 500 + w / 2, 1e-9);
    EXPECT_NEAR(loaded.support(2).Reaction_XYPlane(), 500 + w / 2, 1e-9);

    // Stepped shaft with overhangs: the reactions balance the loads and the weight.
    Calculated stepped({{60, 30}, {150, 45}, {90, 35}}, {{1, 40}, {3, 50}},
                       {{1, 10, 300, -200, 5, 0}, {2, 70, 1200, 800, 0, -12}, {3, 80, -150, 400}});
    // The xy sum includes the shaft weight; the xz sum has only the loads' xz forces.
    EXPECT_NEAR(stepped.support(1).Reaction_XYPlane() + stepped.support(2).Reaction_XYPlane(),
                300 + 1200 - 150 + stepped.state.shaftWeight, 1e-9);
    EXPECT_NEAR(stepped.support(1).Reaction_XZPlane() + stepped.support(2).Reaction_XZPlane(),
                -200 + 800 + 400, 1e-9);
}

TEST(CalculationReactions, SumsPerPlane) {
    // Plane 1 sums forces xy: 300 + 100 = 400. Plane 2 sums forces xz: -200 + 400 = 200. The
    // moments are 5 - 2 = 3 and 7 + 1 = 8.
    Calculated c({{300, 30}}, {{1, 0}, {1, 300}}, {{1, 50, 300, -200, 5, 7}, {1, 250, 100, 400, -2, 1}});
    // A second engine on the already calculated shaft is only queried here; its sums read the
    // loads and do not need a run.
    mod2SupportsCalculation engine(c.shaft, kE, kSteel, c.state);
    EXPECT_EQ(engine.sumRadialForces(1), 400.0);
    EXPECT_EQ(engine.sumRadialForces(2), 200.0);
    EXPECT_EQ(engine.sumBendingMoments(1), 3.0);
    EXPECT_EQ(engine.sumBendingMoments(2), 8.0);
    // Any plane other than 1 or 2, including 0 and negative values, sums to 0.
    for (int16_t other : {0, 3, -1}) {
        EXPECT_EQ(engine.sumRadialForces(other), 0.0) << other;
        EXPECT_EQ(engine.sumBendingMoments(other), 0.0) << other;
    }
}

// ---- Rotations from the loads ----

// Rotations of both supports of one load alone, by integrating M/(E*I) over the span
// (conjugate beam), as an independent reference for stepped shafts.
std::pair<double, double> integratedRotations(const std::vector<SectionData>& sections, double x1, double x2,
                                              double xj, double f, double c) {
    const double ls = x2 - x1;
    // R2 comes from moments about x1, with the couple converted from N·m to N·mm by 1000. R1 is
    // whatever remains of F.
    const double r2 = (f * (xj - x1) - 1000.0 * c) / ls;
    const double r1 = f - r2;
    // Gives the inertia of the first section whose cumulative end reaches x, and the last
    // section's inertia beyond the shaft's end.
    auto inertiaAt = [&](double x) {
        double end = 0;
        for (const auto& s : sections) {
            end += s.lengthMm;
            if (x <= end) {
                return roundInertia(s.diameterMm);
            }
        }
        return roundInertia(sections.back().diameterMm);
    };
    // Midpoint rule over the span with 400000 steps, each sampled at its centre.
    const int steps = 400000;
    const double h = ls / steps;
    double theta1 = 0, theta2 = 0;
    for (int i = 0; i < steps; ++i) {
        const double x = x1 + (i + 0.5) * h;
        double m = r1 * (x - x1); // N*mm
        if (xj < x) {
            // Past the load point, the moment loses the force's lever and the couple.
            m -= f * (x - xj) + 1000.0 * c;
        }
        const double curvature = m / (kE * inertiaAt(x)) * h;
        // Conjugate beam: the curvature at x reaches support 1 weighted by (x2 - x)/ls with a
        // negative sign, and support 2 by (x - x1)/ls.
        theta1 -= curvature * (x2 - x) / ls;
        theta2 += curvature * (x - x1) / ls;
    }
    return {theta1, theta2};
}

TEST(CalculationLoadRotations, UniformShaftClosedForms) {
    const double d = 40, ei = kE * roundInertia(d);
    const double F = 1500, C = 30; // N, N*m
    struct Case {
        const char* name;
        double length, s1, s2;
        LoadData load;
        double theta1, theta2;
    };
    const double L = 400;
    // Standard end rotations of a simply supported span under F at distance a from support 1, with
    // b = L - a.
    auto force = [&](double a) {
        const double b = L - a;
        return std::pair{-F * a * b * (L + b) / (6 * ei * L), F * a * b * (L + a) / (6 * ei * L)};
    };
    // End rotations for a couple of C N·m at distance a. a = 0 and a = L give the cases at
    // supports 1 and 2.
    auto couple = [&](double a) {
        const double b = L - a, cc = 1000 * C;
        return std::pair{
            -cc * (L * a * a / 2 - a * a * a / 3 - b * b * b / 3) / (ei * L * L),
            cc * (a * a * a / (3 * L) + (L * L * L - a * a * a) / (3 * L) - (L * L - a * a) / 2) / (ei * L)};
    };
    const auto [f1, f2] = force(150);
    const auto [c1, c2] = couple(150);
    const auto [cs1a, cs1b] = couple(0);
    const auto [cs2a, cs2b] = couple(L);
    // The overhanging load sits 80 mm outside the nearer support.
    const double c = 80; // overhang lever
    // Left overhang: supports at 100 and 500 with the force at 20, 80 mm left of support 1. The
    // span then takes the end moment F·c, giving F·c·L/(3EI) at support 1 and half of it,
    // opposite, at support 2.
    const Case cases[] = {
        {"force between", L, 0, L, {1, 150, 0, F}, f1, f2},
        {"force on the left overhang",
         L + 100,
         100,
         L + 100,
         {1, 100 - c, 0, F},
         F * c * L / (3 * ei),
         -F * c * L / (6 * ei)},
        {"force on the right overhang",
         L + 100,
         0,
         L,
         {1, L + c, 0, F},
         F * c * L / (6 * ei),
         -F * c * L / (3 * ei)},
        {"couple between", L, 0, L, {1, 150, 0, 0, 0, C}, c1, c2},
        {"couple at support 1", L, 0, L, {1, 0, 0, 0, 0, C}, cs1a, cs1b},
        {"couple at support 2", L, 0, L, {1, L, 0, 0, 0, C}, cs2a, cs2b},
        {"couple on the left overhang",
         L + 100,
         100,
         L + 100,
         {1, 30, 0, 0, 0, C},
         1000 * C * L / (3 * ei),
         -1000 * C * L / (6 * ei)},
        // On the right overhang the span carries the same line as for a couple at support 2.
        {"couple on the right overhang", L + 100, 0, L, {1, L + 60, 0, 0, 0, C}, cs2a, cs2b},
        {"force at support 1", L + 100, 100, L + 100, {1, 100, 0, F}, 0, 0},
        {"force at support 2", L + 100, 0, L, {1, L, 0, F}, 0, 0},
    };
    for (const Case& k : cases) {
        Calculated run({{k.length, d}}, {{1, k.s1}, {1, k.s2}}, {k.load});
        // A concentrated moment's jump is carried over 0.001 mm, hence the looser tolerance.
        const double tolerance = k.load.momentXZ != 0 ? 2e-5 : 1e-9;
        // Every case is scaled by the force-between rotation f1, so cases expecting 0, such as a
        // force directly on a support, need closeness relative to f1 rather than to themselves.
        EXPECT_NEAR(run.support(1).Rotation_XZPlane(), k.theta1, tolerance * std::fabs(f1)) << k.name;
        EXPECT_NEAR(run.support(2).Rotation_XZPlane(), k.theta2, tolerance * std::fabs(f1)) << k.name;
    }
}

TEST(CalculationLoadRotations, SteppedShaftMatchesIntegratedCurvature) {
    // Section ends are 100, 250, 370 and 450. Support 2 at 30 mm into section 4 is 400. The load
    // points follow the same way, for example {3, 60} is 250 + 60 = 310.
    const std::vector<SectionData> sections{{100, 30}, {150, 50}, {120, 40}, {80, 35}};
    const double x1 = 50, x2 = 400; // support 1 in section 1, support 2 in section 4 at 30 mm
    struct Case {
        const char* name;
        LoadData load;
        double xj, f, c;
    };
    const Case cases[] = {
        {"force between, in section 1", {1, 80, 0, 900}, 80, 900, 0},
        {"force between, at a section boundary", {2, 0, 0, 900}, 100, 900, 0},
        {"force between, in section 3", {3, 60, 0, -700}, 310, -700, 0},
        {"force on the left overhang", {1, 20, 0, 500}, 20, 500, 0},
        {"force on the right overhang", {4, 60, 0, 400}, 430, 400, 0},
        {"couple between", {2, 75, 0, 0, 0, 25}, 175, 0, 25},
        {"couple on the left overhang", {1, 10, 0, 0, 0, -12}, 10, 0, -12},
        {"couple on the right overhang", {4, 50, 0, 0, 0, 18}, 420, 0, 18},
    };
    for (const Case& k : cases) {
        Calculated run(sections, {{1, 50}, {4, 30}}, {k.load});
        const auto [t1, t2] = integratedRotations(sections, x1, x2, k.xj, k.f, k.c);
        // The tolerance is relative to the larger reference rotation, because either one can be
        // near zero.
        const double scale = std::max(std::fabs(t1), std::fabs(t2));
        EXPECT_NEAR(run.support(1).Rotation_XZPlane(), t1, 1e-5 * scale) << k.name;
        EXPECT_NEAR(run.support(2).Rotation_XZPlane(), t2, 1e-5 * scale) << k.name;
        // Reactions must still balance the force exactly; for a pure couple f is 0 and they sum to
        // 0.
        EXPECT_NEAR(run.support(1).Reaction_XZPlane() + run.support(2).Reaction_XZPlane(), k.f, 1e-9)
            << k.name;
    }
}

TEST(CalculationLoadRotations, DoublingAllLoadsDoublesTheLoadPart) {
    const std::vector<SectionData> sections{{60, 30}, {150, 45}, {90, 35}};
    const std::vector<SupportData> supports{{1, 40}, {3, 50}};
    std::vector<LoadData> loads{
        {1, 10, 300, -200, 5, 0}, {2, 70, 1200, 800, 0, -12}, {3, 80, -150, 400, 3, 1}};
    // The unloaded run holds the self-weight part, which is subtracted so that only the load part
    // is compared.
    Calculated none(sections, supports, {});
    Calculated once(sections, supports, loads);
    for (auto& l : loads) {
        l.forceXY *= 2, l.forceXZ *= 2, l.momentXY *= 2, l.momentXZ *= 2;
    }
    Calculated twice(sections, supports, loads);
    using Getter = double (ShaftsSupports::*)() const;
    for (Getter g : {&ShaftsSupports::Reaction_XYPlane, &ShaftsSupports::Reaction_XZPlane,
                     &ShaftsSupports::Rotation_XYPlane, &ShaftsSupports::Rotation_XZPlane}) {
        for (int16_t j = 1; j <= 2; ++j) {
            const double base = (none.support(j).*g)();
            const double one = (once.support(j).*g)() - base;
            const double two = (twice.support(j).*g)() - base;
            // The absolute 1e-15 covers results whose load part is 0, where a purely relative
            // tolerance would be 0.
            EXPECT_NEAR(two, 2 * one, 1e-12 * std::fabs(one) + 1e-15);
        }
    }
}

// ---- Rotations from the self-weight ----

TEST(CalculationSelfWeightRotations, UniformSpanGivesTheParabolaFormula) {
    // 401 tests an odd length and 1 500 000 mm a very long one; the relative tolerance must hold
    // for each.
    for (double length : {400.0, 401.0, 1500000.0}) {
        const double d = 40, q = steelWeightPerMm(d), ei = kE * roundInertia(d);
        // End rotation q·L³/(24EI) of a simply supported uniform load.
        const double expected = q * std::pow(length, 3) / (24 * ei);
        Calculated whole({{length, d}}, {{1, 0}, {1, length}}, {});
        EXPECT_NEAR(whole.support(1).Rotation_XYPlane(), -expected, 1e-9 * expected);
        EXPECT_NEAR(whole.support(2).Rotation_XYPlane(), expected, 1e-9 * expected);
        EXPECT_EQ(whole.support(1).Rotation_XZPlane(), 0.0);
        // Split into two equal halves: the boundary point takes the middle point's place.
        Calculated halves({{length / 2, d}, {length / 2, d}}, {{1, 0}, {2, length / 2}}, {});
        EXPECT_NEAR(halves.support(1).Rotation_XYPlane(), -expected, 1e-9 * expected);
        EXPECT_NEAR(halves.support(2).Rotation_XYPlane(), expected, 1e-9 * expected);
    }
}

TEST(CalculationSelfWeightRotations, OverhangsAddTheirLinearDiagrams) {
    const double d = 40, q = steelWeightPerMm(d), ei = kE * roundInertia(d), ls = 400, c = 100;
    const double span = q * std::pow(ls, 3) / (24 * ei);
    // The weight of an overhang of length c acts on the span as the end moment q·c²/2.
    const double ml = q * c * c / 2; // N*mm
    Calculated left({{ls + c, d}}, {{1, c}, {1, ls + c}}, {});
    // A left overhang's moment reduces support 1's rotation by ml·ls/(3EI) and support 2's by
    // ml·ls/(6EI). On the right the two fractions swap.
    EXPECT_NEAR(left.support(1).Rotation_XYPlane(), -span + ml * ls / (3 * ei), 1e-9 * span);
    EXPECT_NEAR(left.support(2).Rotation_XYPlane(), span - ml * ls / (6 * ei), 1e-9 * span);
    Calculated right({{ls + c, d}}, {{1, 0}, {1, ls}}, {});
    EXPECT_NEAR(right.support(1).Rotation_XYPlane(), -span + ml * ls / (6 * ei), 1e-9 * span);
    EXPECT_NEAR(right.support(2).Rotation_XYPlane(), span - ml * ls / (3 * ei), 1e-9 * span);
    // Support 1 at the start of section 3: the left pieces are sections 1 and 2 with their own lengths.
    Calculated sections({{60, d}, {40, d}, {ls, d}}, {{3, 0}, {3, ls}}, {});
    EXPECT_NEAR(sections.support(1).Rotation_XYPlane(), left.support(1).Rotation_XYPlane(), 1e-9 * span);
    EXPECT_NEAR(sections.support(2).Rotation_XYPlane(), left.support(2).Rotation_XYPlane(), 1e-9 * span);
}

TEST(CalculationSelfWeightRotations, SpanEndingAtTheStartOfTheNextSection) {
    // Support 2 at distance 0 of section 2: the span is the part of section 1 right of support 1,
    // with section 1's stiffness; section 2 is the right overhang, section 1's start the left.
    const double q40 = steelWeightPerMm(40), q50 = steelWeightPerMm(50), ei = kE * roundInertia(40);
    // Section 1 runs 0..100 with support 1 at 20 and support 2 at 100, so ls = 80. The left
    // overhang is 20 mm of diameter 40 and the right one 200 mm of diameter 50.
    const double ls = 80, left = 20, right = 200;
    const double span = q40 * std::pow(ls, 3) / (24 * ei);
    const double ml = q40 * left * left / 2, mr = q50 * right * right / 2;
    Calculated c({{100, 40}, {right, 50}}, {{1, left}, {2, 0}}, {});
    EXPECT_NEAR(c.support(1).Rotation_XYPlane(), -span + ml * ls / (3 * ei) + mr * ls / (6 * ei),
                1e-9 * span);
    EXPECT_NEAR(c.support(2).Rotation_XYPlane(), span - ml * ls / (6 * ei) - mr * ls / (3 * ei), 1e-9 * span);
}

// Rotations (rad) of both supports from the self-weight of the whole shaft, as an independent
// reference: the shear force and the moment are stepped along the shaft from its free left end
// (exactly, piece by piece of constant weight per millimetre), and M/(E*I) is integrated over the
// span with the trapezoidal rule (conjugate beam).
std::pair<double, double> selfWeightReference(const std::vector<SectionData>& sections, double x1,
                                              double x2) {
    struct Piece {
        // A stretch of constant weight per millimetre and inertia, bounded by section ends and the
        // supports.
        double start, end, q, inertia;
    };
    std::vector<Piece> pieces;
    // The weight and its moment about x1 give the reactions below, as r2 = moment/ls.
    double weight = 0, momentAboutX1 = 0, start = 0;
    for (const SectionData& s : sections) {
        const double end = start + s.lengthMm, q = steelWeightPerMm(s.diameterMm);
        weight += q * s.lengthMm;
        momentAboutX1 += q * s.lengthMm * ((start + end) / 2 - x1);
        // Pieces end at the supports too, so that a step never straddles one.
        double low = start;
        // The cuts are tried in order x1, x2, end, and each is taken only inside (low, end]. A
        // section from 0 to 100 with x1 = 50 and x2 = 400 becomes pieces 0..50 and 50..100.
        for (double cut : {x1, x2, end}) {
            if (low < cut && cut <= end) {
                pieces.push_back({low, cut, q, roundInertia(s.diameterMm)});
                low = cut;
            }
        }
        start = end;
    }
    const double ls = x2 - x1, r2 = momentAboutX1 / ls, r1 = weight - r2;
    double shear = 0, moment = 0; // N, N*mm, of the part left of x
    double about2 = 0, about1 = 0;
    for (const Piece& p : pieces) {
        // R1 enters the shear at the single piece that starts at x1. R2 is never added, because
        // only pieces inside the span, all left of x2, are integrated.
        if (p.start == x1) {
            shear += r1;
        }
        const bool inSpan = x1 <= p.start && p.end <= x2;
        const int steps = 20000;
        const double h = (p.end - p.start) / steps;
        for (int i = 0; i < steps; ++i) {
            const double x = p.start + i * h;
            // For constant q the step is exact: M(x+h) = M + V·h - q·h²/2.
            const double next = moment + shear * h - p.q * h * h / 2;
            if (inSpan) {
                // Trapezoidal rule on M·(x2 - x)/I and M·(x - x1)/I, the conjugate beam weights
                // for supports 2 and 1.
                about2 += h / 2 * (moment * (x2 - x) + next * (x2 - x - h)) / p.inertia;
                about1 += h / 2 * (moment * (x - x1) + next * (x + h - x1)) / p.inertia;
            }
            moment = next;
            shear -= p.q * h;
        }
    }
    // Dividing by E·ls turns both integrals into rotations; support 1's is negative.
    return {-about2 / (kE * ls), about1 / (kE * ls)};
}

TEST(CalculationSelfWeightRotations, SteppedShaftsMatchTheIntegratedCurvature) {
    struct Case {
        const char* name;
        std::vector<SectionData> sections;
        std::vector<SupportData> supports;
    };
    const Case cases[] = {
        {"thin ends, thick middle, supports at the ends",
         {{100, 30}, {100, 60}, {100, 30}},
         {{1, 0}, {3, 100}}},
        {"overhangs and supports inside sections",
         {{40, 25}, {120, 45}, {90, 35}, {150, 50}, {60, 30}},
         {{2, 30}, {5, 20}}},
        {"support 2 at the start of a section", {{80, 30}, {200, 40}, {150, 55}}, {{1, 50}, {3, 0}}},
        {"a 14 m line shaft", std::vector<SectionData>(14, SectionData{1000, 80}), {{1, 500}, {14, 500}}},
    };
    for (const Case& k : cases) {
        Calculated run(k.sections, k.supports, {});
        // The reference uses the engine's own support positions, so only the rotations are under
        // test.
        const double x1 = element(run.state.supportPosition, 1), x2 = element(run.state.supportPosition, 2);
        const auto [t1, t2] = selfWeightReference(k.sections, x1, x2);
        const double scale = std::max(std::fabs(t1), std::fabs(t2));
        EXPECT_NEAR(run.support(1).Rotation_XYPlane(), t1, 1e-7 * scale) << k.name;
        EXPECT_NEAR(run.support(2).Rotation_XYPlane(), t2, 1e-7 * scale) << k.name;
    }
}

TEST(CalculationSelfWeightRotations, SymmetricLineShaftOfThreeMetres) {
    // 50 x 100, 60 x 2800, 50 x 100 mm on bearings 50 mm in from either end.
    const std::vector<SectionData> sections{{100, 50}, {2800, 60}, {100, 50}};
    Calculated run(sections, {{1, 50}, {3, 50}}, {});
    // x2 = 100 + 2800 + 50 = 2950.
    const auto [t1, t2] = selfWeightReference(sections, 50, 2950);
    EXPECT_NEAR(run.support(1).Rotation_XYPlane(), t1, 1e-7 * std::fabs(t1));
    EXPECT_NEAR(run.support(2).Rotation_XYPlane(), t2, 1e-7 * std::fabs(t2));
    // The layout is symmetric, so support 2 turns by the same amount in the opposite direction.
    // The quoted value is checked absolutely to 5e-8 rad.
    EXPECT_NEAR(run.support(1).Rotation_XYPlane(), -0.0016563, 5e-8);
    EXPECT_NEAR(run.support(2).Rotation_XYPlane(), 0.0016563, 5e-8);
}

// ---- Failures: a stage stops at the failing element and the run goes on ----

TEST(CalculationFailures, DiameterZeroStopsThePropertiesThere) {
    // Section 2 is replaced by a default section that is given only a length, leaving its diameter
    // as the default.
    Calculated c({{50, 30}, {50, 30}, {50, 30}}, {{1, 0}, {3, 50}}, {{2, 10, 100, 100}}, kE, kSteel,
                 [](ZELMShafts& shaft) {
                     shaft.Section1(2) = ShaftsSections{};
                     shaft.Section1(2).setLength(0.05);
                 });
    EXPECT_GT(element(c.state.sectionInertia, 1), 0);
    EXPECT_GT(element(c.state.sectionModulus, 1), 0);
    // Section 3 is intact but stays 0, because the properties stage stopped at section 2.
    for (int i = 2; i <= 3; ++i) {
        EXPECT_EQ(element(c.state.sectionInertia, i), 0) << i;
        EXPECT_EQ(element(c.state.sectionModulus, i), 0) << i;
        EXPECT_EQ(element(c.state.sectionPolarModulus, i), 0) << i;
    }
    // The weights go on (a section of diameter 0 weighs nothing), so do the reactions; the
    // rotations meet a second moment of area 0 and add nothing.
    EXPECT_GT(element(c.state.sectionWeightPerMm, 3), 0);
    // Reactions must still balance the 100 N xy force plus the weight.
    EXPECT_NEAR(c.support(1).Reaction_XYPlane() + c.support(2).Reaction_XYPlane(), 100 + c.state.shaftWeight,
                1e-9);
    // Even self-weight and load add no rotation once the inertia of 0 is met.
    EXPECT_EQ(c.support(1).Rotation_XYPlane(), 0);
    EXPECT_EQ(c.support(2).Rotation_XZPlane(), 0);
    expectAllFinite(c);
}

TEST(CalculationFailures, LengthZeroStopsTheWeightsThere) {
    // Section 2 gets only a diameter, so its length is the default, which the section ends below
    // show as 0.
    Calculated c({{50, 30}, {50, 30}, {50, 30}}, {{1, 0}, {3, 50}}, {{1, 25, 0, 100}}, kE, kSteel,
                 [](ZELMShafts& shaft) {
                     shaft.Section1(2) = ShaftsSections{};
                     shaft.Section1(2).setDiameter(0.03);
                 });
    // Section 2 adds no length, so ends 2 and 3 coincide at 50.
    EXPECT_EQ(c.state.sectionEndPosition, (std::vector<double>{0, 50, 50, 100}));
    EXPECT_NEAR(element(c.state.sectionWeightPerMm, 1), steelWeightPerMm(30), 1e-15);
    EXPECT_EQ(element(c.state.sectionWeightPerMm, 2), 0);
    // Section 3 has length and diameter but gets no weight, because the weights stage stopped at
    // section 2.
    EXPECT_EQ(element(c.state.sectionWeightPerMm, 3), 0);
    EXPECT_NEAR(c.state.shaftWeight, steelWeightPerMm(30) * 50, 1e-12);
    expectAllFinite(c);
}

TEST(CalculationFailures, ModulusZeroLeavesTheRotationsOut) {
    // E = 0 is passed as the modulus, while the geometry and loads stay normal.
    Calculated c({{200, 30}}, {{1, 0}, {1, 200}}, {{1, 100, 1000, 500, 2, 3}}, 0.0);
    // Reactions do not depend on E and are still calculated.
    EXPECT_NEAR(c.support(1).Reaction_XZPlane() + c.support(2).Reaction_XZPlane(), 500, 1e-9);
    for (int16_t j = 1; j <= 2; ++j) {
        // Rotations stay 0 rather than becoming infinite from the division by E.
        EXPECT_EQ(c.support(j).Rotation_XYPlane(), 0);
        EXPECT_EQ(c.support(j).Rotation_XZPlane(), 0);
    }
    expectAllFinite(c);
}

TEST(CalculationFailures, SupportOnASectionBeyondTheCapacityStopsOnlyItsStages) {
    Calculated c({{100, 30}}, {{1, 0}, {1, 100}}, {{1, 50, 10}}, kE, kSteel,
                 [](ZELMShafts& shaft) { shaft.Loads(1).setElementNumber(30); });
    EXPECT_EQ(c.state.loadPosition, (std::vector<double>{0, 0})); // the stage stopped at load 1
    // The support positions stage runs in full although the load stage failed.
    EXPECT_EQ(c.state.supportPosition, (std::vector<double>{0, 0, 100}));
    expectAllFinite(c);
}

TEST(CalculationFailures, AFailingStageKeepsWhatItWroteAndTheNextStageRuns) {
    // A concentrated moment too large for N*mm (1e306 N*m): the reactions stop after support 2's
    // xy reaction, rotationsFromCouplesBetween adds nothing, every other stage runs in full.
    const double d = 40, L = 300, F = 1000, ei = kE * roundInertia(d), q = steelWeightPerMm(d);
    // 1e306 N·m times 1000 is beyond the double range in N·mm.
    Calculated c({{L, d}}, {{1, 0}, {1, L}}, {{1, 100, 0, F}, {1, 200, 0, 0, 0, 1e306}});
    EXPECT_NEAR(c.support(2).Reaction_XYPlane(), c.state.shaftWeight / 2, 1e-12);
    EXPECT_EQ(c.support(2).Reaction_XZPlane(), 0.0);
    EXPECT_EQ(c.support(1).Reaction_XYPlane(), 0.0);
    EXPECT_EQ(c.support(1).Reaction_XZPlane(), 0.0);
    const double a = 100, b = L - a;
    // Only the 1000 N force at a = 100 shows in the xz rotations, as if the couple were absent.
    const double force1 = -F * a * b * (L + b) / (6 * ei * L), force2 = F * a * b * (L + a) / (6 * ei * L);
    EXPECT_NEAR(c.support(1).Rotation_XZPlane(), force1, 1e-9 * std::fabs(force1));
    EXPECT_NEAR(c.support(2).Rotation_XZPlane(), force2, 1e-9 * std::fabs(force2));
    // The self-weight rotations are the plain parabola values, unaffected by the failed couple
    // stage.
    const double span = q * L * L * L / (24 * ei);
    EXPECT_NEAR(c.support(1).Rotation_XYPlane(), -span, 1e-9 * span);
    EXPECT_NEAR(c.support(2).Rotation_XYPlane(), span, 1e-9 * span);
    expectAllFinite(c);
}

TEST(CalculationFailures, EveryStageTrapsItsOwnFailures) {
    // A section count beyond the capacity, a support and a load on a section that cannot exist,
    // and a calculation state that holds nothing: every stage meets a failure, none lets it out.
    ZELMShafts shaft;
    // Three supports are given, at 20, 80 and 90 in the single section.
    buildShaft(shaft, {{100, 30}}, {{1, 20}, {1, 80}, {1, 90}}, {{1, 50, 10}});
    shaft.setCount(26);
    shaft.Supports(2).setElementNumber(30);
    shaft.Loads(1).setElementNumber(30);
    CalculationState state;
    mod2SupportsCalculation engine(shaft, kE, kSteel, state);
    // The stages are called one by one without run(), the rotation stages before any positions
    // exist, so each meets an empty or inconsistent state on its own.
    const std::pair<const char*, std::function<void()>> stages[] = {
        {"computeReactions", [&] { engine.computeReactions(); }},
        {"calculateSupportRotations", [&] { engine.calculateSupportRotations(); }},
        {"rotationsFromForcesBetween", [&] { engine.rotationsFromForcesBetween(); }},
        {"rotationsFromCouplesBetween", [&] { engine.rotationsFromCouplesBetween(); }},
        {"rotationsFromForcesLeft", [&] { engine.rotationsFromForcesLeft(); }},
        {"rotationsFromCouplesLeft", [&] { engine.rotationsFromCouplesLeft(); }},
        {"rotationsFromForcesRight", [&] { engine.rotationsFromForcesRight(); }},
        {"rotationsFromCouplesRight", [&] { engine.rotationsFromCouplesRight(); }},
        {"selfWeightRotationsBetween", [&] { engine.selfWeightRotationsBetween(1, 2); }},
        {"selfWeightRotationsLeft", [&] { engine.selfWeightRotationsLeft(1, 2); }},
        {"selfWeightRotationsRight", [&] { engine.selfWeightRotationsRight(1, 2); }},
        {"computeSectionEnds", [&] { engine.computeSectionEnds(); }},
        {"computeLoadPositions", [&] { engine.computeLoadPositions(); }},
        {"computeSupportPositions", [&] { engine.computeSupportPositions(); }},
        {"computeSectionProperties", [&] { engine.computeSectionProperties(); }},
        {"computeSectionWeights", [&] { engine.computeSectionWeights(); }},
    };
    for (const auto& [name, stage] : stages) {
        // Each stage is checked separately and named, so a throwing stage is identified.
        EXPECT_NO_THROW(stage()) << name;
    }
    // The positions stage, which the window runs alone before its duplicate test, stopped at
    // support 2 and kept support 1's position; the others stay 0.
    EXPECT_EQ(state.supportPosition, (std::vector<double>{0, 20, 0, 0}));
    EXPECT_EQ(CheckSupports(state), -1);
    // Sections 2 to 25 add no length after section 1's 100 mm, and element 26, the section beyond
    // the capacity, stays 0.
    EXPECT_EQ(element(state.sectionEndPosition, 1), 100.0);
    EXPECT_EQ(element(state.sectionEndPosition, 25), 100.0);
    EXPECT_EQ(element(state.sectionEndPosition, 26), 0.0);
}

// ---- The driver ----

TEST(CalculationDriver, MaterialDefaults) {
    struct Case {
        const char* name;
        Flag updateMode;
        const char* material;
        double e, g, rho;
        double expectedE, expectedG, expectedRho;
    };
    // No material chosen replaces all three inputs by 210000, 81000 and 7850. A chosen material
    // with zeros gets E and density defaulted but keeps G at 0. Update mode keeps every value as
    // given.
    const Case cases[] = {
        {"no material chosen", kFalse, "", 100000, 40000, 2700, 210000, 81000, 7850},
        {"chosen, E and density 0", kFalse, "S235", 0, 0, 0, 210000, 0, 7850},
        {"chosen, values kept", kFalse, "AlMg3", 70000, 26000, 2660, 70000, 26000, 2660},
        {"update mode keeps zeros", kTrue, "", 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // A fresh RunState holds the default shaft that calculateShaft calculates.
        RunState run;
        run.updateMode = c.updateMode;
        run.selectedMaterial = c.material;
        run.modElasShaft = c.e, run.modRigidity = c.g, run.spMassShaft = c.rho;
        CalculationState state;
        calculateShaft(run, state);
        EXPECT_EQ(run.modElasShaft, c.expectedE) << c.name;
        EXPECT_EQ(run.modRigidity, c.expectedG) << c.name;
        EXPECT_EQ(run.spMassShaft, c.expectedRho) << c.name;
        // The default shaft: support 1 at 0, support 2 at the end (120 mm).
        EXPECT_EQ(element(state.supportPosition, 2), 120.0) << c.name;
        EXPECT_TRUE(std::isfinite(run.shaftModel().Supports(1).Rotation_XYPlane())) << c.name;
    }
}

// Supports at 0 and 150 leave a 50 mm right overhang.
TEST(CalculationDriver, SecondRunWithoutResetDoublesOnlyTheRotations) {
    Calculated c({{200, 30}}, {{1, 0}, {1, 150}}, {{1, 100, 1000, 500}});
    const double r1 = c.support(1).Reaction_XYPlane(), t1 = c.support(1).Rotation_XYPlane();
    const double t2 = c.support(2).Rotation_XZPlane();
    mod2SupportsCalculation(c.shaft, kE, kSteel, c.state).run();
    // Reactions are overwritten by the second run, while rotations are added to what is already
    // there, so they double.
    EXPECT_EQ(c.support(1).Reaction_XYPlane(), r1);
    EXPECT_NEAR(c.support(1).Rotation_XYPlane(), 2 * t1, 1e-15);
    EXPECT_NEAR(c.support(2).Rotation_XZPlane(), 2 * t2, 1e-15);
}

TEST(CalculationDriver, SpanReferenceInertiaCoversTheSpanSections) {
    ZELMShafts shaft;
    // Support 1 at the end of section 1, support 2 at the start of section 4: sections 2 and 3.
    buildShaft(shaft, {{50, 20}, {50, 40}, {50, 35}, {50, 10}}, {{1, 50}, {4, 0}}, {});
    CalculationState state;
    mod2SupportsCalculation engine(shaft, kE, kSteel, state);
    engine.run();
    // The result is section 3's inertia, the smaller of the two span sections. Sections 1 and 4,
    // thinner still, lie outside the span and do not count.
    EXPECT_EQ(engine.spanReferenceInertia(1, 2), element(state.sectionInertia, 3));
}

} // namespace
} // namespace zelm
