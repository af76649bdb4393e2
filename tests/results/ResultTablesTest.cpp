// The per-millimetre tables: the sweep against the direct sums, beam deflections, the edge cases of
// the integration, failures, and the Calculate command's work.
#include "results/ResultTables.h"
#include "calc/TestShafts.h"
#include "calc/mod2SupportsCalculation.h"
#include "results/PointForces.h"
#include "support/RecordingMessages.h"
#include "support/ZelmError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>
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

struct Tabulated {
    ZELMShafts shaft;
    CalculationState state;
    ResultTables tables;
    RecordingMessages sink;
    bool complete = false;

    Tabulated(const std::vector<SectionData>& sections, const std::vector<SupportData>& supports,
              const std::vector<LoadData>& loads, double e = kE,
              TableEvaluation evaluation = TableEvaluation::Sweep) {
        buildShaft(shaft, sections, supports, loads);
        mod2SupportsCalculation(shaft, e, 7850.0, state).run();
        complete = buildResultTables(shaft, state, e, tables, sink, evaluation) == TableBuild::Complete;
    }
};

double largestMagnitude(const std::vector<double>& table) {
    double largest = 0;
    for (double v : table) {
        largest = std::max(largest, std::fabs(v));
    }
    return largest;
}

TEST(ResultTablesSweep, AgreesWithTheDirectSums) {
    // Stepped shaft with a cone, overhangs, a support at half a millimetre, loads at whole and
    // fractional positions, two loads at one position, concentrated moments in both planes.
    const std::vector<SectionData> sections{{60.25, 30}, {150, 45}, {90, 40, kCone, 30}, {40.5, 25}};
    const std::vector<SupportData> supports{{1, 40.5}, {3, 50}};
    const std::vector<LoadData> loads{{1, 10, 300, -200, 5, 0}, {2, 0, 1200, 800, -7, -12},
                                      {2, 0, 50, 20, 2, 1},     {2, 70.3, 10, 5, 0, 3},
                                      {3, 50, 40, 40, 6, 6},    {4, 20, -150, 400, 3, 1}};
    Tabulated sweep(sections, supports, loads, kE, TableEvaluation::Sweep);
    Tabulated direct(sections, supports, loads, kE, TableEvaluation::Direct);
    ASSERT_TRUE(sweep.complete && direct.complete);
    const auto pairs = {std::pair{&sweep.tables.momentXY, &direct.tables.momentXY},
                        std::pair{&sweep.tables.momentXZ, &direct.tables.momentXZ},
                        std::pair{&sweep.tables.momentSum, &direct.tables.momentSum},
                        std::pair{&sweep.tables.slopeXY, &direct.tables.slopeXY},
                        std::pair{&sweep.tables.slopeXZ, &direct.tables.slopeXZ},
                        std::pair{&sweep.tables.slopeSum, &direct.tables.slopeSum},
                        std::pair{&sweep.tables.deflectionXY, &direct.tables.deflectionXY},
                        std::pair{&sweep.tables.deflectionXZ, &direct.tables.deflectionXZ},
                        std::pair{&sweep.tables.deflectionSum, &direct.tables.deflectionSum}};
    for (const auto& [a, b] : pairs) {
        ASSERT_EQ(a->size(), 341u); // 0..340, none past the end at 340.75
        const double scale = largestMagnitude(*b);
        ASSERT_GT(scale, 0);
        for (std::size_t k = 0; k < a->size(); ++k) {
            EXPECT_NEAR((*a)[k], (*b)[k], 1e-12 * scale) << k;
        }
    }
    // The moment table is the point evaluation at every whole millimetre.
    PointForces forces(direct.shaft, direct.state, direct.sink);
    for (double x : {0.0, 40.0, 41.0, 60.0, 210.0, 340.0}) {
        EXPECT_EQ(direct.tables.momentXY[static_cast<std::size_t>(x)],
                  forces.getMomentValue_XY(x, GraphKind::Moment));
    }
}

