// The elastic line where it is easy to get wrong: steps on an overhang (a shaft and its mirror),
// both planes on one side of a load, the shaft's end past the last whole millimetre, and the exact
// method against closed forms and an independent integration of the moment.
#include "calc/TestShafts.h"
#include "calc/mod2SupportsCalculation.h"
#include "results/PointForces.h"
#include "results/ResultSummary.h"
#include "results/ResultTables.h"
#include "support/RecordingMessages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace zelm {
namespace {

using testing::buildShaft;
using testing::LoadData;
using testing::RecordingMessages;
using testing::roundInertia;
using testing::SectionData;
using testing::SupportData;

constexpr double kE = 210000.0;

// A weightless shaft calculated and tabulated with the given method.
struct Lined {
    ZELMShafts shaft;
    CalculationState state;
    ResultTables tables;
    RecordingMessages sink;

    Lined(const std::vector<SectionData>& sections, const std::vector<SupportData>& supports,
          const std::vector<LoadData>& loads, ElasticLineMethod method = ElasticLineMethod::Millimetre) {
        buildShaft(shaft, sections, supports, loads);
        mod2SupportsCalculation(shaft, kE, 0.0, state).run();
        EXPECT_EQ(buildResultTables(shaft, state, kE, tables, sink, TableEvaluation::Sweep, method, 0.0),
                  TableBuild::Complete);
        EXPECT_TRUE(sink.ids().empty());
    }
    PointForceInputs inputs() const { return PointForceInputs::capture(shaft, state); }
};

// The deflection (mm) at x0 of a beam on supports at 0 and L (mm) by the unit-load method,
// w(x0) = -int M*m/(E*I) dx with m the moment of a unit force at x0, by Simpson's rule on fine
// steps between x0 and the jump of M (each part read a hair inside its ends); M in N*m, I in mm^4.
double unitLoadDeflection(const std::function<double(double)>& moment,
                          const std::function<double(double)>& inertia, double length, double x0,
                          double jump) {
    auto integrand = [&](double x) {
        const double unit = x <= x0 ? x * (length - x0) / length : x0 * (length - x) / length;
        return 1000.0 * moment(x) * unit / (kE * inertia(x));
    };
    const std::vector<double> cuts{0.0, std::min(x0, jump), std::max(x0, jump), length};
    double sum = 0.0;
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
        const double a = cuts[i], b = cuts[i + 1];
        const int n = 20000;
        const double h = (b - a) / n;
        double part = integrand(a + 1e-9) + integrand(b - 1e-9);
        for (int k = 1; k < n; ++k) {
            part += integrand(a + k * h) * (k % 2 == 1 ? 4.0 : 2.0);
        }
        sum += part * h / 3.0;
    }
    return -sum;
}

TEST(ElasticLineSteps, AShaftAndItsMirrorBendAlike) {
    // Ø30 x 50 / Ø45 x 50 / Ø60 x 300 mm on the ends of the Ø60 section, 1000 N in both planes at
    // the free end of the stepped overhang. Closed form: the span's tilt carried over the
    // overhang plus the overhang bending as a cantilever, step by step.
    const double F = 1000, a = 100, L = 300;
    const double tip =
        F * a * a * L / (3 * kE * roundInertia(60)) +
        F / (3 * kE) * (50.0 * 50 * 50 / roundInertia(30) + (a * a * a - 50.0 * 50 * 50) / roundInertia(45));
    const Lined left({{50, 30}, {50, 45}, {300, 60}}, {{3, 0}, {3, 300}}, {{1, 0, F, F}});
    const Lined right({{300, 60}, {50, 45}, {50, 30}}, {{1, 0}, {1, 300}}, {{3, 50, F, F}});
    for (const auto* table : {&left.tables.deflectionXY, &left.tables.deflectionXZ}) {
        EXPECT_NEAR((*table)[0], -tip, 1e-4 * tip);
    }
    for (const auto* table : {&right.tables.deflectionXY, &right.tables.deflectionXZ}) {
        EXPECT_NEAR((*table)[400], -tip, 1e-4 * tip);
    }
    // Every deflection and slope mirrors its twin, but in the six millimetres before support 2
    // of either shaft, which the millimetre method runs out in a straight line.
    for (std::size_t k = 0; k <= 400; ++k) {
        if ((k > 100 && k < 107) || k > 393) {
            continue;
        }
        EXPECT_NEAR(left.tables.deflectionXY[k], right.tables.deflectionXY[400 - k], 1e-4 * tip) << k;
        EXPECT_NEAR(left.tables.slopeXZ[k], -right.tables.slopeXZ[400 - k], 1e-4 * tip / a) << k;
    }
}

