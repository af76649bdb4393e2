// ISO 281 rating life: a maker's worked example, the deep-groove table, a1 and a_ISO.
#include "checks/BearingLife.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace zelm;
using namespace zelm::iso281;

// FAG (Schaeffler) catalogue example: deep-groove ball bearing 6208, C = 22.4 kN, at 650 rpm
// under a radial load of 3.2 kN. Printed: L10 = 343 million revolutions, L10h = 8795 h.
TEST(BearingLife, MakersWorkedExample) {
    Bearing bearing;
    bearing.C = 22400.0;
    Operation op;
    op.Fr = 3200.0;
    op.speed = 650.0;
    op.requiredHours = 8000.0;
    const Life life = ratingLife(bearing, op);
    ASSERT_TRUE(life.checked) << life.notCheckedReason;
    EXPECT_DOUBLE_EQ(life.P, 3200.0);
    EXPECT_NEAR(life.L10, 343.0, 1e-9);
    EXPECT_NEAR(*life.L10h, 8795.0, 0.5);
    EXPECT_EQ(life.verdict, Verdict::Ok);
    op.requiredHours = 9000.0;
    EXPECT_EQ(ratingLife(bearing, op).verdict, Verdict::Exceeded);
}

// Deep-groove ball bearing under combined load: e and Y interpolated between the table's rows,
// X = 0.56 once Fa/Fr exceeds e, and pure radial below it.
TEST(BearingLife, DeepGrooveTable) {
    const DeepGrooveFactors mid = deepGrooveFactors((1.03 + 1.38) / 2.0);
    EXPECT_NEAR(mid.e, 0.29, 1e-12);
    EXPECT_NEAR(mid.Y, 1.50, 1e-12);
    EXPECT_DOUBLE_EQ(deepGrooveFactors(0.05).Y, 2.30);
    EXPECT_DOUBLE_EQ(deepGrooveFactors(9.0).e, 0.44);

    Bearing bearing;
    bearing.C = 55300.0;
    bearing.C0 = 31500.0;
    bearing.f0 = 13.0;
    Operation op;
    op.Fr = 5000.0;
    op.Fa = 2500.0; // f0*Fa/C0 = 1.0317, e = 0.28, Fa/Fr = 0.5 > e
    op.speed = 1500.0;
    const Life life = ratingLife(bearing, op);
    ASSERT_TRUE(life.checked);
    EXPECT_NEAR(*life.f0FaC0, 13.0 * 2500.0 / 31500.0, 1e-12);
    EXPECT_DOUBLE_EQ(life.X, 0.56);
    const double Y = 1.55 + (*life.f0FaC0 - 1.03) / (1.38 - 1.03) * (1.45 - 1.55);
    EXPECT_NEAR(life.Y, Y, 1e-12);
    EXPECT_NEAR(life.P, 0.56 * 5000.0 + Y * 2500.0, 1e-9);

    op.Fa = 500.0; // Fa/Fr = 0.1 below e
    EXPECT_DOUBLE_EQ(ratingLife(bearing, op).P, 5000.0);
    bearing.C0 = 0.0;
    EXPECT_FALSE(ratingLife(bearing, op).checked); // an axial load needs C0 and f0
}

// Roller bearings take the exponent 10/3; the maker's e, X, Y serve the other types.
TEST(BearingLife, RollerExponentAndMakersFactors) {
    Bearing tapered;
    tapered.type = BearingType::TaperedRoller;
    tapered.C = 100000.0;
    tapered.e = 0.37;
    tapered.X = 0.4;
    tapered.Y = 1.6;
    Operation op;
    op.Fr = 10000.0;
    op.Fa = 5000.0;
    const Life life = ratingLife(tapered, op);
    ASSERT_TRUE(life.checked);
    EXPECT_DOUBLE_EQ(life.p, 10.0 / 3.0);
    EXPECT_NEAR(life.P, 0.4 * 10000.0 + 1.6 * 5000.0, 1e-9);
    EXPECT_NEAR(life.L10, std::pow(100000.0 / 12000.0, 10.0 / 3.0), 1e-9);
    tapered.e = 0.0;
    EXPECT_FALSE(ratingLife(tapered, op).checked);
    Bearing plain;
    plain.type = BearingType::Plain;
    EXPECT_FALSE(ratingLife(plain, op).checked);
}

// a1 by the standard's table; a_ISO worked by hand for a ball bearing at kappa = 1 and
// e_C*Cu/P = 0.1 (2.430), capped at 50, and kappa above 4 taken as 4.
TEST(BearingLife, ReliabilityAndLifeModification) {
    EXPECT_DOUBLE_EQ(*reliabilityFactor(90.0), 1.0);
    EXPECT_DOUBLE_EQ(*reliabilityFactor(99.0), 0.25);
    EXPECT_FALSE(reliabilityFactor(93.0).has_value());
    EXPECT_NEAR(lifeModificationFactor(true, 1.0, 0.1), 2.430, 0.001);
    EXPECT_DOUBLE_EQ(lifeModificationFactor(true, 4.0, 5.0), 50.0);
    EXPECT_DOUBLE_EQ(lifeModificationFactor(false, 8.0, 0.2), lifeModificationFactor(false, 4.0, 0.2));
    EXPECT_LT(lifeModificationFactor(true, 0.2, 0.1), lifeModificationFactor(true, 1.0, 0.1));
    // nu1 below and above 1000 rpm.
    EXPECT_NEAR(referenceViscosity(500.0, 100.0), 45000.0 * std::pow(500.0, -0.83) / 10.0, 1e-9);
    EXPECT_NEAR(referenceViscosity(4000.0, 64.0), 4500.0 / 63.245553 / 8.0, 1e-6);

    Bearing bearing;
    bearing.C = 22400.0;
    bearing.Cu = 800.0;
    bearing.dm = 60.0;
    Operation op;
    op.Fr = 3200.0;
    op.speed = 650.0;
    op.reliability = 99.0;
    op.lubrication = Lubrication{20.0, 0.5};
    const Life life = ratingLife(bearing, op);
    ASSERT_TRUE(life.checked);
    ASSERT_TRUE(life.aISO.has_value());
    EXPECT_NEAR(*life.kappa, 20.0 / referenceViscosity(650.0, 60.0), 1e-12);
    EXPECT_NEAR(life.Lnm, 0.25 * *life.aISO * 343.0, 1e-9);
}

} // namespace