TEST(ResultTablesIntegration, CentralForceGivesTheBeamDeflection) {
    const double d = 40, L = 400, F = 2000, ei = kE * roundInertia(d);
    Tabulated t({{L, d}}, {{1, 0}, {1, L}}, {{1, 200, 0, F}});
    ASSERT_TRUE(t.complete);
    const double expected = F * L * L * L / (48 * ei);
    // A positive moment bends the shaft against the load's sense: negative slope at support 1.
    EXPECT_NEAR(t.tables.deflectionXZ[200], -expected, 1e-4 * expected);
    EXPECT_NEAR(t.tables.slopeXZ[200], 0.0, 1e-6 * F * L * L / (16 * ei));
    EXPECT_NEAR(t.tables.momentXZ[200], F * L / 4 / 1000, 1e-9);
    // Support 2's rotation is replaced by the table's slope there.
    EXPECT_EQ(t.shaft.Supports(2).Rotation_XZPlane(), t.tables.slopeXZ[400]);
    EXPECT_NEAR(t.tables.slopeXZ[400], F * L * L / (16 * ei), 1e-4 * F * L * L / (16 * ei));
    EXPECT_EQ(t.tables.deflectionXZ[0], 0.0);
    EXPECT_EQ(t.tables.slopeXZ[0], t.shaft.Supports(1).Rotation_XZPlane());
    // The run-out: the last six millimetres before support 2 fall linearly to 0.
    const double start = t.tables.deflectionXZ[394];
    for (int k = 395; k <= 400; ++k) {
        EXPECT_NEAR(t.tables.deflectionXZ[static_cast<std::size_t>(k)], start * (400 - k) / 6.0, 1e-15);
    }
    for (std::size_t k = 0; k <= 400; ++k) {
        EXPECT_DOUBLE_EQ(t.tables.deflectionSum[k],
                         std::hypot(t.tables.deflectionXY[k], t.tables.deflectionXZ[k]));
        EXPECT_DOUBLE_EQ(t.tables.slopeSum[k], std::hypot(t.tables.slopeXY[k], t.tables.slopeXZ[k]));
    }
}

TEST(ResultTablesIntegration, SupportPositionsAndRounding) {
    // Half a millimetre: Round(20.5) = 20; the tables stay continuous across it.
    Tabulated half({{200, 40}}, {{1, 20.5}, {1, 180}}, {{1, 100, 0, 1000}});
    const double s1 = half.shaft.Supports(1).Rotation_XZPlane();
    EXPECT_EQ(half.tables.slopeXZ[20], s1);
    EXPECT_EQ(half.tables.deflectionXZ[20], 0.0);
    EXPECT_NEAR(half.tables.slopeXZ[19], s1, 1e-12);
    EXPECT_NEAR(half.tables.slopeXZ[21], s1, 1e-8);
    EXPECT_NEAR(half.tables.deflectionXZ[19], -s1, 1e-9);
    EXPECT_NEAR(half.tables.deflectionXZ[21], s1, 1e-8);

    // Supports 6 mm apart: no run-out; the deflection jumps to 0 at support 2.
    Tabulated close({{100, 40}}, {{1, 50}, {1, 56}}, {{1, 80, 0, 1000}});
    EXPECT_EQ(close.tables.deflectionXZ[56], 0.0);
    EXPECT_NE(close.tables.deflectionXZ[55], 0.0);
    EXPECT_NEAR(close.tables.deflectionXZ[55],
                close.tables.deflectionXZ[54] + (close.tables.slopeXZ[54] + close.tables.slopeXZ[55]) / 2,
                1e-18);

    // Supports 20 mm apart: entry Round(s2) - 6 keeps its value, the next six fall to 0.
    Tabulated twenty({{100, 40}}, {{1, 40}, {1, 60}}, {{1, 50, 0, 1000}, {1, 90, 0, 500}});
    const double kept = twenty.tables.deflectionXZ[54];
    EXPECT_NEAR(kept,
                twenty.tables.deflectionXZ[53] + (twenty.tables.slopeXZ[53] + twenty.tables.slopeXZ[54]) / 2,
                1e-18);
    EXPECT_NEAR(twenty.tables.deflectionXZ[57], kept / 2, 1e-18);
    EXPECT_NEAR(twenty.tables.deflectionXZ[60], 0.0, 1e-18);
    // The overhang starts again from 0 at support 2.
    EXPECT_NEAR(twenty.tables.deflectionXZ[61], (twenty.tables.slopeXZ[60] + twenty.tables.slopeXZ[61]) / 2,
                1e-18);

    // Support 2 rounded up (60.6 -> 61): the run-out stops at 60 and entry 61 keeps its 0.
    Tabulated up({{100, 40}}, {{1, 40}, {1, 60.6}}, {{1, 50, 0, 1000}});
    EXPECT_EQ(up.tables.deflectionXZ[61], 0.0);
    EXPECT_NEAR(up.tables.deflectionXZ[60], up.tables.deflectionXZ[55] / 6, 1e-18);
}

