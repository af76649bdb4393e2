// DIN 743 at one notch: published exam problems with their printed safeties, the formulas' table
// values, the size factors at their range limits, and the two load cases.
#include "checks/Din743.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace zelm::din743;

constexpr double kPi = 3.14159265358979323846;

// Nominal stresses (N/mm^2) of forces in N and moments in N*m on a solid round section of d mm.
double axialStress(double force, double d) {
    return force / (kPi / 4.0 * d * d);
}
double bendingStress(double moment, double d) {
    return moment * 1000.0 / (kPi / 32.0 * d * d * d);
}
double torsionStress(double moment, double d) {
    return moment * 1000.0 / (kPi / 16.0 * d * d * d);
}

// TU Wien, Maschinenelemente 1 (MEL1), exam 2024 winter, problem 1: shoulder d = 84 mm,
// D = 100 mm, r = 4 mm in 50CrMo4 quenched and tempered (sigma_B 1100, sigma_S 900 N/mm^2 at
// 16 mm, DIN 743-3), d_eff 100 mm, Rz 10 um, load case 1. Published: S_D = 2.373, S_F = 1.464.
TEST(Din743PublishedExamples, ShoulderUnderTensionBendingAndTorsion) {
    const Material material{MaterialClass::QuenchedTempered, 1100.0, 900.0};
    Notch notch;
    notch.kind = NotchKind::Shoulder;
    notch.d = 84.0;
    notch.D = 100.0;
    notch.r = 4.0;
    notch.rz = 10.0;
    notch.dEff = 100.0;
    Stresses s;
    s.axialMean = s.axialMax = axialStress(443341.5553, 84.0);
    s.bendingMean = bendingStress(23275.43165, 84.0);
    s.bendingAmplitude = bendingStress(2909.428956, 84.0);
    s.bendingMax = bendingStress(26184.86061, 84.0);
    s.torsionMean = s.torsionMax = torsionStress(13965.25899, 84.0);
    const Result r = assess(notch, material, s, LoadCase::Constant);
    ASSERT_TRUE(r.checked) << r.notCheckedReason;
    EXPECT_NEAR(r.SD, 2.373, 0.0005);
    EXPECT_NEAR(r.SF, 1.464, 0.0005);
}

// The same exam, problem 2: feather keyway in a shaft of d = 60 mm, C50 quenched and tempered
// (750 / 520 N/mm^2), d_eff 80 mm, Rz 25 um, hard surface layer, peak factor 1.8, load case 2.
// Published: S_D = 1.472, S_F = 2.568.
TEST(Din743PublishedExamples, FeatherKeywayUnderBendingAndTorsion) {
    const Material material{MaterialClass::QuenchedTempered, 750.0, 520.0};
    Notch notch;
    notch.kind = NotchKind::FeatherKey;
    notch.d = 60.0;
    notch.rz = 25.0;
    notch.dEff = 80.0;
    notch.treatment = Treatment::InductionHardened;
    Stresses s;
    s.bendingAmplitude = bendingStress(1402.294, 60.0);
    s.bendingMax = 1.8 * s.bendingAmplitude;
    s.torsionMean = torsionStress(1336.902, 60.0);
    s.torsionMax = 1.8 * s.torsionMean;
    const Result r = assess(notch, material, s, LoadCase::Proportional);
    ASSERT_TRUE(r.checked) << r.notCheckedReason;
    EXPECT_NEAR(r.SD, 1.472, 0.0005);
    EXPECT_NEAR(r.SF, 2.568, 0.0005);
    EXPECT_DOUBLE_EQ(r.bending.KF, 1.0); // contained in the keyway's beta
    EXPECT_DOUBLE_EQ(r.dBK, 40.0);
}

// The same exam, problem 4: sharp circumferential groove t = 10 mm in d = 60 mm, S235
// (360 / 235 N/mm^2), d_eff 80 mm, static tension and bending, peak factor 1.5. Published:
// S_F = 0.274.
TEST(Din743PublishedExamples, SharpGrooveStaticStrength) {
    const Material material{MaterialClass::Structural, 360.0, 235.0};
    Notch notch;
    notch.kind = NotchKind::SharpGroove;
    notch.d = 60.0;
    notch.D = 80.0;
    notch.t = 10.0;
    notch.rz = 25.0;
    notch.dEff = 80.0;
    Stresses s;
    s.axialMean = axialStress(40000.0, 60.0);
    s.axialMax = 1.5 * s.axialMean;
    s.bendingMean = bendingStress(12666.667, 60.0);
    s.bendingMax = 1.5 * s.bendingMean;
    const Result r = assess(notch, material, s, LoadCase::Proportional);
    ASSERT_TRUE(r.checked) << r.notCheckedReason;
    EXPECT_NEAR(r.SF, 0.274, 0.0005);
    EXPECT_TRUE(std::isinf(r.SD)); // no amplitude
    EXPECT_FALSE(r.bending.ADK.has_value());
}

