// The strength, bearing-slope and verification checks on calculated shafts.
#include "checks/ShaftChecks.h"
#include "calc/TestShafts.h"
#include "support/Arithmetic.h"
#include "support/RecordingMessages.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace zelm;
using zelm::testing::buildShaft;

struct Calculated {
    RunState run;
    CalculationState state;
    ResultTables tables;
    void calculate() {
        zelm::testing::RecordingMessages messages;
        ASSERT_EQ(calculateWork(run, state, tables, messages), CalculateOutcome::Calculated);
        EXPECT_TRUE(messages.shown.empty());
    }
};

TEST(ReducedStress, ClosedForms) {
    struct Case {
        const char* name;
        double bending, axial, torsional, shear, expected;
    } cases[] = {
        {"pure bending", 120, 0, 0, 0, 120},
        {"bending and axial add on the worst fibre", -100, 20, 0, 0, 120},
        {"pure torsion", 0, 0, 50, 0, std::sqrt(3.0) * 50},
        {"bending and torsion", 80, 0, 30, 0, std::sqrt(80.0 * 80 + 3 * 30.0 * 30)},
        {"transverse shear peaks on the neutral axis", 0, 0, 0, 30, std::sqrt(3.0) * 40},
        {"torsion and shear add there", 10, 0, 20, 15, std::sqrt(3.0) * 40},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(reducedStress(c.bending, c.axial, c.torsional, c.shear), c.expected, 1e-12 * c.expected)
            << c.name;
    }
}

TEST(StrengthCheck, TorsionAloneGivesTheClosedFormAndSafetyFactors) {
    Calculated c;
    // A weightless-looking case: 20 mm shaft, 100 N*m passed from load 1 to load 2.
    buildShaft(c.run.shaftModel(), {{100, 20}, {200, 20}}, {{1, 0, true}, {2, 200}},
               {{1, 50, 0, 0, 0, 0, 0, 100}, {2, 100, 0, 0, 0, 0, 0, -100}});
    c.run.selectedMaterial = "typed"; // keeps the values below
    c.run.modElasShaft = 210000;
    c.run.spMassShaft = 1e-9; // the self-weight vanishes against the torque
    c.calculate();
    CheckSettings settings;
    settings.yieldStrength = 300;
    settings.tensileStrength = 500;
    const StrengthCheck check = checkStrength(c.run.shaftModel(), c.state, settings);
    const double tau = 1000 * 100 / (kPi * 20 * 20 * 20 / 16);
    EXPECT_NEAR(check.largest.reduced, std::sqrt(3.0) * tau, 1e-6 * tau);
    EXPECT_GE(check.largest.x, 50); // from the right side of load 1 on
    EXPECT_LE(check.largest.x, 200);
    EXPECT_NEAR(*check.safetyYield, 300 / (std::sqrt(3.0) * tau), 1e-6);
    EXPECT_EQ(check.verdict, Verdict::Ok);

    settings.yieldStrength = std::sqrt(3.0) * tau * 0.999;
    EXPECT_EQ(checkStrength(c.run.shaftModel(), c.state, settings).verdict, Verdict::Exceeded);
    EXPECT_EQ(checkStrength(c.run.shaftModel(), c.state, CheckSettings{}).verdict, Verdict::NotChecked);
}

TEST(StrengthCheck, TakesBothSidesOfASectionStep) {
    // The moment peaks under the load at the step; just right of it the thin section carries it.
    Calculated c;
    buildShaft(c.run.shaftModel(), {{300, 60}, {300, 30}}, {{1, 0, true}, {2, 300}}, {{2, 0, 10000}});
    c.calculate();
    const StrengthCheck check = checkStrength(c.run.shaftModel(), c.state, CheckSettings{});
    const double moment = 10000 * 300 * 300 / 600.0; // N*mm, ignoring the small self-weight
    EXPECT_NEAR(check.largest.x, 300, 1e-5);
    EXPECT_NEAR(check.largest.bending, moment / (kPi * 30 * 30 * 30 / 32),
                0.01 * moment / (kPi * 27000 / 32));
}

