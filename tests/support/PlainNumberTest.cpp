#include "support/PlainNumber.h"
#include "support/ZelmError.h"

#include <gtest/gtest.h>

#include <limits>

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

TEST(PlainNumber, TrimmedDecimalTextWritesEveryFiniteValueInPlainDigits) {
    const struct {
        double value;
        int decimals;
        const char* separator;
        const char* text;
    } cases[] = {
        {2.5, 2, ".", "2.5"},
        {-9.66, 6, ",", "-9,66"},
        {12.0, 6, ",", "12"},
        {-0.001, 2, ".", "0"}, // no "-0"
        {100.0, 0, ".", "100"},
        // Far beyond a small buffer: all the digits, not a cut or garbled text.
        {1e70, 6, ".", "10000000000000000725314363815292351261583744096465219555182101554790400"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(trimmedDecimalText(c.value, c.decimals, c.separator), c.text) << c.value;
    }
    EXPECT_EQ(trimmedDecimalText(-1.7976931348623157e308, 6).size(), 310u);
    EXPECT_THROW(trimmedDecimalText(std::numeric_limits<double>::infinity(), 2), ZelmError);
}

TEST(PlainNumber, SignificantTextRoundsToTheDigitsAskedFor) {
    const struct {
        double value;
        int significant;
        const char* text;
    } cases[] = {
        {1234.5678, 6, "1234.57"}, {-0.0, 6, "0"},     {1e-7, 6, "1e-07"},
        {210000, 15, "210000"},    {0.125, 2, "0.12"}, {123456789, 3, "1.23e+08"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(significantText(c.value, c.significant), c.text) << c.value;
    }
}