TEST(ResultTablesIntegration, HalvesGoToTheEvenNeighbour) {
    // Table size, support 2's table index and the run-out's test Round(s2 - s1) > 6.
    struct Case {
        const char* name;
        double length, s1, s2;
        std::size_t size;
        long long k2;
        bool runOut;
    };
    const Case cases[] = {
        {"length 100.5: N = 100", 100.5, 20, 90, 101, 90, true},
        {"length 101.5: N = 101", 101.5, 20, 90, 102, 90, true},
        {"support 2 at 80.5: entry 80", 100, 20, 80.5, 101, 80, true},
        {"support 2 at 81.5: entry 82", 100, 20, 81.5, 101, 82, true},
        {"6.5 mm apart from 50.5: no run-out", 100, 50.5, 57, 101, 57, false},
        {"6.5 mm apart up to 56.5: no run-out", 100, 50, 56.5, 101, 56, false},
        {"7.5 mm apart: run-out", 100, 49.5, 57, 101, 57, true},
    };
    for (const Case& c : cases) {
        Tabulated t({{c.length, 40}}, {{1, c.s1}, {1, c.s2}}, {{1, 30, 0, 1000}, {1, 95, 0, 300}});
        ASSERT_TRUE(t.complete) << c.name;
        const auto& deflection = t.tables.deflectionXZ;
        const auto& slope = t.tables.slopeXZ;
        ASSERT_EQ(deflection.size(), c.size) << c.name;
        const auto k2 = static_cast<std::size_t>(c.k2);
        EXPECT_EQ(t.shaft.Supports(2).Rotation_XZPlane(), slope[k2]) << c.name;
        EXPECT_NE(t.tables.calculatedRotationXZ, slope[k2]) << c.name;
        EXPECT_EQ(deflection[k2], 0.0) << c.name;
        const double integrated = deflection[k2 - 2] + (slope[k2 - 2] + slope[k2 - 1]) / 2;
        if (c.runOut) {
            EXPECT_NEAR(deflection[k2 - 1], deflection[k2 - 6] / 6, 1e-15 * std::fabs(deflection[k2 - 6]))
                << c.name;
            EXPECT_GT(std::fabs(deflection[k2 - 1] - integrated), 1e-12 * std::fabs(integrated)) << c.name;
        } else {
            EXPECT_EQ(deflection[k2 - 1], integrated) << c.name;
        }
    }
}

TEST(ResultTablesIntegration, EachMillimetreTakesTheSectionItLiesIn) {
    // Sections of 30 and 40 mm diameter meeting at 100 mm. Each step of the trapezoidal rule
    // divides by the second moment of area of the section its millimetre lies in, whichever way
    // the integration runs: 99..100 the 30 mm section, 100..101 the 40 mm one.
    const double i30 = roundInertia(30), i40 = roundInertia(40);
    const auto step = [](const ResultTables& t, std::size_t from, std::size_t to, double inertia) {
        return 1000.0 * (t.momentXZ[from] + t.momentXZ[to]) / (2.0 * kE * inertia);
    };
    // Forward from support 1 at 0 across the boundary.
    Tabulated forward({{100, 30}, {100, 40}}, {{1, 0}, {2, 100}}, {{1, 50, 0, 1000}});
    const auto& f = forward.tables;
    EXPECT_NEAR(f.slopeXZ[100] - f.slopeXZ[99], step(f, 99, 100, i30),
                1e-12 * std::fabs(step(f, 99, 100, i30)));
    EXPECT_NEAR(f.slopeXZ[101] - f.slopeXZ[100], step(f, 100, 101, i40),
                1e-12 * std::fabs(step(f, 100, 101, i40)));
    // Backward from support 1 at 150 across the boundary.
    Tabulated backward({{100, 30}, {100, 40}}, {{2, 50}, {2, 100}}, {{1, 50, 0, 1000}});
    const auto& b = backward.tables;
    EXPECT_NEAR(b.slopeXZ[101] - b.slopeXZ[100], step(b, 100, 101, i40),
                1e-12 * std::fabs(step(b, 100, 101, i40)));
    EXPECT_NEAR(b.slopeXZ[100] - b.slopeXZ[99], step(b, 99, 100, i30),
                1e-12 * std::fabs(step(b, 99, 100, i30)));
    EXPECT_NEAR(b.slopeXZ[102] - b.slopeXZ[101], step(b, 101, 102, i40),
                1e-12 * std::fabs(step(b, 101, 102, i40)));
}