// The alpha formula with the standard's constants, worked by hand for a shoulder 50/60 mm with
// r = 2 mm and a round groove of the same size: t = 5, r/t = 0.4, r/d = 0.04, d/D = 0.833.
TEST(Din743Factors, AlphaFormulaValues) {
    const Alphas shoulder = shoulderAlphas(50.0, 60.0, 2.0);
    EXPECT_NEAR(shoulder.tension, 2.3192, 1e-4);
    EXPECT_NEAR(shoulder.bending, 2.1181, 1e-4);
    EXPECT_NEAR(shoulder.torsion, 1.5533, 1e-4);
    EXPECT_NEAR(roundGrooveAlphas(50.0, 60.0, 2.0).bending, 2.7236, 1e-4);
    // A larger radius always lowers alpha.
    EXPECT_LT(shoulderAlphas(50.0, 60.0, 3.0).bending, shoulder.bending);
}

// K1, K2 and K3 join where their formulas change (the standard rounds the constants beyond the
// last formula to two digits), and K1 has no value beyond 500 mm.
TEST(Din743Factors, SizeFactorsAreContinuousAtTheirRangeLimits) {
    constexpr double eps = 1e-9;
    struct Limit {
        MaterialClass materialClass;
        bool yield;
        double dB, dEnd;
    };
    for (const Limit& l : {Limit{MaterialClass::Structural, false, 100.0, 300.0},
                           Limit{MaterialClass::Structural, true, 32.0, 300.0},
                           Limit{MaterialClass::QuenchedTempered, false, 16.0, 300.0},
                           Limit{MaterialClass::QuenchedTempered, true, 16.0, 300.0},
                           Limit{MaterialClass::CaseHardening, false, 16.0, 150.0},
                           Limit{MaterialClass::CaseHardeningCrNiMo, true, 16.0, 300.0},
                           Limit{MaterialClass::Nitriding, true, 100.0, 300.0}}) {
        SCOPED_TRACE(materialClassKey(l.materialClass));
        EXPECT_DOUBLE_EQ(*k1(l.materialClass, l.dB, l.yield), 1.0);
        EXPECT_NEAR(*k1(l.materialClass, l.dB + eps, l.yield), 1.0, 1e-9);
        EXPECT_NEAR(*k1(l.materialClass, l.dEnd - eps, l.yield), *k1(l.materialClass, l.dEnd, l.yield),
                    0.005);
        EXPECT_TRUE(k1(l.materialClass, 500.0, l.yield).has_value());
        EXPECT_FALSE(k1(l.materialClass, 500.1, l.yield).has_value());
    }
    EXPECT_NEAR(k2(7.5 - eps), k2(7.5), 1e-9);
    EXPECT_NEAR(k2(150.0 - eps), k2(150.0), 1e-9);
    EXPECT_DOUBLE_EQ(k2(150.0), 0.8);
    for (double beta : {1.5, 2.5, 4.0}) {
        EXPECT_NEAR(k3(7.5 - eps, beta), k3(7.5, beta), 1e-9);
        EXPECT_NEAR(k3(150.0 - eps, beta), k3(150.0, beta), 1e-9);
        EXPECT_LT(k3(150.0, beta), k3(40.0, beta));
    }
    // Roughness: none below Rz 1 um, and the torsion factor's share of it.
    EXPECT_DOUBLE_EQ(kfSigma(0.8, 900.0), 1.0);
    EXPECT_NEAR(kfSigma(10.0, 900.0), 1.0 - 0.22 * (std::log10(45.0) - 1.0), 1e-12);
    EXPECT_NEAR(kfTau(10.0, 900.0), 0.575 * kfSigma(10.0, 900.0) + 0.425, 1e-12);
}

