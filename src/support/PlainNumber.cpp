// Plain number text without the C library's locale.
#include "support/PlainNumber.h"

#include "support/ZelmError.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace zelm {

std::string formatPlainDouble(double value, std::string_view decimalSeparator) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    std::string text(buffer, result.ptr);
    std::string out;
    out.reserve(text.size() + 2);
    for (char c : text) {
        if (c == '.') {
            out += decimalSeparator;
        } else if (c == 'e') {
            out += 'E';
        } else {
            out += c;
        }
    }
    return out;
}

std::optional<double> parsePlainDouble(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    std::string normalized(text);
    bool separatorSeen = false;
    for (char& c : normalized) {
        if (c == ',' || c == '.') {
            if (separatorSeen) {
                return std::nullopt;
            }
            separatorSeen = true;
            c = '.';
        }
    }
    const char* first = normalized.data();
    const char* last = first + normalized.size();
    if (*first == '+') {
        ++first;
        if (first == last || *first == '-') {
            return std::nullopt;
        }
    }
    double value = 0.0;
    const auto result = std::from_chars(first, last, value, std::chars_format::general);
    if (result.ec != std::errc() || result.ptr != last || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<long long> parsePlainInteger(std::string_view text) {
    const char* first = text.data();
    const char* last = first + text.size();
    if (first != last && *first == '+') {
        ++first;
        if (first == last || *first == '-') {
            return std::nullopt;
        }
    }
    long long value = 0;
    const auto result = std::from_chars(first, last, value);
    if (first == last || result.ec != std::errc() || result.ptr != last) {
        return std::nullopt;
    }
    return value;
}

std::string significantText(double value, int significant) {
    if (value == 0.0) {
        return "0";
    }
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, significant);
    return std::string(buffer, result.ptr);
}

std::string trimmedDecimalText(double value, int decimals, std::string_view decimalSeparator) {
    if (!std::isfinite(value) || decimals < 0 || decimals > 30) {
        throw ZelmError(ErrorKind::InvalidValue, "no plain decimal text for this value");
    }
    // Room for the largest double's 309 integer digits, a sign, the point and the decimals.
    std::string text(312 + static_cast<size_t>(decimals), '\0');
    const auto result =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, decimals);
    if (result.ec != std::errc()) {
        throw ZelmError(ErrorKind::Overflow, "plain decimal text too long");
    }
    text.resize(static_cast<size_t>(result.ptr - text.data()));
    const auto point = text.find('.');
    if (point != std::string::npos) {
        while (text.back() == '0') {
            text.pop_back();
        }
        if (text.back() == '.') {
            text.pop_back();
        } else {
            text.replace(point, 1, decimalSeparator);
        }
    }
    if (text == "-0") {
        text = "0";
    }
    return text;
}

} // namespace zelm
