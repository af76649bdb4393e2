// The exact elastic line against textbook beams, and the critical speed against the closed form
// of a uniform shaft and an independent finite-element model of a stepped one.
#include "calc/ElasticLine.h"
#include "calc/TestShafts.h"
#include "checks/CriticalSpeed.h"
#include "support/Arithmetic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using namespace zelm;
using zelm::testing::roundInertia;

constexpr double kE = 210000.0; // N/mm^2

// A weightless cylinder of diameter d on supports at s1 and s2.
BeamModel cylinder(double length, double d, double s1, double s2) {
    BeamModel beam;
    beam.sections.push_back({0.0, length, d, d});
    beam.supports = {s1, s2};
    beam.modulusOfElasticity = kE;
    return beam;
}

void expectRelative(double actual, double expected, const char* what) {
    EXPECT_NEAR(actual, expected, 1e-9 * std::fabs(expected)) << what;
}

TEST(ElasticLine, PointLoadBetweenTheSupportsMatchesTheTextbook) {
    const double L = 1000, a = 300, b = L - a, F = 5000, d = 40, EI = kE * roundInertia(d);
    BeamModel beam = cylinder(L, d, 0, L);
    beam.loads.push_back({a, {F, 0}, {0, 0}});
    const ElasticLine line(beam);
    expectRelative(line.reaction(0, 0), F * b / L, "R1");
    expectRelative(line.reaction(1, 0), F * a / L, "R2");
    expectRelative(line.deflection(a, 0), -F * a * a * b * b / (3 * EI * L), "deflection under the load");
    expectRelative(line.slope(0, 0), -F * b * (L * L - b * b) / (6 * L * EI), "slope at support 1");
    expectRelative(line.slope(L, 0), F * a * (L * L - a * a) / (6 * L * EI), "slope at support 2");
    EXPECT_EQ(line.deflection(a, 1), 0.0);
    // The largest deflection lies where the slope is 0, at sqrt((L^2 - b^2)/3) for a > b... here b > a.
    const double xm = L - std::sqrt((L * L - a * a) / 3.0);
    const ElasticLine::Extreme largest = line.largestDeflection();
    EXPECT_NEAR(largest.position, xm, 1e-4); // the maximum is flat: its value is what counts
    expectRelative(largest.value, std::fabs(line.deflection(xm, 0)), "largest deflection");
}

TEST(ElasticLine, ConcentratedMomentMatchesTheTextbook) {
    // A couple C (N*m) at a: M = M0*x/L left of it, -M0*(L - x)/L right of it, M0 = 1000*C.
    const double L = 800, a = 200, b = L - a, C = 150, M0 = 1000 * C, d = 30, EI = kE * roundInertia(d);
    BeamModel beam = cylinder(L, d, 0, L);
    beam.loads.push_back({a, {0, 0}, {0, C}});
    const ElasticLine line(beam);
    // w = M0*x^3/(6*EI*L) + C1*x left of the couple, with C1 from continuity at a.
    const double C1 = M0 * (2 * b * b * b - 3 * a * a * b - a * a * a) / (6 * EI * L * L);
    expectRelative(line.deflection(a, 1), M0 * a * a * a / (6 * EI * L) + C1 * a, "deflection at the couple");
    expectRelative(line.slope(0, 1), C1, "slope at support 1");
    expectRelative(line.reaction(1, 1), -M0 / L, "R2");
    EXPECT_EQ(line.deflection(a, 0), 0.0);
}

TEST(ElasticLine, OverhangLoadMatchesTheTextbook) {
    const double L = 600, c = 150, F = 2000, d = 35, EI = kE * roundInertia(d);
    BeamModel beam = cylinder(L + c, d, 0, L);
    beam.loads.push_back({L + c, {F, 0}, {0, 0}});
    const ElasticLine line(beam);
    expectRelative(line.reaction(0, 0), -F * c / L, "R1");
    expectRelative(line.deflection(L + c, 0), -F * c * c * (L + c) / (3 * EI), "tip deflection");
    expectRelative(line.slope(0, 0), F * c * L / (6 * EI), "slope at support 1");
    expectRelative(line.slope(L, 0), -F * c * L / (3 * EI), "slope at support 2");
}

TEST(ElasticLine, UniformSelfWeightMatchesTheTextbook) {
    const double L = 2000, d = 50, EI = kE * roundInertia(d);
    BeamModel beam = cylinder(L, d, 0, L);
    beam.weightPerVolume = 7850 * 9.81e-9;
    const double q = beam.weightPerVolume * kPi * d * d / 4;
    const ElasticLine line(beam);
    expectRelative(line.weight(), q * L, "weight");
    expectRelative(line.deflection(L / 2, 0), -5 * q * L * L * L * L / (384 * EI), "mid-span deflection");
    expectRelative(line.slope(0, 0), -q * L * L * L / (24 * EI), "slope at support 1");
    expectRelative(line.moment(L / 2, 0), q * L * L / 8 / 1000, "mid-span moment");
    expectRelative(line.largestDeflection().value, 5 * q * L * L * L * L / (384 * EI), "largest deflection");
}

