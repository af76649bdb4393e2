// Echoed text and numbers in messages: never raw control characters, never endless.
#include "support/MessageText.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

using namespace zelm;

TEST(MessageText, EchoedTextIsQuotedEscapedAndCut) {
    struct Case {
        std::string text;
        std::string shown;
    };
    const Case cases[] = {
        {"12mm", "\"12mm\""},
        {"", "\"\""},
        {std::string("a\0b", 3), "\"a\\x00b\""},
        {"\x1b[31mred\t\r\n\x7f", "\"\\x1B[31mred\\t\\r\\n\\x7F\""},
        {"say \"x\" \\", "\"say \\\"x\\\" \\\\\""},
        {"Ø22", "\"Ø22\""},
        {std::string(41, 'x'), "\"" + std::string(40, 'x') + "...\" (41 characters)"},
        // A cut never splits a UTF-8 character; the count is in characters.
        {std::string(39, 'x') + "ØØ", "\"" + std::string(39, 'x') + "...\" (41 characters)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(quotedForMessage(c.text), c.shown);
    }
    EXPECT_LT(quotedForMessage(std::string(100000, '7')).size(), 80u);
}

TEST(MessageText, NumbersAreReadable) {
    struct Case {
        double value;
        const char* shown;
    };
    const Case cases[] = {
        {0.0, "0"},
        {-0.02, "-0.02"},
        {125.5, "125.5"},
        {1e306, "1e+306"},
        {-1e308, "-1e+308"},
        {2e-308, "2e-308"},
        {5e-05, "5e-05"},
        {123456789.25, "123456789.25"},
        {1e12, "1e+12"},
        {-1234567890123.0, "-1.23456789e+12"},
        {std::numeric_limits<double>::infinity(), "infinite"},
        {-std::numeric_limits<double>::infinity(), "-infinite"},
        {std::numeric_limits<double>::quiet_NaN(), "not a number"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(numberForMessage(c.value), c.shown) << c.shown;
    }
}
