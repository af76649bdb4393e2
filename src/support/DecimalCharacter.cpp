// Locale number text.
#include "support/DecimalCharacter.h"

#include "support/ZelmError.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

namespace zelm {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::string upperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The digits of |value| rounded to `decimals` decimals, halves away from zero, as plain text
// "123.46" (no sign). The value is first taken as its 15 significant decimal digits, so a value
// typed as 0.125 rounds to 0.13 although its binary form lies a little below.
std::string roundedDigits(double magnitude, int decimals) {
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, 14);
    const std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
    // d.dddddddddddddde±xx
    const auto e = text.find('e');
    std::string digits;
    for (char c : text.substr(0, e)) {
        if (isDigit(c)) {
            digits += c;
        }
    }
    int exponent = 0;
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), exponent);
    // digits[0] has the place value 10^exponent. Keep the digits down to 10^-decimals.
    const int keep = exponent + 1 + decimals; // digits kept from the front
    std::string kept;                         // stays empty when no digit is kept (keep < 0)
    bool roundUp = false;
    if (keep >= static_cast<int>(digits.size())) {
        kept = digits + std::string(static_cast<size_t>(keep) - digits.size(), '0');
    } else if (keep >= 0) {
        kept = digits.substr(0, static_cast<size_t>(keep));
        roundUp = digits[static_cast<size_t>(keep)] >= '5';
    }
    // kept holds the value * 10^decimals as an integer (an empty text is 0).
    if (kept.empty()) {
        kept.push_back('0');
    }
    if (roundUp) {
        int position = static_cast<int>(kept.size()) - 1;
        while (position >= 0 && kept[static_cast<size_t>(position)] == '9') {
            kept[static_cast<size_t>(position)] = '0';
            --position;
        }
        if (position < 0) {
            kept.insert(kept.begin(), '1');
        } else {
            ++kept[static_cast<size_t>(position)];
        }
    }
    if (static_cast<int>(kept.size()) <= decimals) {
        kept.insert(0, static_cast<size_t>(decimals) + 1 - kept.size(), '0');
    }
    const size_t integerDigits = kept.size() - static_cast<size_t>(decimals);
    std::string out = kept.substr(0, integerDigits);
    const auto first = out.find_first_not_of('0');
    out = first == std::string::npos ? "0" : out.substr(first);
    if (decimals > 0) {
        out += '.';
        out += kept.substr(integerDigits);
    }
    return out;
}

int decimalsForValue(double value) {
    if (value < 1.0) {
        return 4;
    }
    if (value < 10.0) {
        return 3;
    }
    if (value < 100.0) {
        return 1;
    }
    if (value < 1000.0) {
        return 2;
    }
    return 1;
}

// Decimals of a pattern "0" or "0." followed by zeros; -1 for any other pattern.
int decimalsOfPattern(std::string_view pattern) {
    if (pattern == "0") {
        return 0;
    }
    if (pattern.size() < 2 || pattern[0] != '0' || pattern[1] != '.') {
        return -1;
    }
    for (char c : pattern.substr(2)) {
        if (c != '0') {
            return -1;
        }
    }
    return static_cast<int>(pattern.size()) - 2;
}

} // namespace

std::string formatFixedDecimals(double value, int decimals, std::string_view decimalSeparator) {
    if (!std::isfinite(value)) {
        throw ZelmError(ErrorKind::Overflow, "value is not finite");
    }
    if (decimals < 0 || decimals > 30) {
        throw ZelmError(ErrorKind::InvalidValue, "number of decimals outside 0 to 30");
    }
    std::string digits = roundedDigits(std::fabs(value), decimals);
    const bool zero = digits.find_first_not_of("0.") == std::string::npos;
    std::string out = value < 0.0 && !zero ? "-" : "";
    for (char c : digits) {
        if (c == '.') {
            out += decimalSeparator;
        } else {
            out += c;
        }
    }
    return out;
}

std::string getLocaleText(LocaleItem item, const LocaleSource& locale) {
    return item == LocaleItem::DecimalSeparator ? locale.decimalSeparator() : locale.negativeSign();
}