// A static mean torsion beside rotating bending: load case 1 keeps the mean stress, so the
// permissible amplitude is the fatigue limit less psi times the mean; load case 2 scales both and
// permits less. Without a mean stress both cases give the component fatigue limit.
TEST(Din743Factors, LoadCaseOneAgainstTwo) {
    const Material material{MaterialClass::QuenchedTempered, 1000.0, 800.0};
    Notch notch;
    notch.kind = NotchKind::Shoulder;
    notch.d = 40.0;
    notch.D = 50.0;
    notch.r = 2.0;
    notch.rz = 6.3;
    notch.dEff = 50.0;
    Stresses s;
    s.bendingAmplitude = s.bendingMax = 120.0;
    s.torsionMean = s.torsionMax = 80.0;
    const Result one = assess(notch, material, s, LoadCase::Constant);
    const Result two = assess(notch, material, s, LoadCase::Proportional);
    ASSERT_TRUE(one.checked && two.checked);
    EXPECT_NEAR(one.sigmaMv, std::sqrt(3.0) * 80.0, 1e-9);
    EXPECT_NEAR(*one.bending.ADK, one.bending.WK - one.bending.psi * one.sigmaMv, 1e-9);
    EXPECT_NEAR(*two.bending.ADK, two.bending.WK / (1.0 + two.bending.psi * two.sigmaMv / 120.0), 1e-9);
    EXPECT_LT(*two.bending.ADK, *one.bending.ADK);
    EXPECT_LT(two.SD, one.SD);
    EXPECT_DOUBLE_EQ(one.SF, two.SF);

    s.torsionMean = s.torsionMax = 0.0;
    const Result pure1 = assess(notch, material, s, LoadCase::Constant);
    const Result pure2 = assess(notch, material, s, LoadCase::Proportional);
    EXPECT_DOUBLE_EQ(*pure1.bending.ADK, pure1.bending.WK);
    EXPECT_DOUBLE_EQ(*pure2.bending.ADK, pure2.bending.WK);
    EXPECT_NEAR(pure1.SD, pure1.bending.WK / 120.0, 1e-12);
}

// Each notch kind gives its factors; the ones outside the standard's ranges say why.
TEST(Din743Factors, NotchKindsAndRefusals) {
    const Material material{MaterialClass::QuenchedTempered, 1000.0, 800.0};
    auto notchOf = [](NotchKind kind) {
        Notch n;
        n.kind = kind;
        n.d = 40.0;
        n.D = 44.0;
        n.r = 0.2;
        n.t = 1.75;
        n.m = 1.85;
        n.rz = 6.3;
        n.dEff = 50.0;
        return n;
    };
    Stresses s;
    s.bendingAmplitude = s.bendingMax = 50.0;
    for (NotchKind kind : {NotchKind::RetainingRingGroove, NotchKind::PressFit, NotchKind::FeatherKey,
                           NotchKind::SharpGroove, NotchKind::Plain}) {
        SCOPED_TRACE(notchKindName(kind));
        const Result r = assess(notchOf(kind), material, s, LoadCase::Constant);
        ASSERT_TRUE(r.checked) << r.notCheckedReason;
        EXPECT_GE(r.bending.beta, 1.0);
        EXPECT_GT(r.SD, 1.0);
        if (r.bending.betaReference) {
            // beta(d) = beta(d_BK) * K3(d_BK) / K3(d): at d = d_BK (40 mm for keys and fits) the
            // reference value, above it more (K2 takes the size benefit).
            EXPECT_EQ(r.bending.beta == *r.bending.betaReference, r.dBK == 40.0);
            EXPECT_GE(r.bending.beta, *r.bending.betaReference);
        }
    }
    // A plain shaft has no notch factor: K_sigma is roughness and size alone.
    const Result plain = assess(notchOf(NotchKind::Plain), material, s, LoadCase::Constant);
    EXPECT_NEAR(plain.bending.K, 1.0 / k2(40.0) + 1.0 / plain.bending.KF - 1.0, 1e-12);

    Notch sharp = notchOf(NotchKind::Shoulder);
    sharp.D = 50.0;
    sharp.r = 0.1; // r/t = 0.02
    EXPECT_FALSE(assess(sharp, material, s, LoadCase::Constant).checked);
    Notch huge = notchOf(NotchKind::Plain);
    huge.dEff = 600.0;
    const Result refused = assess(huge, material, s, LoadCase::Constant);
    EXPECT_FALSE(refused.checked);
    EXPECT_NE(refused.notCheckedReason.find("500"), std::string::npos);
    Notch deep = notchOf(NotchKind::SharpGroove);
    deep.t = 10.0; // t/d = 0.25
    EXPECT_FALSE(assess(deep, material, s, LoadCase::Constant).checked);
}

} // namespace