TEST(ResultTablesIntegration, DeflectionUnderEachLoad) {
    // Loads at 120.5 and 121.5 mm read the entries 120 and 122 (halves to even).
    Tabulated t({{300, 40}}, {{1, 0}, {1, 300}}, {{1, 120.5, 300, 1000}, {1, 121.5, 0, 500}});
    EXPECT_EQ(deflectionUnderLoad(t.tables, t.state, 1, Plane::XY), t.tables.deflectionXY[120]);
    EXPECT_EQ(deflectionUnderLoad(t.tables, t.state, 2, Plane::XZ), t.tables.deflectionXZ[122]);
    EXPECT_THROW(deflectionUnderLoad(t.tables, t.state, 3, Plane::XZ), ZelmError);
    EXPECT_THROW(deflectionUnderLoad(ResultTables{}, t.state, 1, Plane::XZ), ZelmError);
}

TEST(ResultTablesIntegration, TableLengthAndItsLastEntry) {
    // 100.6 mm: the last entry is 100, nothing lies past the shaft.
    Tabulated longer({{100.6, 40}}, {{1, 0}, {1, 90}}, {{1, 50, 0, 1000}});
    ASSERT_EQ(longer.tables.momentXY.size(), 101u);
    EXPECT_NE(longer.tables.slopeXZ[100], 0.0);
    // Read at a position: the last half millimetre of the shaft reads entry 100, beyond the
    // shaft is refused.
    const ResultTables& lt = longer.tables;
    for (const double x : {100.4, 100.5, 100.6, 100.99}) {
        EXPECT_EQ(tableValueAt(lt, lt.slopeXZ, x), lt.slopeXZ[100]) << x;
    }
    for (const double x : {101.0, 101.4, 101.5}) {
        EXPECT_THROW(tableValueAt(lt, lt.slopeXZ, x), ZelmError) << x;
    }
    EXPECT_THROW(tableValueAt(ResultTables{}, lt.slopeXZ, 50), ZelmError) << "no tables yet";

    // 0.7 m + 0.1 m sum to a hair below 0.8 m: the last entry, 800, is still the shaft's end.
    Tabulated hair({{700, 40}, {100, 40}}, {{1, 0}, {2, 50}}, {{1, 300, 0, 1000}});
    ASSERT_EQ(hair.tables.lastIndex(), 800);
    EXPECT_NE(hair.tables.slopeXZ[800], 0.0);
    EXPECT_NEAR(hair.tables.slopeXZ[800], hair.tables.slopeXZ[799], 1e-12);
    EXPECT_NE(hair.tables.deflectionXZ[800], 0.0);

    // The default shaft's lengths (0.034 + 0.02 + ... m) reach its last millimetre, 120.
    ZELMShafts shaft;
    CalculationState state;
    ResultTables tables;
    RecordingMessages sink;
    mod2SupportsCalculation(shaft, kE, 7850.0, state).run();
    ASSERT_EQ(buildResultTables(shaft, state, kE, tables, sink), TableBuild::Complete);
    ASSERT_EQ(tables.lastIndex(), 120);
    EXPECT_NE(tables.slopeXY[120], 0.0);
    EXPECT_EQ(shaft.Supports(2).Rotation_XYPlane(), tables.slopeXY[120]);
    EXPECT_EQ(tableValueAt(tables, tables.slopeXY, 119.5), tables.slopeXY[120]);
    EXPECT_EQ(tableValueAt(tables, tables.slopeXY, 118.5), tables.slopeXY[118]);
    EXPECT_THROW(tableValueAt(tables, tables.slopeXY, 121), ZelmError);
    EXPECT_THROW(tableValueAt(tables, tables.slopeXY, 1e300), ZelmError);
    EXPECT_THROW(tableValueAt(tables, tables.slopeXY, -0.6), ZelmError);
}

