// The plain text form of numbers in stored texts: locale-independent (never strtod or printf,
// which follow the C library's locale).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zelm {

// Up to 15 significant digits, trailing zeros dropped, exponent form for very small or large
// magnitudes ("5E-05", "1E+15"), with the given decimal separator.
std::string formatPlainDouble(double value, std::string_view decimalSeparator = ".");

// The value in plain digits with at most `decimals` decimals (the nearest such number), trailing
// zeros and a bare decimal point dropped, -0 as "0", and decimalSeparator in place of the point:
// 2.50 with 2 decimals is "2.5", 1e70 its 71 digits. A ZelmError for a value that is not finite.
std::string trimmedDecimalText(double value, int decimals, std::string_view decimalSeparator = ".");

// The value to `significant` significant digits, shortest form (exponent where shorter), the
// point as decimal separator, "0" for zero: 1234.5678 to 6 digits is "1234.57", 1e-7 is "1e-07".
std::string significantText(double value, int significant = 6);

// Reads a whole text as a finite double: optional sign, digits with "." or "," as the decimal
// separator, optional exponent. Nothing else (no spaces, no grouping). Empty when it is not one.
std::optional<double> parsePlainDouble(std::string_view text);

// Reads a whole text as a decimal integer with an optional sign. Empty when it is not one or
// does not fit a long long.
std::optional<long long> parsePlainInteger(std::string_view text);

} // namespace zelm