TEST(PointSides, BothPlanesOnOneSideOfALoad) {
    // Load 2 at 200 mm carries 50 N*m in the xz plane and 2000 N in the xy plane; load 1 at 100 mm
    // the same in the other planes, so that both planes jump at both loads.
    const Lined l({{400, 40}}, {{1, 0}, {1, 400}}, {{1, 100, 0, 2000, 50, 0}, {1, 200, 2000, 0, 0, 50}});
    const PointForceInputs in = l.inputs();
    for (double x : {100.0, 200.0}) {
        for (Plane plane : {Plane::XY, Plane::XZ}) {
            EXPECT_EQ(bendingMomentAt(in, x, plane), bendingMomentAt(in, x, plane, Side::Left)) << x;
            EXPECT_NEAR(bendingMomentAt(in, x - 1e-9, plane), bendingMomentAt(in, x, plane, Side::Left),
                        1e-6);
            EXPECT_NEAR(bendingMomentAt(in, x + 1e-9, plane), bendingMomentAt(in, x, plane, Side::Right),
                        1e-6);
        }
    }
    EXPECT_NEAR(bendingMomentAt(in, 200, Plane::XZ, Side::Right),
                bendingMomentAt(in, 200, Plane::XZ, Side::Left) - 50, 1e-9);
    // The tables read the same side, and the largest moment is one of the two limits.
    const double left = std::hypot(bendingMomentAt(in, 200, Plane::XY, Side::Left),
                                   bendingMomentAt(in, 200, Plane::XZ, Side::Left));
    EXPECT_EQ(l.tables.momentSum[200], left);
    const LargestValues largest = largestValues(in, l.tables, 400);
    double peak = 0.0;
    for (const ScanPoint& p : scanPoints(in, 400)) {
        peak = std::max(peak, std::hypot(bendingMomentAt(in, p.x, Plane::XY, p.side),
                                         bendingMomentAt(in, p.x, Plane::XZ, p.side)));
    }
    EXPECT_EQ(largest.moment.value, peak);
    for (double x = 0; x <= 400; x += 0.5) {
        EXPECT_LE(std::hypot(bendingMomentAt(in, x, Plane::XY), bendingMomentAt(in, x, Plane::XZ)),
                  peak * (1 + 1e-12));
    }
}

TEST(ShaftEnd, NoEntryPastItAndItsTipIsEvaluated) {
    // 713.7 mm, supports at 0 and 500, 1000 N at the tip: closed form F*a^2*(L + a)/(3*E*I).
    const double a = 213.7, L = 500, F = 1000, tip = F * a * a * (L + a) / (3 * kE * roundInertia(40));
    for (ElasticLineMethod method : {ElasticLineMethod::Millimetre, ElasticLineMethod::Exact}) {
        const Lined l({{713.7, 40}}, {{1, 0}, {1, 500}}, {{1, 713.7, F}}, method);
        const ResultTables& t = l.tables;
        ASSERT_EQ(t.lastIndex(), 713);
        EXPECT_EQ(t.deflectionSum.size(), 714u);
        EXPECT_EQ(t.end.x, 713.7);
        const double tolerance = method == ElasticLineMethod::Exact ? 1e-9 : 1e-4;
        EXPECT_NEAR(t.end.deflection[0], -tip, tolerance * tip);
        EXPECT_EQ(t.end.deflection[2], std::fabs(t.end.deflection[0]));
        const Extreme largest = largestDeflection(t);
        EXPECT_NEAR(largest.x, 713.7, 1e-6);
        EXPECT_EQ(largest.value, t.end.deflection[2]);
        EXPECT_GT(std::fabs(t.end.deflection[0]), std::fabs(t.deflectionXY[713]));
    }
}

TEST(ExactMethod, UniformShaftMatchesTheTextbook) {
    // A point load at a position that is no whole millimetre: the exact method takes it as it is.
    const double L = 1000, a = 300.4, b = L - a, F = 5000, EI = kE * roundInertia(40);
    const Lined l({{L, 40}}, {{1, 0}, {1, L}}, {{1, a, 0, F}}, ElasticLineMethod::Exact);
    EXPECT_NEAR(deflectionUnderLoad(l.tables, l.state, 1, Plane::XZ), -F * a * a * b * b / (3 * EI * L),
                1e-10 * F * a * a * b * b / (3 * EI * L));
    const double theta1 = F * b * (L * L - b * b) / (6 * EI * L),
                 theta2 = F * a * (L * L - a * a) / (6 * EI * L);
    EXPECT_NEAR(l.shaft.Supports(1).Rotation_XZPlane(), -theta1, 1e-10 * theta1);
    EXPECT_NEAR(l.shaft.Supports(2).Rotation_XZPlane(), theta2, 1e-10 * theta2);
    // The entries between: w(x) = -F*b*x*(L^2 - b^2 - x^2)/(6*E*I*L) left of the load.
    for (std::size_t k : {0u, 100u, 300u}) {
        const double x = static_cast<double>(k);
        const double w = -F * b * x * (L * L - b * b - x * x) / (6 * EI * L);
        EXPECT_NEAR(l.tables.deflectionXZ[k], w, 1e-10 * F * a * a * b * b / (3 * EI * L)) << k;
    }
    // The millimetre method rounds the load to 300 mm and integrates by trapezoids: further off.
    const Lined rounded({{L, 40}}, {{1, 0}, {1, L}}, {{1, a, 0, F}});
    EXPECT_GT(std::fabs(deflectionUnderLoad(rounded.tables, rounded.state, 1, Plane::XZ) +
                        F * a * a * b * b / (3 * EI * L)),
              1e-6 * F * a * a * b * b / (3 * EI * L));
}