TEST(ElasticLine, ConeKeepsItsTaper) {
    // A cone's weight is that of the frustum, not of a cylinder of the mean diameter.
    BeamModel beam;
    beam.sections.push_back({0.0, 300.0, 40.0, 20.0});
    beam.supports = {0.0, 300.0};
    beam.modulusOfElasticity = kE;
    beam.weightPerVolume = 7850 * 9.81e-9;
    const ElasticLine line(beam);
    expectRelative(line.weight(), beam.weightPerVolume * kPi / 12 * 300 * (1600 + 800 + 400), "frustum");
    // The heavy left end carries more: its centroid lies left of the middle.
    EXPECT_GT(line.reaction(0, 0), line.reaction(1, 0));
}

TEST(ElasticLine, TaperedShaftMatchesTheClosedForm) {
    // Two cones, small ends d1 on the supports and the large ends d2 meeting at mid-span under a
    // force F. By symmetry each half is a cantilever of length c = L/2 clamped at mid-span with
    // F/2 at its tip, whose tip deflection and slope are the nonprismatic-beam results (Gere,
    // Mechanics of Materials, ch. 9, "Nonprismatic beams"): with d linear from d1 to d2,
    // delta = 64*P*c^3 / (3*pi*E*d1*d2^3) and theta = 64*P*c^2*(d2 + 2*d1) / (6*pi*E*d1^2*d2^3).
    for (const auto& [d1, d2] : {std::pair{30.0, 60.0}, std::pair{20.0, 80.0}, std::pair{40.0, 41.0}}) {
        const double L = 400, c = L / 2, F = 3000, P = F / 2;
        BeamModel beam;
        beam.sections = {{0.0, c, d1, d2}, {c, L, d2, d1}};
        beam.supports = {0.0, L};
        beam.modulusOfElasticity = kE;
        beam.loads.push_back({c, {0, F}, {0, 0}});
        const ElasticLine line(beam);
        const double delta = 64 * P * c * c * c / (3 * kPi * kE * d1 * d2 * d2 * d2);
        const double theta = 64 * P * c * c * (d2 + 2 * d1) / (6 * kPi * kE * d1 * d1 * d2 * d2 * d2);
        EXPECT_NEAR(line.deflection(c, 1), -delta, 1e-12 * delta) << d1 << " to " << d2;
        EXPECT_NEAR(line.slope(0, 1), -theta, 1e-12 * theta) << d1 << " to " << d2;
        EXPECT_NEAR(line.slope(L, 1), theta, 1e-12 * theta) << d1 << " to " << d2;
        // The per-millimetre samples lie on the same line.
        std::vector<double> slopeXY(401), slopeXZ(401), deflectionXY(401), deflectionXZ(401);
        line.sampleMillimetres(400, {&slopeXY, &slopeXZ}, {&deflectionXY, &deflectionXZ});
        EXPECT_NEAR(deflectionXZ[200], -delta, 1e-12 * delta);
        EXPECT_NEAR(deflectionXZ[137], line.deflection(137, 1), 1e-12 * delta);
        EXPECT_NEAR(slopeXZ[400], theta, 1e-12 * theta);
    }
}

// ---- Critical speed ----

BeamModel steelShaft(std::vector<BeamModel::Section> sections, double s1, double s2) {
    BeamModel beam;
    beam.sections = std::move(sections);
    beam.supports = {s1, s2};
    beam.modulusOfElasticity = kE;
    beam.weightPerVolume = 7850 * 9.81e-9;
    return beam;
}

TEST(CriticalSpeed, UniformShaftMatchesTheClosedForm) {
    for (const double L : {500.0, 1500.0, 4000.0}) {
        const double d = 60;
        const BeamModel beam = steelShaft({{0, L, d, d}}, 0, L);
        // n = (30/pi)*(pi/L)^2*sqrt(E*I/(rho*A)) in SI units.
        const double E = kE * 1e6, I = roundInertia(d) * 1e-12, A = kPi * d * d / 4 * 1e-6, Lm = L / 1000;
        const double closedForm = 30 / kPi * (kPi / Lm) * (kPi / Lm) * std::sqrt(E * I / (7850 * A));
        const CriticalSpeed speed = criticalSpeed(beam, 7850);
        EXPECT_NEAR(speed.finiteElementRpm, closedForm, 1e-6 * closedForm) << L;
        EXPECT_NEAR(speed.rayleighRpm, closedForm, 0.005 * closedForm) << L;
        EXPECT_GE(speed.rayleighRpm, closedForm) << "Rayleigh's quotient bounds from above";
    }
}