std::string toLocaleDecimal(std::string_view text, const LocaleSource& locale) {
    const auto point = text.find('.');
    if (point == std::string_view::npos || text.find('.', point + 1) != std::string_view::npos) {
        return std::string(text);
    }
    std::string out(text.substr(0, point));
    out += locale.decimalSeparator();
    out += text.substr(point + 1);
    return out;
}

double parseSignedNumber(std::string_view text, const LocaleSource& locale) {
    text = trimBlanks(text);
    const std::string negative = locale.negativeSign();
    const std::string separator = locale.decimalSeparator();
    std::string plain;
    if (!negative.empty() && text.substr(0, negative.size()) == negative) {
        plain = "-";
        text.remove_prefix(negative.size());
    } else if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        if (text.front() == '-') {
            plain = "-";
        }
        text.remove_prefix(1);
    }
    // Mantissa: digits with one separator; then an optional exponent E[sign]digits.
    bool separatorSeen = false;
    bool digitSeen = false;
    size_t position = 0;
    while (position < text.size()) {
        if (isDigit(text[position])) {
            plain += text[position];
            digitSeen = true;
            ++position;
        } else if (!separator.empty() && !separatorSeen &&
                   text.substr(position, separator.size()) == separator) {
            plain += '.';
            separatorSeen = true;
            position += separator.size();
        } else {
            break;
        }
    }
    if (!digitSeen) {
        throw ZelmError(ErrorKind::InvalidValue, "not a number: \"" + std::string(text) + "\"");
    }
    if (position < text.size() && (text[position] == 'E' || text[position] == 'e')) {
        plain += 'e';
        ++position;
        if (position < text.size() && (text[position] == '+' || text[position] == '-')) {
            plain += text[position];
            ++position;
        }
        const size_t exponentStart = position;
        while (position < text.size() && isDigit(text[position])) {
            plain += text[position];
            ++position;
        }
        if (position == exponentStart) {
            throw ZelmError(ErrorKind::InvalidValue, "not a number: \"" + std::string(text) + "\"");
        }
    }
    if (position != text.size()) {
        throw ZelmError(ErrorKind::InvalidValue, "not a number: \"" + std::string(text) + "\"");
    }
    double value = 0.0;
    const auto result = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (result.ec != std::errc() || result.ptr != plain.data() + plain.size() || !std::isfinite(value)) {
        throw ZelmError(ErrorKind::InvalidValue, "number out of range");
    }
    return value;
}

double roundForDisplay(double value, std::string_view pattern, const LocaleSource& locale) {
    try {
        if (!std::isfinite(value)) {
            return 0.0;
        }
        const int decimals = pattern.empty() ? decimalsForValue(value) : decimalsOfPattern(pattern);
        if (decimals < 0 || decimals > 30) {
            return 0.0;
        }
        const std::string formatted = formatFixedDecimals(value, decimals, locale.decimalSeparator());
        const double result = parseSignedNumber(formatted, locale);
        return result == 0.0 ? 0.0 : result; // no negative zero
    } catch (const std::exception&) {
        return 0.0;
    }
}

std::string cleanNumberText(std::string_view fallback, std::string_view typed, std::string_view unit,
                            const LocaleSource& locale) {
    const std::string_view trimmed = trimBlanks(typed);
    std::string_view number = trimmed;
    if (!unit.empty()) {
        const std::string upperTyped = upperAscii(trimmed);
        const auto found = upperTyped.find(upperAscii(unit));
        if (found != std::string::npos) {
            if (!trimBlanks(trimmed.substr(found + unit.size())).empty()) {
                return std::string(fallback);
            }
            number = trimBlanks(trimmed.substr(0, found));
        }
    }
    if (number.empty()) {
        return {};
    }
    const std::string separator = locale.decimalSeparator();
    bool separatorSeen = false;
    size_t position = 0;
    while (position < number.size()) {
        const char c = number[position];
        if (isDigit(c)) {
            ++position;
        } else if ((c == '+' || c == '-') && position == 0) {
            ++position;
        } else if (!separator.empty() && !separatorSeen &&
                   number.substr(position, separator.size()) == separator) {
            separatorSeen = true;
            position += separator.size();
        } else {
            return std::string(fallback);
        }
    }
    std::string out(number);
    if (!separator.empty() && number.substr(0, separator.size()) == separator) {
        out.insert(0, 1, '0');
    }
    return out;
}

} // namespace zelm
