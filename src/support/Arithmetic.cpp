// Platform arithmetic: rounding, 16-bit conversion and checked division.
#include "support/Arithmetic.h"

#include "support/ZelmError.h"

#include <cfenv>
#include <cmath>
#include <limits>

namespace zelm {

// For example, 2.5 rounds to 2, 3.5 to 4 and -0.5 to -0. Any rounding mode in force before the
// call is restored afterwards.
double roundHalfEven(double value) {
    checkedResult(value);
    // Under the default rounding mode nearbyint sends halves to the even neighbour.
    const int previous = std::fegetround();
    // The floating-point environment is changed only when the current mode differs, and it is put
    // back just as conditionally.
    if (previous != FE_TONEAREST) {
        std::fesetround(FE_TONEAREST);
    }
    const double rounded = std::nearbyint(value);
    if (previous != FE_TONEAREST) {
        std::fesetround(previous);
    }
    return rounded;
}

// Rounds before the range check, so 32767.4 becomes 32767, while 32767.5 rounds to 32768 and
// throws.
int16_t toInt16(double value) {
    const double rounded = roundHalfEven(value);
    if (rounded < std::numeric_limits<int16_t>::min() || rounded > std::numeric_limits<int16_t>::max()) {
        throw ZelmError(ErrorKind::Overflow, "value does not fit a 16-bit integer");
    }
    return static_cast<int16_t>(rounded);
}

// Checks the range only; an integer needs no rounding.
int16_t toInt16(long long value) {
    if (value < std::numeric_limits<int16_t>::min() || value > std::numeric_limits<int16_t>::max()) {
        throw ZelmError(ErrorKind::Overflow, "value does not fit a 16-bit integer");
    }
    return static_cast<int16_t>(value);
}

int32_t toInt32(double value) {
    const double rounded = roundHalfEven(value);
    if (rounded < std::numeric_limits<int32_t>::min() || rounded > std::numeric_limits<int32_t>::max()) {
        throw ZelmError(ErrorKind::Overflow, "value does not fit a 32-bit integer");
    }
    return static_cast<int32_t>(rounded);
}

// Snaps to the nearest whole number when within the margin lengthMargin gives for that length.
// std::round sends halves away from zero, unlike roundHalfEven, but a half is only snapped if the
// margin reaches 0.5.
double settledLength(double length) {
    const double whole = std::round(length);
    return std::fabs(length - whole) <= lengthMargin(length) ? whole : length;
}

void throwDivisionByZero() {
    throw ZelmError(ErrorKind::DivisionByZero, "division by zero");
}

void throwOverflow() {
    throw ZelmError(ErrorKind::Overflow, "arithmetic overflow");
}

} // namespace zelm