TEST(ExactMethod, ReadoutsBetweenWholeMillimetresAreExact) {
    // The cursor's readout at 123.4 mm: the exact method evaluates it there, the millimetre
    // method reads the entry of 123 mm.
    const double L = 1000, a = 300.4, b = L - a, F = 5000, EI = kE * roundInertia(40), x = 123.4;
    const Lined exact({{L, 40}}, {{1, 0}, {1, L}}, {{1, a, 0, F}}, ElasticLineMethod::Exact);
    const ResultTables& t = exact.tables;
    const double w = F * b * x * (L * L - b * b - x * x) / (6 * EI * L);
    const double theta = F * b * (L * L - b * b - 3 * x * x) / (6 * EI * L);
    const double moment = F * b * x / L / 1000;
    EXPECT_NEAR(tableValueAt(t, t.deflectionXZ, x), -w, 1e-10 * w);
    EXPECT_NEAR(tableValueAt(t, t.deflectionSum, x), w, 1e-10 * w);
    EXPECT_NEAR(tableValueAt(t, t.slopeXZ, x), -theta, 1e-10 * theta);
    EXPECT_NEAR(std::fabs(tableValueAt(t, t.momentXZ, x)), moment, 1e-10 * moment);
    EXPECT_NEAR(tableValueAt(t, t.momentSum, x), moment, 1e-10 * moment);
    EXPECT_EQ(tableValueAt(t, t.deflectionXY, x), 0.0);
    const Lined rounded({{L, 40}}, {{1, 0}, {1, L}}, {{1, a, 0, F}});
    const ResultTables& r = rounded.tables;
    EXPECT_EQ(tableValueAt(r, r.deflectionXZ, x), r.deflectionXZ[123]);
    EXPECT_EQ(tableValueAt(r, r.momentXZ, x), r.momentXZ[123]);
}

TEST(ExactMethod, ConeAndConcentratedMomentMatchTheUnitLoadIntegral) {
    struct Case {
        const char* name;
        std::vector<SectionData> sections;
        LoadData load;
        std::function<double(double)> inertia;
    };
    const Case cases[] = {
        {"cone 60 to 30 mm, force",
         {{400, 60, kCone, 30}},
         {1, 130, 0, 4000},
         [](double x) { return roundInertia(60 - 30 * x / 400); }},
        {"cylinder, concentrated moment",
         {{400, 40}},
         {1, 130.6, 0, 0, 0, 300},
         [](double) { return roundInertia(40); }},
    };
    for (const Case& c : cases) {
        const Lined l(c.sections, {{1, 0}, {1, 400}}, {c.load}, ElasticLineMethod::Exact);
        const PointForceInputs in = l.inputs();
        const auto moment = [&](double x) { return bendingMomentAt(in, x, Plane::XZ); };
        for (std::size_t k : {70u, 200u, 333u}) {
            const double expected =
                unitLoadDeflection(moment, c.inertia, 400, static_cast<double>(k), c.load.distanceMm);
            EXPECT_NEAR(l.tables.deflectionXZ[k], expected, 1e-8 * std::fabs(expected))
                << c.name << " at " << k;
        }
    }
}

TEST(ExactMethod, ConeStressesAtTheLocalDiameter) {
    // With the exact method the point evaluations take a cone's diameter at x; the millimetre
    // method keeps the mean diameter of the calculation.
    const Lined exact({{200, 60, kCone, 30}}, {{1, 0}, {1, 200}}, {{1, 150, 0, 3000}},
                      ElasticLineMethod::Exact);
    const double x = 170, d = 60 - 30 * x / 200;
    const PointValues v = pointValues(exact.shaft, exact.state, x, ElasticLineMethod::Exact);
    EXPECT_NEAR(v.bendingStress[1], 32 * 1000 * v.bendingMoment[1] / (kPi * d * d * d),
                1e-9 * std::fabs(v.bendingStress[1]));
    const PointValues mean = pointValues(exact.shaft, exact.state, x);
    EXPECT_NEAR(mean.bendingStress[1], 32 * 1000 * v.bendingMoment[1] / (kPi * 45 * 45 * 45),
                1e-9 * std::fabs(mean.bendingStress[1]));
}

TEST(ExactMethod, MethodNames) {
    EXPECT_STREQ(methodName(ElasticLineMethod::Millimetre), "millimetre");
    EXPECT_EQ(methodNamed("exact"), ElasticLineMethod::Exact);
    EXPECT_EQ(methodNamed("Exact"), std::nullopt);
}

} // namespace
} // namespace zelm