TEST(ResultTablesSelfWeight, CuttingAUniformShaftChangesNothing) {
    // A 40 mm shaft of 500 mm on supports at 60 and 430 mm with a load, cut into sections of the
    // same diameter: inside the span, in the overhangs and at the supports (a support then stands
    // at the end of one section or at the start of the next).
    const double d = 40, length = 500, s1 = 60, s2 = 430;
    const std::vector<LoadData> loads{{1, 250, 400, -300}};
    struct Case {
        const char* name;
        std::vector<double> cuts;
        bool supportsAtSectionStarts;
    };
    const Case cases[] = {
        {"inside the span", {137.25, 250, 301}, false},
        {"in the overhangs", {20, 470.5}, false},
        {"at the supports, as section ends", {60, 200, 430}, false},
        {"at the supports, as section starts", {60, 200, 430}, true},
        {"everywhere", {10, 60, 61, 99.5, 300, 429, 430, 431}, true},
    };
    Tabulated uncut({{length, d}}, {{1, s1}, {1, s2}}, loads);
    ASSERT_TRUE(uncut.complete);
    for (const Case& c : cases) {
        std::vector<SectionData> sections;
        double start = 0;
        for (double end : c.cuts) {
            sections.push_back({end - start, d});
            start = end;
        }
        sections.push_back({length - start, d});
        // The section that holds x (at a cut the left one, or the right one when asked) and x's
        // distance from its start; loads stand on their section the same way.
        auto on = [&](double x) {
            double begin = 0;
            std::size_t i = 0;
            for (; i + 1 < sections.size(); ++i) {
                const double end = begin + sections[i].lengthMm;
                if (x < end || (x == end && !c.supportsAtSectionStarts)) {
                    break;
                }
                begin = end;
            }
            return std::pair{static_cast<int16_t>(i + 1), x - begin};
        };
        std::vector<SupportData> supports;
        for (double x : {s1, s2}) {
            supports.push_back({on(x).first, on(x).second});
        }
        LoadData load = loads[0];
        std::tie(load.section, load.distanceMm) = on(250);
        Tabulated cut(sections, supports, {load});
        ASSERT_TRUE(cut.complete) << c.name;
        const double rotationScale = std::fabs(uncut.shaft.Supports(1).Rotation_XYPlane());
        EXPECT_NEAR(cut.shaft.Supports(1).Rotation_XYPlane(), uncut.shaft.Supports(1).Rotation_XYPlane(),
                    1e-9 * rotationScale)
            << c.name;
        EXPECT_NEAR(cut.tables.calculatedRotationXY, uncut.tables.calculatedRotationXY, 1e-9 * rotationScale)
            << c.name;
        const auto pairs = {std::pair{&cut.tables.momentXY, &uncut.tables.momentXY},
                            std::pair{&cut.tables.slopeXY, &uncut.tables.slopeXY},
                            std::pair{&cut.tables.slopeXZ, &uncut.tables.slopeXZ},
                            std::pair{&cut.tables.deflectionXY, &uncut.tables.deflectionXY},
                            std::pair{&cut.tables.deflectionXZ, &uncut.tables.deflectionXZ},
                            std::pair{&cut.tables.deflectionSum, &uncut.tables.deflectionSum}};
        for (const auto& [a, b] : pairs) {
            ASSERT_EQ(a->size(), b->size()) << c.name;
            const double scale = largestMagnitude(*b);
            for (std::size_t k = 0; k < a->size(); ++k) {
                EXPECT_NEAR((*a)[k], (*b)[k], 1e-9 * scale) << c.name << ", entry " << k;
            }
        }
    }
}

TEST(ResultTablesSelfWeight, SteppedShaftsCloseAtSupport2) {
    // Integrated from support 1 with the calculated slope, the deflection returns to 0 at support 2
    // but for the trapezoidal rule's error, before the run-out hides the last six millimetres.
    struct Case {
        const char* name;
        std::vector<SectionData> sections;
        std::vector<SupportData> supports;
    };
    const Case cases[] = {
        {"3 m line shaft", {{100, 50}, {2800, 60}, {100, 50}}, {{1, 50}, {3, 50}}},
        {"stepped gearbox shaft", {{40, 25}, {120, 45}, {90, 35}, {150, 50}, {60, 30}}, {{2, 30}, {5, 20}}},
        {"14 m line shaft", std::vector<SectionData>(14, SectionData{1000, 80}), {{1, 500}, {14, 500}}},
    };
    for (const Case& c : cases) {
        Tabulated t(c.sections, c.supports, {});
        ASSERT_TRUE(t.complete) << c.name;
        const auto& slope = t.tables.slopeXY;
        const auto& deflection = t.tables.deflectionXY;
        const auto k2 = static_cast<std::size_t>(std::nearbyint(element(t.state.supportPosition, 2)));
        double closure = deflection[k2 - 6];
        for (std::size_t k = k2 - 5; k <= k2; ++k) {
            closure += (slope[k - 1] + slope[k]) / 2;
        }
        EXPECT_LT(std::fabs(closure), 1e-4 * largestMagnitude(deflection)) << c.name << ": " << closure;
    }
}

