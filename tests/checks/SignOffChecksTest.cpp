// The sign-off checks on a calculated shaft: the notch stresses from the calculation's internal
// forces, the worst point of a notch's extent, the loads' kinds, and both bearings' loads.
#include "checks/SignOffChecks.h"
#include "calc/TestShafts.h"
#include "support/RecordingMessages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace zelm;
using zelm::testing::buildShaft;

constexpr double kPi = 3.14159265358979323846;

// 400 mm between bearings at 0 and 400 (support 1 axially rigid), 40 mm to 200 mm, 50 mm beyond;
// 5 kN in the middle with 300 N*m of torque (taken out at the right end) and 2 kN axial.
struct Fixture {
    Fixture() {
        buildShaft(
            run.shaftModel(), {{200.0, 40.0}, {200.0, 50.0}}, {{1, 0.0, true}, {2, 200.0}},
            {{2, 0.0, 5000.0, 0.0, 0.0, 0.0, 2000.0, 300.0}, {2, 200.0, 0.0, 0.0, 0.0, 0.0, 0.0, -300.0}});
        zelm::testing::RecordingMessages messages;
        EXPECT_EQ(calculateWork(run, state, tables, messages), CalculateOutcome::Calculated);
        inputs = PointForceInputs::capture(run.shaftModel(), state);
        record.materialClass = din743::MaterialClass::QuenchedTempered;
        record.tensileStrength = 1000.0;
        record.yieldStrength = 800.0;
        material = FatigueMaterial{din743::Material{din743::MaterialClass::QuenchedTempered, 1000.0, 800.0},
                                   "test", ""};
    }
    NotchSite shoulder() const {
        NotchSite s;
        s.kind = din743::NotchKind::Shoulder;
        s.feature = "shoulder";
        s.section = 1;
        s.from = s.to = 200.0;
        s.dFrom = s.dTo = 40.0;
        s.D = 50.0;
        s.r = 2.0;
        return s;
    }
    RunState run;
    CalculationState state;
    ResultTables tables;
    PointForceInputs inputs;
    CheckSettingsRecord record;
    FatigueMaterial material;
};

TEST(SignOffChecks, NotchStressesFromTheCalculation) {
    Fixture f;
    const FatigueCheck check = checkFatigue(f.inputs, {f.shoulder()}, f.material, f.record, 50.0);
    ASSERT_EQ(check.notches.size(), 1u);
    const NotchCheck& n = check.notches[0];
    ASSERT_TRUE(n.result.checked) << n.result.notCheckedReason;
    // M = F/2 * 200 mm with the self-weight's share; at least the point load's moment.
    const double moment =
        std::hypot(bendingMomentAt(f.inputs, 200.0, Plane::XY), bendingMomentAt(f.inputs, 200.0, Plane::XZ));
    EXPECT_GT(moment, 500.0);
    EXPECT_NEAR(n.stresses.bendingAmplitude, 32000.0 * moment / (kPi * 40.0 * 40.0 * 40.0), 1e-3);
    EXPECT_DOUBLE_EQ(n.stresses.bendingMean, 0.0); // rotating bending
    // Both one-sided limits: the torque acts right of the load, the axial force (taken by support
    // 1) left of it; the worse side is the right one.
    EXPECT_GT(n.x, 200.0);
    EXPECT_NEAR(n.stresses.torsionMean, 16000.0 * 300.0 / (kPi * 40.0 * 40.0 * 40.0), 1e-6);
    EXPECT_DOUBLE_EQ(n.stresses.torsionAmplitude, 0.0); // static torsion by default
    EXPECT_NEAR(n.stresses.axialMean, 0.0, 1e-9);
    EXPECT_EQ(check.smallestSD, std::optional<std::size_t>(0));
    EXPECT_EQ(n.verdict, n.result.SD >= 1.2 && n.result.SF >= 1.2 ? Verdict::Ok : Verdict::Exceeded);

    // Alternating torsion: all of it is amplitude; the peak factor scales the maxima only.
    f.record.torsion = TorsionKind::Alternating;
    f.record.peakFactor = 2.0;
    const NotchCheck alternating =
        checkFatigue(f.inputs, {f.shoulder()}, f.material, f.record, 50.0).notches[0];
    EXPECT_NEAR(alternating.stresses.torsionAmplitude, n.stresses.torsionMean, 1e-9);
    EXPECT_NEAR(alternating.stresses.bendingMax, 2.0 * alternating.stresses.bendingAmplitude, 1e-9);
    EXPECT_LT(alternating.result.SD, n.result.SD);
    EXPECT_LT(alternating.result.SF, n.result.SF);
}

TEST(SignOffChecks, ExtentIsSearchedAndUnknownsAreNotChecked) {
    Fixture f;
    NotchSite plain;
    plain.kind = din743::NotchKind::Plain;
    plain.feature = "section 1";
    plain.section = 1;
    plain.from = 0.0;
    plain.to = 200.0;
    plain.dFrom = plain.dTo = 40.0;
    NotchSite unknown = f.shoulder();
    unknown.notChecked = "fillet radius unknown";
    const FatigueCheck check = checkFatigue(f.inputs, {plain, unknown}, f.material, f.record, 50.0);
    // The moment grows to the load at 200 mm: the plain section's worst point is at its end.
    EXPECT_NEAR(check.notches[0].x, 200.0, 1e-3);
    EXPECT_NEAR(std::fabs(check.notches[0].stresses.axialMean), 4.0 * 2000.0 / (kPi * 40.0 * 40.0), 1e-9);
    EXPECT_EQ(check.notches[1].result.notCheckedReason, "fillet radius unknown");
    EXPECT_EQ(check.notches[1].verdict, Verdict::NotChecked);
    EXPECT_EQ(check.verdict, Verdict::NotChecked);

    FatigueMaterial none;
    none.reason = "no class";
    const FatigueCheck noMaterial = checkFatigue(f.inputs, {plain}, none, f.record, 50.0);
    EXPECT_EQ(noMaterial.notches[0].result.notCheckedReason, "no class");
}

