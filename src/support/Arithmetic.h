// The arithmetic of the original platform, reproduced in one place: 16-bit counts, -1/0 flags,
// rounding halves to even, and divisions that fail instead of producing infinities or NaN.
#pragma once

#include <cmath>
#include <cstdint>

namespace zelm {

// Pi as the product has always used it (not M_PI).
inline constexpr double kPi = 3.14159265358979;

// The acceleration of gravity the calculation takes for a shaft's own weight, m/s².
inline constexpr double kGravity = 9.81;

// The second moment of area of a full circle of diameter d about a diameter: πd⁴/64, with d⁴
// as the calculation has always raised it.
inline double circleSecondMoment(double d) {
    return kPi * std::pow(d, 4.0) / 64.0;
}

// Lengths: the model stores metres; the calculation, the tables, the drawings and the part work
// in millimetres.
constexpr double toMillimetres(double metres) {
    return metres * 1000.0;
}
constexpr double toMetres(double millimetres) {
    return millimetres / 1000.0;
}

// Flags stored in records: true is -1, false is 0.
using Flag = int16_t;
inline constexpr Flag kTrue = -1;
inline constexpr Flag kFalse = 0;
inline constexpr Flag toFlag(bool value) {
    return value ? kTrue : kFalse;
}

// Rounds to a whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
// Throws ZelmError(Overflow) for a non-finite value.
double roundHalfEven(double value);

// Converts to a 16-bit integer as the platform did: rounds halves to even, and a value outside
// -32768..32767 (or not finite) is an Overflow error.
int16_t toInt16(double value);
int16_t toInt16(long long value);

// Converts to a 32-bit integer the same way.
int32_t toInt32(double value);

// The failures of the checked arithmetic, out of line so that the checks below stay small.
[[noreturn]] void throwDivisionByZero();
[[noreturn]] void throwOverflow();

// Returns value when it is finite, otherwise an Overflow error. Inline: it guards the
// per-millimetre loops.
inline double checkedResult(double value) {
    if (!std::isfinite(value)) {
        throwOverflow();
    }
    return value;
}

// numerator / denominator; a zero denominator (including 0/0) is a DivisionByZero error, an
// infinite quotient an Overflow error.
inline double checkedDivide(double numerator, double denominator) {
    if (denominator == 0.0) {
        throwDivisionByZero();
    }
    return checkedResult(numerator / denominator);
}

// Section lengths are kept in metres, and their sum in millimetres can land a hair off the whole
// millimetre the user typed (0.05 + 0.12 m gives 169.99999999999997 mm). A position within this
// margin of a length (relative to it, at least 1e-9 mm) is taken as lying on it.
inline double lengthMargin(double length) {
    return 1e-9 * std::fmax(1.0, std::fabs(length));
}

// A total length in mm as the drawings, graphs and tables use it: the whole millimetre it lies
// within lengthMargin of, otherwise the length itself.
double settledLength(double length);

} // namespace zelm