// An independent model: dense matrices of 2*(n+1) unknowns, the supports removed, and inverse
// iteration by Gaussian elimination.
double denseFiniteElementRpm(const BeamModel& beam, int elements) {
    const double L = beam.length(), h = L / elements;
    const int n = 2 * (elements + 1);
    std::vector<std::vector<double>> K(n, std::vector<double>(n, 0.0)), M = K;
    for (int e = 0; e < elements; ++e) {
        const double mid = (e + 0.5) * h;
        std::size_t s = 0;
        while (beam.sections[s].end < mid) {
            ++s;
        }
        const double d = beam.sections[s].startDiameter;
        const double EI = kE * kPi * std::pow(d, 4) / 64, m = 7850e-9 * kPi * d * d / 4;
        const double k[4][4] = {{12, 6 * h, -12, 6 * h},
                                {6 * h, 4 * h * h, -6 * h, 2 * h * h},
                                {-12, -6 * h, 12, -6 * h},
                                {6 * h, 2 * h * h, -6 * h, 4 * h * h}};
        const double mm[4][4] = {{156, 22 * h, 54, -13 * h},
                                 {22 * h, 4 * h * h, 13 * h, -3 * h * h},
                                 {54, 13 * h, 156, -22 * h},
                                 {-13 * h, -3 * h * h, -22 * h, 4 * h * h}};
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 4; ++c) {
                K[2 * e + r][2 * e + c] += EI / (h * h * h) * k[r][c];
                M[2 * e + r][2 * e + c] += m * h / 420 * mm[r][c];
            }
        }
    }
    std::vector<int> keep;
    for (int i = 0; i < n; ++i) {
        const bool held = i % 2 == 0 && (std::fabs(i / 2 * h - beam.supports[0]) < 1e-9 ||
                                         std::fabs(i / 2 * h - beam.supports[1]) < 1e-9);
        if (!held) {
            keep.push_back(i);
        }
    }
    const std::size_t r = keep.size();
    std::vector<double> x(r, 1.0);
    double lambda = 0;
    for (int iteration = 0; iteration < 40; ++iteration) {
        std::vector<std::vector<double>> A(r, std::vector<double>(r + 1));
        for (std::size_t i = 0; i < r; ++i) {
            double mx = 0;
            for (std::size_t j = i > 3 ? i - 3 : 0; j < r && j <= i + 3; ++j) {
                A[i][j] = K[keep[i]][keep[j]];
                mx += M[keep[i]][keep[j]] * x[j];
            }
            A[i][r] = mx;
        }
        for (std::size_t c = 0; c < r; ++c) {
            for (std::size_t i = c + 1; i < r && i <= c + 3; ++i) {
                const double f = A[i][c] / A[c][c];
                for (std::size_t j = c; j < r && j <= c + 3; ++j) {
                    A[i][j] -= f * A[c][j];
                }
                A[i][r] -= f * A[c][r];
            }
        }
        std::vector<double> y(r);
        for (std::size_t i = r; i-- > 0;) {
            double sum = A[i][r];
            for (std::size_t j = i + 1; j < r && j <= i + 3; ++j) {
                sum -= A[i][j] * y[j];
            }
            y[i] = sum / A[i][i];
        }
        double xy = 0, yy = 0;
        for (std::size_t i = 0; i < r; ++i) {
            for (std::size_t j = i > 3 ? i - 3 : 0; j < r && j <= i + 3; ++j) {
                xy += y[i] * M[keep[i]][keep[j]] * x[j];
                yy += y[i] * M[keep[i]][keep[j]] * y[j];
            }
        }
        lambda = xy / yy;
        for (std::size_t i = 0; i < r; ++i) {
            x[i] = y[i] / std::sqrt(yy);
        }
    }
    return 30 / kPi * std::sqrt(1000 * lambda);
}

TEST(CriticalSpeed, SteppedShaftWithOverhangMatchesAnIndependentModel) {
    // 40/60/80/50 mm steps over 1.2 m, bearings at 100 and 1000 mm.
    const BeamModel beam = steelShaft(
        {{0, 200, 40, 40}, {200, 500, 60, 60}, {500, 900, 80, 80}, {900, 1200, 50, 50}}, 100, 1000);
    const double reference = denseFiniteElementRpm(beam, 240);
    const CriticalSpeed speed = criticalSpeed(beam, 7850);
    EXPECT_NEAR(speed.finiteElementRpm, reference, 1e-6 * reference);
    // The self-weight line is a good, not an exact, shape of the first mode.
    EXPECT_GE(speed.rayleighRpm, reference * (1 - 1e-9));
    EXPECT_NEAR(speed.rayleighRpm, reference, 0.03 * reference);
}

TEST(CriticalSpeed, RayleighSuitsOverhangs) {
    // Ø40 mm, bearings at 0 and 1000 mm, overhangs of 300 mm on one side or 250 mm on both: the
    // shape with the overhangs' weight reversed stays within a few per cent of the eigenvalue
    // (gravity's own line lay 72 % above it on the one-sided overhang).
    for (const auto& [s1, s2, length] :
         {std::tuple{0.0, 1000.0, 1300.0}, std::tuple{250.0, 1250.0, 1500.0}}) {
        const BeamModel beam = steelShaft({{0, 400, 40, 40}, {400, length, 40, 40}}, s1, s2);
        const CriticalSpeed speed = criticalSpeed(beam, 7850);
        EXPECT_GE(speed.rayleighRpm, speed.finiteElementRpm * (1 - 1e-9)) << length;
        EXPECT_NEAR(speed.rayleighRpm, speed.finiteElementRpm, 0.03 * speed.finiteElementRpm) << length;
    }
}

} // namespace