TEST(SignOffChecks, BearingLoadsFromTheReactions) {
    Fixture f;
    iso281::Bearing bearing;
    bearing.C = 30000.0;
    bearing.C0 = 20000.0;
    bearing.f0 = 14.0;
    f.record.bearings[0] = BearingSettings{bearing, ""};
    f.record.requiredHours = 1000.0;
    const BearingLifeCheck check = checkBearingLives(f.inputs, f.record, 1000.0);
    const auto& s1 = check.supports[0];
    EXPECT_NEAR(s1.Fr, std::hypot(f.inputs.supports[0].reactionXY, f.inputs.supports[0].reactionXZ), 1e-9);
    EXPECT_DOUBLE_EQ(s1.Fa, 2000.0); // the axially rigid support takes the axial force
    EXPECT_DOUBLE_EQ(check.supports[1].Fa, 0.0);
    ASSERT_TRUE(s1.life.checked);
    EXPECT_NEAR(*s1.life.L10h, std::pow(30000.0 / s1.life.P, 3.0) * 1e6 / 60000.0, 1e-6);
    EXPECT_FALSE(check.supports[1].life.checked); // no bearing data for support 2
    EXPECT_EQ(check.verdict, Verdict::NotChecked);
}

// Every feature of a shaft becomes its notch: a shoulder at the smaller side (not checked without a
// radius), a cone's local diameter, a ring groove's depth, a locknut slot as a marked sharp groove,
// a keyway, and a press-fit seat only where the record says so.
TEST(SignOffChecks, GatheringFindsEveryFeature) {
    ShaftGeometry g;
    g.sections = {
        {"s1", 0.0, 100.0, 20.0, 20.0}, {"s2", 100.0, 100.0, 25.0, 30.0}, {"s3", 200.0, 50.0, 20.0, 20.0}};
    g.ringGrooves = {{"rw_1", 230.0, 1.6, 18.5, 20.0}};
    g.keyways = {{"kw_1", 10.0, 50.0, 12.0, 5.0, 20.0}};
    g.locknutGrooves = {{"lockway_1", false, 200.0, 10.0, 6.0, 3.0, 1.0, 20.0}};
    CheckSettingsRecord record;
    record.filletRadii[1] = 1.5;
    record.pressFit = {false, true};
    const std::vector<NotchSite> sites = gatherNotches(g, {50.0, 240.0}, record);
    auto find = [&](const std::string& feature) {
        const auto it = std::find_if(sites.begin(), sites.end(),
                                     [&](const NotchSite& s) { return s.feature == feature; });
        EXPECT_NE(it, sites.end()) << feature;
        return it == sites.end() ? NotchSite{} : *it;
    };
    const NotchSite first = find("shoulder after section 1");
    EXPECT_DOUBLE_EQ(first.dFrom, 40.0);
    EXPECT_DOUBLE_EQ(first.D, 50.0);
    EXPECT_DOUBLE_EQ(first.r, 1.5);
    EXPECT_EQ(first.section, 1);
    const NotchSite second = find("shoulder after section 2"); // the cone's end, 60 mm, onto 40 mm
    EXPECT_DOUBLE_EQ(second.dFrom, 40.0);
    EXPECT_DOUBLE_EQ(second.D, 60.0);
    EXPECT_EQ(second.section, 3);
    EXPECT_EQ(second.notChecked, "fillet radius unknown");
    const NotchSite cone = find("section 2");
    EXPECT_DOUBLE_EQ(cone.dFrom, 50.0);
    EXPECT_DOUBLE_EQ(cone.dTo, 60.0);
    const NotchSite groove = find("ring groove rw_1");
    EXPECT_EQ(groove.kind, din743::NotchKind::RetainingRingGroove);
    EXPECT_DOUBLE_EQ(groove.t, 1.5);
    EXPECT_DOUBLE_EQ(groove.m, 1.6);
    const NotchSite slot = find("locknut groove lockway_1");
    EXPECT_EQ(slot.kind, din743::NotchKind::SharpGroove);
    EXPECT_DOUBLE_EQ(slot.t, 3.0);
    EXPECT_DOUBLE_EQ(slot.dFrom, 34.0);
    EXPECT_FALSE(slot.model.empty());
    EXPECT_EQ(find("keyway kw_1").kind, din743::NotchKind::FeatherKey);
    const NotchSite fit = find("press fit at support 2");
    EXPECT_EQ(fit.section, 3);
    EXPECT_EQ(std::count_if(sites.begin(), sites.end(),
                            [](const NotchSite& s) { return s.kind == din743::NotchKind::PressFit; }),
              1);
    EXPECT_TRUE(std::is_sorted(sites.begin(), sites.end(),
                               [](const NotchSite& a, const NotchSite& b) { return a.from < b.from; }));
}

} // namespace