TEST(ResultTablesSelfWeight, SymmetricLineShaftSagsAtMidSpan) {
    // 50 x 100, 60 x 2800, 50 x 100 mm on bearings 50 mm in from either end: -1.4989 mm at the
    // middle, the largest deflection, and symmetric.
    Tabulated t({{100, 50}, {2800, 60}, {100, 50}}, {{1, 50}, {3, 50}}, {});
    ASSERT_TRUE(t.complete);
    const auto& deflection = t.tables.deflectionXY;
    EXPECT_NEAR(deflection[1500], -1.4989, 5e-5);
    EXPECT_EQ(largestMagnitude(deflection), std::fabs(deflection[1500]));
    EXPECT_NEAR(deflection[1000], deflection[2000], 1e-4 * std::fabs(deflection[1500]));
    EXPECT_NEAR(t.shaft.Supports(2).Rotation_XYPlane(), -t.shaft.Supports(1).Rotation_XYPlane(), 1e-8);
}

TEST(ResultTablesFailures, ModulusZeroStopsAfterTheMoments) {
    Tabulated t({{200, 40}}, {{1, 0}, {1, 200}}, {{1, 100, 0, 1000}}, 0.0);
    EXPECT_FALSE(t.complete);
    EXPECT_EQ(t.sink.ids(), (std::vector<int16_t>{kGeneralErrorId}));
    EXPECT_NEAR(t.tables.momentXZ[100], 1000 * 200 / 4 / 1000.0, 1e-9);
    EXPECT_EQ(t.tables.slopeXZ[100], 0.0);
    EXPECT_EQ(t.tables.deflectionXZ[100], 0.0);
    for (const auto* table : {&t.tables.momentSum, &t.tables.slopeXY, &t.tables.deflectionSum}) {
        for (double v : *table) {
            EXPECT_TRUE(std::isfinite(v));
        }
    }
}

TEST(ResultTablesCommand, ClearResultsAndTheCalculateWork) {
    RunState run;
    CalculationState state;
    ResultTables tables;
    RecordingMessages sink;
    ZELMShafts& shaft = run.shaftModel();
    shaft.Loads(1).setRadialForce_XYPlane(100);
    shaft.Loads(1).setDeflection_XYPlane(5);
    shaft.Loads(1).setRotation_XZPlane(5);

    EXPECT_EQ(calculateWork(run, state, tables, sink), CalculateOutcome::Calculated);
    EXPECT_EQ(shaft.Loads(1).Deflection_XYPlane(), 0.0);
    EXPECT_EQ(shaft.Loads(1).Rotation_XZPlane(), 0.0);
    EXPECT_EQ(run.modElasShaft, 210000.0);
    EXPECT_EQ(tables.lastIndex(), 120);
    const double r1 = shaft.Supports(1).Reaction_XYPlane();
    EXPECT_GT(r1, 0.0);
    // Running it again gives the same results (the reset comes first).
    EXPECT_EQ(calculateWork(run, state, tables, sink), CalculateOutcome::Calculated);
    EXPECT_EQ(shaft.Supports(1).Reaction_XYPlane(), r1);

    shaft.Loads(1).setTorque(5);
    EXPECT_EQ(calculateWork(run, state, tables, sink), CalculateOutcome::TorqueUnbalanced);
    EXPECT_EQ(shaft.Supports(1).Reaction_XYPlane(), r1);
    shaft.Loads(1).setTorque(0);

    shaft.Supports(2).setElementNumber(1);
    shaft.Supports(2).setSupportDistance(0);
    EXPECT_EQ(calculateWork(run, state, tables, sink), CalculateOutcome::SupportsCoincide);
    EXPECT_EQ(shaft.Supports(1).Reaction_XYPlane(), r1);

    shaft.Supports(2).setElementNumber(6);
    shaft.Supports(2).setSupportDistance(0.012);
    ASSERT_EQ(shaft.AddSupport(), 1);
    EXPECT_EQ(calculateWork(run, state, tables, sink), CalculateOutcome::NotTwoSupports);
    EXPECT_EQ(shaft.Supports(1).Reaction_XYPlane(), 0.0);
    EXPECT_EQ(tables.lastIndex(), 120); // the previous tables stay
    EXPECT_TRUE(sink.ids().empty());
}

