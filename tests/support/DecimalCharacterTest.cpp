// Locale number text: typed numbers, rounding for display, the locale items.
#include "support/DecimalCharacter.h"
#include "support/ZelmError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace zelm {
namespace {

const LocaleSource& comma = FixedLocaleSource::comma();
const LocaleSource& point = FixedLocaleSource::point();

// typed is passed through cleanNumberText with 7850 as the fallback, so 7850 marks text that was
// refused.
struct CleanCase {
    const char* typed;
    const char* unit;
    const char* expected;
};

// Spaces are trimmed and a leading separator gains a 0, though not after a sign. A lone sign is
// kept. The unit is stripped whatever its case, with or without a space, but only at the end of
// the text. Empty or blank text comes back empty.
TEST(CleanNumberText, CommaLocaleCases) {
    const CleanCase cases[] = {
        {"7900,5", "", "7900,5"},
        {"7.900,5", "", "7850"}, // a grouping point is not accepted
        {"x1,5", "", "7850"},
        {"  12  ", "", "12"},
        {",5", "", "0,5"},
        {"-,5", "", "-,5"}, // no 0 after a sign
        {"-", "", "-"},
        {"+12", "", "+12"},
        {"1-", "", "7850"},
        {"+-1", "", "7850"},
        {"1,2,3", "", "7850"},
        {"1 2", "", "7850"},
        {"1.5", "", "7850"}, // a point is no decimal separator here
        {"", "", ""},
        {"   ", "", ""},
        {"12 nm", "NM", "12"},
        {"12Nm", "NM", "12"},
        {"12 Nm 3", "NM", "7850"},
        {"12 Nm  ", "NM", "12"},
        {"Nm", "NM", ""},
        {"1,5 N·m", "N·m", "1,5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cleanNumberText("7850", c.typed, c.unit, comma), c.expected)
            << "typed \"" << c.typed << "\" unit \"" << c.unit << "\"";
    }
}

// Under the point locale a comma is refused and the first argument, here 1, comes back.
TEST(CleanNumberText, PointLocaleTakesThePoint) {
    EXPECT_EQ(cleanNumberText("1", "7900.5", "", point), "7900.5");
    EXPECT_EQ(cleanNumberText("1", ".5", "", point), "0.5");
    EXPECT_EQ(cleanNumberText("1", "7900,5", "", point), "1");
}

TEST(RoundForDisplay, EmptyPatternFollowsTheValue) {
    const std::pair<double, double> cases[] = {
        {56.789, 56.8},           {123.456, 123.46}, {0.123456, 0.1235}, {1234.56, 1234.6}, {-2.5, -2.5},
        {-1234.5678, -1234.5678}, // every negative value keeps 4 decimals
        {9.99949, 9.999},         {1.0, 1.0},        {0.0, 0.0},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_DOUBLE_EQ(roundForDisplay(value, "", comma), expected) << value;
        EXPECT_DOUBLE_EQ(roundForDisplay(value, "", point), expected) << value;
    }
}

// Halves round away from zero in both directions. A negative result that rounds to zero comes back
// as +0.
TEST(RoundForDisplay, PatternRoundsHalvesAwayFromZero) {
    EXPECT_DOUBLE_EQ(roundForDisplay(0.125, "0.00", comma), 0.13);
    EXPECT_DOUBLE_EQ(roundForDisplay(-0.125, "0.00", comma), -0.13);
    EXPECT_DOUBLE_EQ(roundForDisplay(2.5, "0", point), 3.0);
    EXPECT_DOUBLE_EQ(roundForDisplay(0.0000004, "0.000000", point), 0.0);
    EXPECT_DOUBLE_EQ(roundForDisplay(1.2345675, "0.000000", comma), 1.234568);
    EXPECT_FALSE(std::signbit(roundForDisplay(-0.0000001, "0.000000", point)));
}

// An unsupported pattern, NaN or infinity gives 0, while a large finite value is returned
// unchanged.
TEST(RoundForDisplay, FailuresGiveZero) {
    EXPECT_EQ(roundForDisplay(1.5, "#,##0.0", point), 0.0);
    EXPECT_EQ(roundForDisplay(std::numeric_limits<double>::quiet_NaN(), "", point), 0.0);
    EXPECT_EQ(roundForDisplay(std::numeric_limits<double>::infinity(), "0.0", point), 0.0);
    EXPECT_EQ(roundForDisplay(1e308, "0.0", point), 1e308); // large but finite stays
}

// The point is replaced only when exactly one is present; 1.2.3 is left as it is.
TEST(ToLocaleDecimal, ReplacesExactlyOnePoint) {
    EXPECT_EQ(toLocaleDecimal("8.25", comma), "8,25");
    EXPECT_EQ(toLocaleDecimal("1.2.3", comma), "1.2.3");
    EXPECT_EQ(toLocaleDecimal("8", comma), "8");
    EXPECT_EQ(toLocaleDecimal("8.25", point), "8.25");
}

TEST(ParseSignedNumber, ReadsUnderTheLocale) {
    EXPECT_DOUBLE_EQ(parseSignedNumber("7900,5", comma), 7900.5);
    EXPECT_DOUBLE_EQ(parseSignedNumber("-,5", comma), -0.5);
    // Surrounding spaces and an exponent are accepted.
    EXPECT_DOUBLE_EQ(parseSignedNumber(" 1,5E-03 ", comma), 0.0015);
    EXPECT_DOUBLE_EQ(parseSignedNumber("+3", point), 3.0);
    // The negative sign is read from the locale source, so a multi-byte sign works too.
    const FixedLocaleSource minusSign(",", "\xE2\x88\x92"); // U+2212 as the negative sign
    EXPECT_DOUBLE_EQ(parseSignedNumber("\xE2\x88\x92"
                                       "2,5",
                                       minusSign),
                     -2.5);
    EXPECT_EQ(getLocaleText(LocaleItem::NegativeSign, minusSign), "\xE2\x88\x92");
    EXPECT_EQ(getLocaleText(LocaleItem::DecimalSeparator, comma), ",");
}

TEST(ParseSignedNumber, RefusesWhatIsNotANumber) {
    // Each is refused: empty text, a lone sign or separator, a point under the comma locale, a
    // trailing separator, a unit, a bare exponent, overflow (1e400) and a doubled sign.
    for (const char* text : {"", "-", ",", "1.5", "1,5,", "12 Nm", "1e", "1e400", "--1"}) {
        EXPECT_THROW(parseSignedNumber(text, comma), ZelmError) << text;
    }
    try {
        parseSignedNumber("abc", comma);
        FAIL();
    } catch (const ZelmError& error) {
        // A refused number reports the InvalidValue kind.
        EXPECT_EQ(error.kind(), ErrorKind::InvalidValue);
    }
}

TEST(FormatFixedDecimals, WritesExactDecimals) {
    EXPECT_EQ(formatFixedDecimals(12.0, 3, "."), "12.000");
    EXPECT_EQ(formatFixedDecimals(0.0572958, 4, ","), "0,0573");
    // A result that rounds to zero never carries a minus sign.
    EXPECT_EQ(formatFixedDecimals(-0.0004, 3, "."), "0.000"); // no "-0.000"
    EXPECT_EQ(formatFixedDecimals(-1.005, 2, "."), "-1.01");
    // Rounding carries into a new digit: 999.95 becomes 1000.0.
    EXPECT_EQ(formatFixedDecimals(999.95, 1, "."), "1000.0");
    EXPECT_EQ(formatFixedDecimals(1234567.0, 0, "."), "1234567");
    EXPECT_EQ(formatFixedDecimals(1e-20, 2, "."), "0.00");
    // NaN cannot be written and throws.
    EXPECT_THROW(formatFixedDecimals(std::nan(""), 2, "."), ZelmError);
}

} // namespace
} // namespace zelm
