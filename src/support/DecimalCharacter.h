// Numbers typed by the user and numbers rounded for display, under the user's decimal separator
// and negative sign (modDecimalCharacter). Every operation asks the LocaleSource anew, so a
// change of the user's settings takes effect at the next call.
#pragma once

#include "support/LocaleSource.h"

#include <string>
#include <string_view>

namespace zelm {

enum class LocaleItem { DecimalSeparator, NegativeSign };

// The item's text; empty when the locale cannot tell.
std::string getLocaleText(LocaleItem item, const LocaleSource& locale);

// A number text written with "." with that point replaced by the locale's decimal separator when
// it holds exactly one point; otherwise the text unchanged. "8.25" -> "8,25"; "1.2.3" stays.
std::string toLocaleDecimal(std::string_view text, const LocaleSource& locale);

// The number of a text written under the locale: a leading locale negative sign or "-" or "+",
// digits with the locale's decimal separator at most once, an optional exponent ("1,5E-03");
// blanks at both ends are ignored. Anything else, an empty text or a value beyond the range of a
// double throws ZelmError(InvalidValue).
double parseSignedNumber(std::string_view text, const LocaleSource& locale);

// The value rounded for display: with a pattern "0.000..." (one 0, a point and n 0s, or just "0")
// to n decimals, halves away from zero; with an empty pattern the decimals follow the value:
// below 1 (every negative value too) 4, below 10 3, below 100 1, below 1000 2, otherwise 1.
// 0 on any failure (an unknown pattern, a value that is not finite).
double roundForDisplay(double value, std::string_view pattern, const LocaleSource& locale);

// The number part of a typed text ready for conversion, or the fallback. Blanks at both ends go;
// a unit text (found without regard to case) and the blanks around it are cut off, but anything
// else after the unit gives the fallback; the number part may hold digits, one sign as its first
// character and the locale's decimal separator once; a leading separator gets a 0 in front
// (",5" -> "0,5"). Anything else gives the fallback. An empty number part is returned empty.
std::string cleanNumberText(std::string_view fallback, std::string_view typed, std::string_view unit,
                            const LocaleSource& locale);

// The value with exactly `decimals` decimals (0 to 30), halves away from zero on its 15
// significant digits (so 0.125 gives 0.13), at least one integer digit, no grouping, the given
// decimal separator and a leading "-" for a negative value that does not round to zero. Throws
// ZelmError(Overflow) for a value that is not finite, ZelmError(InvalidValue) for bad decimals.
std::string formatFixedDecimals(double value, int decimals, std::string_view decimalSeparator);

} // namespace zelm
