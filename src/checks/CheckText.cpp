// Numbers of the checks for people: see CheckText.h.
#include "checks/CheckText.h"

namespace zelm {

std::string percentText(const std::optional<double>& percent) {
    return percent ? significantText(*percent, 3) + " %" : "-";
}

} // namespace zelm
