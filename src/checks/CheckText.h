// Numbers and labels of the checks as people read them, shared by the command line and the report.
#pragma once

#include "checks/ShaftChecks.h"
#include "support/PlainNumber.h"

#include <string>

namespace zelm {

// "1.23 %", or "-" when there is no percentage.
std::string percentText(const std::optional<double>& percent);

// The statement the strength check always makes about what it leaves out.
inline constexpr const char* kNoNotchFactors =
    "no notch factors applied: grooves, keyways and shoulders raise the local stress beyond these values";

// How the reduced stress is combined, in one sentence.
inline constexpr const char* kReducedStressRule =
    "distortion energy on a solid round section: the larger of sqrt((|sb|+|sa|)^2 + 3*tt^2) at the "
    "bending fibre and sqrt(sa^2 + 3*(|tt| + 4/3*|ts|)^2) on the neutral axis";

// What the critical speed includes.
inline constexpr const char* kCriticalSpeedScope =
    "shaft mass only, simply supported at the bearings; gears, pulleys and couplings lower it";

} // namespace zelm