TEST(ResultTablesCommand, IncompleteResultsAreTheOutcome) {
    RunState run;
    CalculationState state;
    ResultTables tables;
    RecordingMessages sink;
    ZELMShafts& shaft = run.shaftModel();
    const double defaultLength = shaft.Section1(6).Length();
    shaft.Section1(6).setLength(1001.0); // m: the shaft is longer than the tables sample
    EXPECT_EQ(calculateWork(run, state, tables, sink), CalculateOutcome::ShaftTooLong);
    EXPECT_EQ(sink.ids(), std::vector<int16_t>{kGeneralErrorId});
    EXPECT_TRUE(tables.empty());
    EXPECT_NE(shaft.Supports(1).Reaction_XYPlane(), 0.0); // the calculation itself ran

    // Update mode calculates with the material as stored: a modulus of 0 fails the tables.
    shaft.Section1(6).setLength(defaultLength);
    run.updateMode = kTrue;
    run.modElasShaft = 0.0;
    sink.shown.clear();
    EXPECT_EQ(calculateWork(run, state, tables, sink), CalculateOutcome::ResultsIncomplete);
    EXPECT_EQ(sink.ids(), std::vector<int16_t>{kGeneralErrorId});
}

TEST(ResultTablesCommand, MaterialAsChosenKeepsTypedValues) {
    RunState run;
    run.modElasShaft = 70000;
    run.modRigidity = 26000;
    run.spMassShaft = 0;
    CalculationState state;
    ResultTables tables;
    RecordingMessages sink;
    EXPECT_EQ(calculateWork(run, state, tables, sink, MaterialDefaults::AsChosen),
              CalculateOutcome::Calculated);
    EXPECT_EQ(run.modElasShaft, 70000);
    EXPECT_EQ(run.modRigidity, 26000);
    EXPECT_EQ(run.spMassShaft, 7850);
}

TEST(ResultTablesCommand, ASupportAtTheEndOfAShaftEndingAtHalfAMillimetre) {
    // 205.5 + 294 mm: summed in metres the length is a hair under 499.5 mm while support 2 at the
    // end stands at 499.5 mm; both must be one length, and support 2 takes the last entry within
    // the shaft (499), not the one beyond it that is never integrated.
    RunState run;
    ZELMShafts& shaft = run.shaftModel();
    buildShaft(shaft, {{205.5, 30}, {294, 30}}, {{1, 0}, {2, 294}}, {});
    shaft.Section1(1).setLength(0.2055);
    shaft.Section1(2).setLength(0.294);
    shaft.Supports(2).setSupportDistance(0.294);
    CalculationState state;
    ResultTables tables;
    RecordingMessages sink;
    ASSERT_EQ(calculateWork(run, state, tables, sink), CalculateOutcome::Calculated);
    EXPECT_TRUE(sink.ids().empty());
    EXPECT_EQ(state.supportPosition[2], 499.5);
    EXPECT_EQ(tables.lastIndex(), 499); // no entry past the end at 499.5
    const ShaftsSupports& support2 = shaft.Supports(2);
    EXPECT_EQ(support2.Rotation_XYPlane(), tables.slopeXY[499]);
    EXPECT_EQ(tables.deflectionXY[499], 0.0);
    // The end itself stands on support 2.
    EXPECT_EQ(tables.end.x, 499.5);
    EXPECT_EQ(tables.end.deflection[0], 0.0);
    // A uniform span under its own weight: the integrated slope at the end agrees with the
    // engine's rotation to the trapezoid error, with the opposite sign of support 1's.
    EXPECT_NEAR(support2.Rotation_XYPlane(), tables.calculatedRotationXY,
                1e-3 * std::fabs(tables.calculatedRotationXY));
    EXPECT_GT(support2.Rotation_XYPlane(), 0.0);
    EXPECT_LT(shaft.Supports(1).Rotation_XYPlane(), 0.0);
}

} // namespace
} // namespace zelm
