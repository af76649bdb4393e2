// Numbers of the checks for people: see CheckText.h.
#include "checks/CheckText.h"

#include <charconv>

namespace zelm {

std::string significantText(double value, int significant) {
    if (value == 0.0) {
        return "0";
    }
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, significant);
    return std::string(buffer, result.ptr);
}

std::string percentText(const std::optional<double>& percent) {
    return percent ? significantText(*percent, 3) + " %" : "-";
}

} // namespace zelm
