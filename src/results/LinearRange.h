// Whether a calculation stays within the linear beam theory it rests on: the elastic line's
// curvature is taken as its second derivative, which holds only while the slopes are small.
#pragma once

#include "results/ResultTables.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zelm {

// The largest slope (rad) the theory is trusted with: at 0.1 rad (5.7°) the curvature taken is
// 1.5 % above the exact 1/(1 + θ²)^1.5 share; beyond it the error grows fast (8 % at 0.23 rad).
inline constexpr double kLinearTheorySlopeLimit = 0.1;

// The largest size of a slope (rad) in the slope tables; 0 without tables, NaN when one is NaN.
double largestSlope(const ResultTables& tables);

// True when the largest slope of the tables exceeds kLinearTheorySlopeLimit (or is not finite):
// slopes and deflections are then far from what the shaft would do.
bool beyondLinearTheory(const ResultTables& tables);

// The warning text (text kLinearTheoryWarningTextId) after tables beyond the theory: "%1" in
// warning replaced by the largest slope in degrees, one decimal, with decimalSeparator; empty
// text for tables within it.
inline constexpr int16_t kLinearTheoryWarningTextId = 161;
std::string linearTheoryWarning(const ResultTables& tables, std::string warning,
                                std::string_view decimalSeparator);

} // namespace zelm
