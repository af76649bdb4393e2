#include "support/PlainNumber.h"

#include <gtest/gtest.h>

using namespace zelm;

TEST(PlainNumber, FormatsFifteenSignificantDigits) {
    const struct {
        double value;
        const char* point;
    } cases[] = {
        {0.0, "0"},         {0.05, "0.05"},       {5e-05, "5E-05"},
        {1e15, "1E+15"},    {123456.0, "123456"}, {-0.3, "-0.3"},
        {0.1 + 0.2, "0.3"}, {210000.0, "210000"}, {1.0 / 3.0, "0.333333333333333"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatPlainDouble(c.value), c.point);
    }
    EXPECT_EQ(formatPlainDouble(0.025, ","), "0,025");
}

TEST(PlainNumber, ParsesEitherSeparatorAndRejectsTheRest) {
    EXPECT_EQ(parsePlainDouble("0.025"), 0.025);
    EXPECT_EQ(parsePlainDouble("0,025"), 0.025);
    EXPECT_EQ(parsePlainDouble("-5E-05"), -5e-05);
    EXPECT_EQ(parsePlainDouble("+2"), 2.0);
    for (const char* bad : {"", "1.2.3", "1,2.3", " 1", "1 ", "abc", "1e999", "--1", "+-1", "1,000,000"}) {
        EXPECT_FALSE(parsePlainDouble(bad).has_value()) << bad;
    }
    EXPECT_EQ(parsePlainInteger("-12"), -12);
    EXPECT_FALSE(parsePlainInteger("1.0").has_value());
    EXPECT_FALSE(parsePlainInteger("").has_value());
}
