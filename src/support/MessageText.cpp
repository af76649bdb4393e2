// Echoed text and numbers in messages.
#include "support/MessageText.h"

#include <charconv>
#include <cmath>

namespace zelm {

namespace {

// A byte whose top two bits are 10 continues a UTF-8 character rather than starting one.
bool continuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

void appendEscaped(std::string& out, char c) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
    case '\n':
        out += "\\n";
        return;
    case '\t':
        out += "\\t";
        return;
    case '\r':
        out += "\\r";
        return;
    case '"':
        out += "\\\"";
        return;
    case '\\':
        out += "\\\\";
        return;
    default:
        break;
    }
    // The remaining control bytes and DEL become two upper-case hex digits, for example 0x1B gives
    // \x1B; bytes from 0x80 up pass unchanged, so UTF-8 characters stay whole.
    if (byte < 0x20 || byte == 0x7F) {
        constexpr char kHex[] = "0123456789ABCDEF";
        out += "\\x";
        out += kHex[byte >> 4];
        out += kHex[byte & 0x0F];
        return;
    }
    out += c;
}

} // namespace

std::string quotedForMessage(std::string_view text, std::size_t limit) {
    std::size_t shown = text.size();
    if (shown > limit) {
        shown = limit;
        // Here shown equals limit and is below text.size(), so text[shown] is the first byte left
        // out; stepping back over continuation bytes ends the cut before a character's lead byte,
        // so a three-byte character starting at byte 39 with limit 40 gives shown 39.
        while (shown > 0 && continuationByte(text[shown])) {
            --shown;
        }
    }
    std::string out = "\"";
    for (char c : text.substr(0, shown)) {
        appendEscaped(out, c);
    }
    out += '"';
    if (shown < text.size()) {
        std::size_t characters = 0;
        for (char c : text) {
            characters += continuationByte(c) ? 0 : 1;
        }
        // The dots go inside the closing quote, and the count covers the whole text, not the part
        // shown.
        out.insert(out.size() - 1, "...");
        out += " (" + std::to_string(characters) + " characters)";
    }
    return out;
}

std::string numberForMessage(double value) {
    if (std::isnan(value)) {
        return "not a number";
    }
    if (std::isinf(value)) {
        return value > 0 ? "infinite" : "-infinite";
    }
    if (value == 0.0) {
        return "0";
    }
    const double magnitude = std::fabs(value);
    const auto format =
        magnitude >= 1e9 || magnitude < 1e-5 ? std::chars_format::scientific : std::chars_format::general;
    char buffer[64];
    // In exponent form the precision counts digits after the point (9); in general form it counts
    // significant digits (15).
    const int digits = format == std::chars_format::scientific ? 9 : 15;
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format, digits);
    std::string text(buffer, result.ptr);
    if (format == std::chars_format::scientific) {
        // Trailing zeros of the mantissa say nothing: 1.000000000e+306 is 1e+306.
        const std::size_t e = text.find('e');
        std::size_t end = e;
        while (end > 0 && text[end - 1] == '0') {
            --end;
        }
        if (end > 0 && text[end - 1] == '.') {
            --end;
        }
        text.erase(end, e - end);
    }
    return text;
}

std::string filledText(std::string pattern, std::initializer_list<std::string> values) {
    int n = 0;
    for (const std::string& value : values) {
        const std::string mark = "%" + std::to_string(++n);
        for (std::size_t at = pattern.find(mark); at != std::string::npos;
             at = pattern.find(mark, at + value.size())) {
            pattern.replace(at, mark.size(), value);
        }
    }
    return pattern;
}

} // namespace zelm
