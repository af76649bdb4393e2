// Internal forces and stresses at a point: the gate rules at supports and loads, the containing
// section, the graph kinds, equilibrium and the trapped failures.
#include "results/PointForces.h"
#include "calc/TestShafts.h"
#include "calc/mod2SupportsCalculation.h"
#include "support/RecordingMessages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace zelm {
namespace {

using testing::buildShaft;
using testing::LoadData;
using testing::RecordingMessages;
using testing::SectionData;
using testing::SupportData;

struct Evaluated {
    ZELMShafts shaft;
    CalculationState state;
    RecordingMessages sink;
    PointForces forces{shaft, state, sink};

    Evaluated(const std::vector<SectionData>& sections, const std::vector<SupportData>& supports,
              const std::vector<LoadData>& loads) {
        buildShaft(shaft, sections, supports, loads);
        mod2SupportsCalculation(shaft, 210000.0, 7850.0, state).run();
    }
    double r(int16_t j, Plane plane) {
        return plane == Plane::XY ? shaft.Supports(j).Reaction_XYPlane()
                                  : shaft.Supports(j).Reaction_XZPlane();
    }
};

constexpr double kHair = 1e-9;

TEST(PointForcesGates, SupportsForShearAndMoment) {
    // Loads in the xz plane only, so no self-weight enters these values.
    Evaluated e({{100, 30}, {200, 40}}, {{1, 50}, {2, 150}}, {{2, 50, 0, 1000}});
    const double r1 = e.r(1, Plane::XZ);
    const auto force = [&](double x) { return e.forces.getForceValue_XZ(x, GraphKind::Force); };
    const auto moment = [&](double x) { return e.forces.getMomentValue_XZ(x, GraphKind::Moment); };
    EXPECT_EQ(force(50 - kHair), 0.0);
    EXPECT_EQ(force(50), r1);         // the first support counts from its position on
    EXPECT_EQ(force(150), r1);        // exactly at a load: not yet its force
    EXPECT_EQ(force(250), r1 - 1000); // exactly at the second support: not yet its reaction
    EXPECT_NEAR(force(250 + kHair), 0.0, 1e-9);
    EXPECT_EQ(moment(50), 0.0);
    EXPECT_NEAR(moment(150), r1 * 100 / 1000, 1e-12);
    EXPECT_NEAR(moment(250), 0.0, 1e-9);
    EXPECT_TRUE(e.sink.ids().empty());
}

TEST(PointForcesGates, ConcentratedMomentsPerPlane) {
    // Load 1 at 100 and load 2 at 200 carry 10 N*m in both planes.
    Evaluated e({{300, 40}}, {{1, 0}, {1, 300}}, {{1, 100, 0, 0, 10, 10}, {1, 200, 0, 0, 10, 10}});
    for (Plane plane : {Plane::XY, Plane::XZ}) {
        const auto m = [&](double x) {
            return plane == Plane::XY ? e.forces.getMomentValue_XY(x, GraphKind::Moment)
                                      : e.forces.getMomentValue_XZ(x, GraphKind::Moment);
        };
        // Exactly at the first load neither plane includes its moment.
        EXPECT_NEAR(m(100), m(100 - kHair), 1e-6);
        EXPECT_NEAR(m(100 + kHair), m(100) - 10, 1e-6);
        // Exactly at the second load neither plane includes its moment yet either.
        EXPECT_NEAR(m(200), m(200 - kHair), 1e-6);
        EXPECT_NEAR(m(200 + kHair), m(200) - 10, 1e-6);
    }
}

TEST(PointForcesGates, LoadsSharingTheFirstPositionAllWaitForTheGate) {
    // Loads 1 and 2 at 100 mm: load 2's own test of the xy moment, the torsion and the axial
    // stress (x >= its position) holds there, but the gate (x > load 1's position) does not.
    Evaluated e({{300, 40}}, {{1, 0}, {1, 300}},
                {{1, 100, 0, 500, 4, 4, 300, 20}, {1, 100, 0, 700, 6, 6, 200, -30}, {1, 250, 0, 100}});
    const double r1 = e.r(1, Plane::XZ);
    const double area = kPi * 40 * 40 / 4, wp = element(e.state.sectionPolarModulus, 1);
    EXPECT_EQ(e.forces.getForceValue_XZ(100, GraphKind::Force), r1);
    EXPECT_NEAR(e.forces.getMomentValue_XZ(100, GraphKind::Moment), r1 * 100 / 1000, 1e-12);
    const auto momentXY = [&](double x) { return e.forces.getMomentValue_XY(x, GraphKind::Moment); };
    EXPECT_NEAR(momentXY(100), momentXY(100 - kHair), 1e-6);
    EXPECT_EQ(e.forces.getTorsionValue(100), 0.0);
    EXPECT_EQ(e.forces.getTensionValue(100), 0.0);
    // Just right of them both count.
    EXPECT_NEAR(e.forces.getForceValue_XZ(100 + kHair, GraphKind::Force), r1 - 1200, 1e-9);
    EXPECT_NEAR(momentXY(100 + kHair), momentXY(100) - 10, 1e-6);
    EXPECT_NEAR(e.forces.getTorsionValue(100 + kHair), -1000 * 10 / wp, 1e-12);
    EXPECT_NEAR(e.forces.getTensionValue(100 + kHair), 500 / area, 1e-12);
    EXPECT_TRUE(e.sink.ids().empty());
}

TEST(PointForcesGates, TheStartOfTheShaft) {
    Evaluated free({{300, 40}}, {{1, 50}, {1, 300}}, {{1, 150, 800, 300}});
    for (GraphKind kind : {GraphKind::Force, GraphKind::Moment}) {
        EXPECT_EQ(free.forces.getForceValue_XY(0, kind), 0.0);
        EXPECT_EQ(free.forces.getMomentValue_XY(0, kind), 0.0);
        EXPECT_EQ(free.forces.getMomentValue_XZ(0, kind), 0.0);
    }
    Evaluated supported({{300, 40}}, {{1, 0}, {1, 300}}, {{1, 150, 800, 300}});
    EXPECT_EQ(supported.forces.getForceValue_XY(0, GraphKind::Force), supported.r(1, Plane::XY));
    EXPECT_EQ(supported.forces.getForceValue_XZ(0, GraphKind::Force), supported.r(1, Plane::XZ));
    EXPECT_EQ(supported.forces.getMomentValue_XY(0, GraphKind::Moment), 0.0);
}

TEST(PointForcesEquilibrium, FreeEndsCarryNothingAndShearIsTheMomentSlope) {
    // Stepped shaft with a cone, overhangs on both sides and loads of every kind.
    Evaluated e({{60, 30}, {150, 45}, {90, 40, kCone, 30}, {40, 25}}, {{1, 40}, {3, 50}},
                {{1, 10, 300, -200, 5, 0}, {2, 70, 1200, 800, -7, -12}, {4, 20, -150, 400, 3, 1}});
    const double length = 340;
    for (Plane plane : {Plane::XY, Plane::XZ}) {
        const PointForceInputs in = PointForceInputs::capture(e.shaft, e.state);
        // Also a hair beyond the last section's summed end, where the shaft's length summed
        // another way can land: the whole weight is still to the left.
        for (double end : {length, std::nextafter(length, 2 * length)}) {
            EXPECT_NEAR(shearForceAt(in, end, plane), 0.0, 1e-9);
            EXPECT_NEAR(bendingMomentAt(in, end, plane), 0.0, 1e-9);
        }
        for (double x : {25.0, 77.0, 180.0, 300.0, 330.0}) {
            const double h = 1e-3;
            const double slope =
                (bendingMomentAt(in, x + h, plane) - bendingMomentAt(in, x - h, plane)) / (2 * h);
            EXPECT_NEAR(1000 * slope, shearForceAt(in, x, plane), 1e-4) << x;
        }
    }
}

TEST(PointForcesStresses, ContainingSectionAndKinds) {
    Evaluated e({{100, 30}, {100, 40, kCone, 30}, {100, 40}}, {{1, 0}, {3, 100}},
                {{2, 50, 900, 400, 0, 0, 250, 15}});
    const PointForceInputs in = PointForceInputs::capture(e.shaft, e.state);
    const double area30 = kPi * 30 * 30 / 4, area35 = kPi * 35 * 35 / 4;
    const double w30 = element(e.state.sectionModulus, 1), wp35 = element(e.state.sectionPolarModulus, 2);
    // A boundary belongs to the left section, and the self-weight counts that section whole.
    EXPECT_EQ(containingSection(in, 100), 1);
    EXPECT_EQ(containingSection(in, 100 + kHair), 2);
    EXPECT_EQ(containingSection(in, 300 + 1e-10), 3); // a hair beyond the summed end
    EXPECT_EQ(containingSection(in, 301), 0);
    const double v100 = e.forces.getForceValue_XY(100, GraphKind::Force);
    EXPECT_NEAR(v100, e.r(1, Plane::XY) - e.state.sectionWeightPerMm[1] * 100, 1e-12);
    EXPECT_NEAR(e.forces.getForceValue_XY(100, GraphKind::Shear), v100 / area30, 1e-12);
    EXPECT_NEAR(e.forces.getMomentValue_XY(100, GraphKind::Bend),
                1000 * e.forces.getMomentValue_XY(100, GraphKind::Moment) / w30, 1e-9);
    // The cone works with its mean diameter.
    EXPECT_NEAR(e.forces.getForceValue_XZ(120, GraphKind::Shear), e.r(1, Plane::XZ) / area35, 1e-12);
    EXPECT_NEAR(e.forces.getTorsionValue(160), 1000 * 15 / wp35, 1e-12);
    EXPECT_EQ(e.forces.getTorsionValue(140), 0.0);
    // Other kinds: the force evaluations give 0, the moment evaluations the moment.
    for (GraphKind kind :
         {GraphKind::Rotation, GraphKind::Deflection, GraphKind::Torsion, GraphKind::Tension}) {
        EXPECT_EQ(e.forces.getForceValue_XY(150, kind), 0.0);
        EXPECT_EQ(e.forces.getForceValue_Sum(150, kind), 0.0);
        EXPECT_EQ(e.forces.getMomentValue_XZ(150, kind), e.forces.getMomentValue_XZ(150, GraphKind::Moment));
    }
    // Resultants combine the planes of the same kind.
    for (GraphKind kind : {GraphKind::Force, GraphKind::Shear}) {
        EXPECT_DOUBLE_EQ(
            e.forces.getForceValue_Sum(170, kind),
            std::hypot(e.forces.getForceValue_XY(170, kind), e.forces.getForceValue_XZ(170, kind)));
    }
    for (GraphKind kind : {GraphKind::Moment, GraphKind::Bend}) {
        EXPECT_DOUBLE_EQ(
            e.forces.getMomentValue_Sum(170, kind),
            std::hypot(e.forces.getMomentValue_XY(170, kind), e.forces.getMomentValue_XZ(170, kind)));
    }
    // Beyond the shaft no section holds x: the shear stress is 0.
    EXPECT_EQ(e.forces.getForceValue_XY(310, GraphKind::Shear), 0.0);
    EXPECT_TRUE(e.sink.ids().empty());
}

TEST(PointForcesStresses, AxialStressFollowsTheRigidSupport) {
    struct Case {
        const char* name;
        bool firstRigid;
        double x;
        double expectedTimesArea; // N
    };
    const double fa = 600;
    const Case cases[] = {
        {"loads and rigid support left of x", true, 250, 0},
        {"loads left of x, rigid support right of it", false, 250, fa},
        {"rigid support left of x, no axial load yet", true, 100, -fa},
        {"nothing left of x", false, 20, 0},
    };
    for (const Case& c : cases) {
        Evaluated e({{300, 40}}, {{1, 50, c.firstRigid}, {1, 280, !c.firstRigid}},
                    {{1, 150, 0, 0, 0, 0, 400}, {1, 200, 0, 0, 0, 0, 200}});
        EXPECT_EQ(e.forces.calculateTotAxialForce(), fa);
        EXPECT_NEAR(e.forces.getTensionValue(c.x), c.expectedTimesArea / (kPi * 40 * 40 / 4), 1e-12)
            << c.name;
    }
}

TEST(PointForcesReading, EveryCallReadsTheModelAfresh) {
    Evaluated e({{300, 40}}, {{1, 0}, {1, 300}}, {{1, 150, 0, 1000}});
    EXPECT_EQ(e.forces.getForceValue_XZ(100, GraphKind::Force), 500.0);
    e.shaft.Supports(1).setReaction_XZPlane(650);
    e.shaft.Loads(1).setTorque(20);
    EXPECT_EQ(e.forces.getForceValue_XZ(100, GraphKind::Force), 650.0);
    EXPECT_NEAR(e.forces.getTorsionValue(200), 1000 * 20 / element(e.state.sectionPolarModulus, 1), 1e-12);
}

TEST(PointForcesFailures, ReportTheGeneralErrorAndReturnZero) {
    // No calculation yet: the state holds nothing for the model's sections.
    ZELMShafts shaft;
    CalculationState empty;
    RecordingMessages sink;
    PointForces forces(shaft, empty, sink);
    EXPECT_EQ(forces.getForceValue_XY(10, GraphKind::Force), 0.0);
    EXPECT_EQ(forces.getTensionValue(10), 0.0);
    EXPECT_EQ(sink.shown,
              (std::vector<std::pair<int16_t, MessageIcon>>{{kGeneralErrorId, MessageIcon::Information},
                                                            {kGeneralErrorId, MessageIcon::Information}}));

    // A section of diameter 0 has no section modulus: stresses there fail, moments do not.
    Evaluated e({{100, 30}, {100, 30}}, {{1, 0}, {2, 100}}, {{1, 50, 100}});
    e.shaft.Section1(2) = ShaftsSections{};
    e.shaft.Section1(2).setLength(0.1);
    e.state = {};
    mod2SupportsCalculation(e.shaft, 210000.0, 7850.0, e.state).run();
    EXPECT_NE(e.forces.getMomentValue_XY(150, GraphKind::Moment), 0.0);
    EXPECT_TRUE(e.sink.ids().empty());
    EXPECT_EQ(e.forces.getMomentValue_XY(150, GraphKind::Bend), 0.0);
    EXPECT_EQ(e.forces.getTorsionValue(150), 0.0);
    EXPECT_EQ(e.forces.getForceValue_XY(150, GraphKind::Shear), 0.0);
    EXPECT_EQ(e.sink.ids().size(), 3u);
}

} // namespace
} // namespace zelm
