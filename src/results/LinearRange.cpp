// The linear beam theory's range of slopes.
#include "results/LinearRange.h"

#include "support/MessageText.h"
#include "support/PlainNumber.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zelm {

double largestSlope(const ResultTables& tables) {
    double largest = 0.0;
    for (const std::vector<double>* table : {&tables.slopeXY, &tables.slopeXZ, &tables.slopeSum}) {
        for (const double slope : *table) {
            if (std::isnan(slope)) {
                return slope;
            }
            largest = std::max(largest, std::fabs(slope));
        }
    }
    return largest;
}

bool beyondLinearTheory(const ResultTables& tables) {
    return !(largestSlope(tables) <= kLinearTheorySlopeLimit);
}

std::string linearTheoryWarning(const ResultTables& tables, std::string warning,
                                std::string_view decimalSeparator) {
    if (!beyondLinearTheory(tables)) {
        return {};
    }
    const double degrees = largestSlope(tables) * 180.0 / 3.14159265358979323846;
    // A slope that is not finite is past every limit.
    return filledText(std::move(warning),
                      {std::isfinite(degrees) ? trimmedDecimalText(degrees, 1, decimalSeparator) : "∞"});
}

} // namespace zelm