TEST(StrengthCheck, AConeAtItsLocalDiameter) {
    // A Ø60 -> 30 mm cone between its bearings: every point of the check on the cone carries
    // sigma = 32*M/(pi*d^3) at the diameter there, up to its thin end; its mean diameter would
    // understate the stress there by 20 % and more.
    Calculated c;
    buildShaft(c.run.shaftModel(), {{200, 60, kCone, 30}}, {{1, 0}, {1, 200}}, {{1, 120, 0, 20000}});
    c.calculate();
    const StrengthCheck check = checkStrength(c.run.shaftModel(), c.state, CheckSettings{});
    const PointForceInputs in = PointForceInputs::capture(c.run.shaftModel(), c.state);
    int checked = 0;
    for (const StressPoint& p : check.points) {
        if (p.x != std::floor(p.x) || p.x == 120) {
            continue; // the load's both sides are the other test's
        }
        const double d = 60 - 30 * p.x / 200;
        const double m = std::hypot(bendingMomentAt(in, p.x, Plane::XY), bendingMomentAt(in, p.x, Plane::XZ));
        EXPECT_NEAR(p.bending, 32 * 1000 * m / (kPi * d * d * d), 1e-9 * (1 + p.bending)) << p.x;
        ++checked;
    }
    EXPECT_GT(checked, 190);
    // The largest stands just right of the load, at the diameter there (42 mm, not the mean 45).
    EXPECT_EQ(check.largest.x, 120);
    const double m = std::hypot(bendingMomentAt(in, 120, Plane::XY, Side::Right),
                                bendingMomentAt(in, 120, Plane::XZ, Side::Right));
    EXPECT_NEAR(check.largest.bending, 32 * 1000 * m / (kPi * 42 * 42 * 42), 1e-9 * check.largest.bending);
}

TEST(StrengthCheck, BothSidesOfAConcentratedMomentAndNothingBetween) {
    // 40 N*m in both planes at load 2: the check reads each side of it whole, never the xy moment
    // of one side with the xz moment of the other.
    Calculated c;
    buildShaft(c.run.shaftModel(), {{400, 40}}, {{1, 0}, {1, 400}},
               {{1, 100, 1000, 0}, {1, 250, 0, 0, 40, -40}});
    c.calculate();
    const PointForceInputs in = PointForceInputs::capture(c.run.shaftModel(), c.state);
    const StrengthCheck check = checkStrength(c.run.shaftModel(), c.state, CheckSettings{});
    const double w = kPi * 40 * 40 * 40 / 32;
    std::vector<double> atLoad;
    for (const StressPoint& p : check.points) {
        if (p.x == 250) {
            atLoad.push_back(p.bending);
        }
    }
    ASSERT_EQ(atLoad.size(), 2u);
    for (auto [side, value] : {std::pair{Side::Left, atLoad[0]}, std::pair{Side::Right, atLoad[1]}}) {
        const double m =
            std::hypot(bendingMomentAt(in, 250, Plane::XY, side), bendingMomentAt(in, 250, Plane::XZ, side));
        EXPECT_NEAR(value, 1000 * m / w, 1e-9 * value);
    }
}

TEST(BearingSlopeCheck, JustUnderAndJustOverTheLimit) {
    Calculated c;
    c.calculate();
    CheckSettings settings;
    settings.bearings = {BearingType::DeepGrooveBall, BearingType::TaperedRoller};
    ZELMShafts& shaft = c.run.shaftModel();
    // Resultant of 0.6 and 0.8: exactly the factor times 1.
    auto slopes = [&](double factor1, double factor2) {
        shaft.Supports(1).setRotation_XYPlane(0.6e-3 * factor1);
        shaft.Supports(1).setRotation_XZPlane(-0.8e-3 * factor1);
        shaft.Supports(2).setRotation_XYPlane(0.3e-3 * factor2);
        shaft.Supports(2).setRotation_XZPlane(0.4e-3 * factor2);
        return checkBearingSlopes(shaft, c.state, settings);
    };
    BearingSlopeCheck under = slopes(1 - 1e-9, 1 - 1e-9);
    EXPECT_EQ(under.supports[0].verdict, Verdict::Ok);
    EXPECT_EQ(under.supports[1].verdict, Verdict::Ok);
    EXPECT_EQ(under.verdict, Verdict::Ok);
    EXPECT_DOUBLE_EQ(under.supports[1].limit, 0.0005);
    BearingSlopeCheck over = slopes(1 - 1e-9, 1 + 1e-9);
    EXPECT_EQ(over.supports[0].verdict, Verdict::Ok);
    EXPECT_EQ(over.supports[1].verdict, Verdict::Exceeded);
    EXPECT_EQ(over.verdict, Verdict::Exceeded);
}

