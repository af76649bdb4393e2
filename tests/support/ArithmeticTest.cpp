/*
 * Checks the numeric helpers. roundHalfEven sends halves to the even neighbour. toInt16 rounds and
 * then throws ZelmError outside the 16-bit range or on NaN. checkedDivide and checkedResult throw
 * on division by zero or a non-finite result. settledLength snaps a length that is a hair off a
 * whole millimetre.
 */
#include "support/Arithmetic.h"
#include "support/ZelmError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace zelm;

TEST(Arithmetic, RoundsHalvesToEven) {
    const struct {
        double in, out;
    } cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-1.5, -2}, {-2.5, -2}, {2.4999, 2}, {2.5001, 3}};
    for (const auto& c : cases) {
        EXPECT_EQ(roundHalfEven(c.in), c.out) << c.in;
    }
}

TEST(Arithmetic, SixteenBitConversionFailsOutsideRange) {
    EXPECT_EQ(toInt16(32767.0), 32767);
    // -32768.4 rounds to -32768, which still fits.
    EXPECT_EQ(toInt16(-32768.4), -32768);
    EXPECT_EQ(toInt16(32766.5), 32766);
    // 32767.5 rounds to the even 32768, which no longer fits.
    EXPECT_THROW(toInt16(32767.5), ZelmError);
    EXPECT_THROW(toInt16(40000LL), ZelmError);
    EXPECT_THROW(toInt16(std::numeric_limits<double>::quiet_NaN()), ZelmError);
}

TEST(Arithmetic, CheckedDivisionRefusesZeroAndOverflow) {
    EXPECT_DOUBLE_EQ(checkedDivide(1.0, 4.0), 0.25);
    EXPECT_THROW(checkedDivide(1.0, 0.0), ZelmError);
    EXPECT_THROW(checkedDivide(0.0, 0.0), ZelmError);
    // 1e300 / 1e-300 is 1e600, which overflows to infinity.
    EXPECT_THROW(checkedDivide(1e300, 1e-300), ZelmError);
    EXPECT_THROW(checkedResult(std::numeric_limits<double>::infinity()), ZelmError);
}

TEST(Arithmetic, LengthsAHairOffAWholeMillimetreSettleOnIt) {
    const struct {
        double in, out;
    } cases[] = {{(0.05 + 0.12) * 1000, 170}, {170.00000001, 170},
                 {169.9999, 169.9999},        {(0.004 + 0.0375) * 1000, 41.49999999999999},
                 {14000.000005, 14000},       {0.3, 0.3}};
    for (const auto& c : cases) {
        EXPECT_EQ(settledLength(c.in), c.out) << c.in;
    }
    // Infinity passes through instead of throwing.
    EXPECT_TRUE(std::isinf(settledLength(HUGE_VAL)));
}
