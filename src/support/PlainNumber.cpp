// Plain number text without the C library's locale.
#include "support/PlainNumber.h"

#include <charconv>
#include <cmath>
#include <string>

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

} // namespace zelm