TEST(BearingSlopeCheck, EveryTypeHasANameALimitAndASource) {
    for (const auto& row : bearingSlopeLimits()) {
        EXPECT_EQ(bearingTypeNamed(row.key), row.type);
        EXPECT_GT(row.limit, 0.0);
        EXPECT_LT(row.limit, 0.1);
        EXPECT_STRNE(row.source, "");
    }
    EXPECT_EQ(bearingSlopeLimits().size(), 7u);
    EXPECT_FALSE(bearingTypeNamed("ball"));
}

TEST(Verification, DefaultShaftShowsTheKnownDeviationsOfTheMillimetreMethod) {
    Calculated c;
    c.calculate();
    const ShaftChecks checks = runShaftChecks(c.run.shaftModel(), c.state, c.tables, c.run.modElasShaft,
                                              c.run.spMassShaft, CheckSettings{});
    const VerificationCheck& v = checks.verification;
    // Statics are exact: reactions and equilibrium agree to rounding.
    // (A plane without loads has exact values of 0 and no percentage.)
    for (int k = 0; k < 4; ++k) {
        const Deviation& d = v.deviations[k];
        if (d.percent) {
            EXPECT_LT(std::fabs(*d.percent), 1e-9) << d.quantity;
        } else {
            EXPECT_NEAR(d.product, 0.0, 1e-12) << d.quantity;
        }
    }
    for (int plane = 0; plane < 2; ++plane) {
        EXPECT_LT(std::fabs(v.forceResidual[plane]), 1e-9);
        EXPECT_LT(std::fabs(v.momentResidual[plane]), 1e-9);
    }
    // The support slopes and deflections come from the 1 mm trapezoidal integration: close, not
    // exact.
    for (std::size_t k = 4; k < v.deviations.size(); ++k) {
        const Deviation& d = v.deviations[k];
        if (d.percent) {
            EXPECT_LT(std::fabs(*d.percent), 5.0) << d.quantity;
        } else {
            EXPECT_NEAR(d.product, 0.0, 1e-12) << d.quantity;
        }
    }
    EXPECT_GT(v.largestPercent, 1e-6);
    EXPECT_EQ(v.deviations.back().quantity, "largest deflection");
}

TEST(CriticalSpeedCheck, OperatingSpeedInsideTheResonanceBandIsExceeded) {
    Calculated c;
    c.calculate();
    CheckSettings settings;
    const ShaftChecks free = runShaftChecks(c.run.shaftModel(), c.state, c.tables, c.run.modElasShaft,
                                            c.run.spMassShaft, settings);
    EXPECT_EQ(free.criticalSpeed.verdict, Verdict::NotChecked);
    const double critical = free.criticalSpeed.speed.finiteElementRpm;
    for (const auto& [ratio, verdict] :
         {std::pair{0.5, Verdict::Ok}, std::pair{0.9, Verdict::Exceeded}, std::pair{1.5, Verdict::Ok}}) {
        settings.speedRpm = ratio * critical;
        const ShaftChecks checks = runShaftChecks(c.run.shaftModel(), c.state, c.tables, c.run.modElasShaft,
                                                  c.run.spMassShaft, settings);
        EXPECT_EQ(checks.criticalSpeed.verdict, verdict) << ratio;
        EXPECT_NEAR(*checks.criticalSpeed.ratio, ratio, 1e-12);
    }
}

} // namespace
