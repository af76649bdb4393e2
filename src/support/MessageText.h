// Values a person typed or a calculation produced, shown in messages: echoed text is cut to a
// readable length with its control characters escaped, numbers never show as "inf" or 309 digits.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace zelm {

// The longest part of an echoed text shown in a message, in bytes.
inline constexpr std::size_t kEchoLimit = 40;

// A text with "%1", "%2" ... replaced by the values in order.
std::string filledText(std::string pattern, std::initializer_list<std::string> values);

// text in double quotes for a message: control characters, DEL and a NUL as \n, \t, \r or \xHH,
// a quote and a backslash escaped, and a text longer than limit bytes cut (never inside a UTF-8
// character) with "..." and its full length in characters appended.
std::string quotedForMessage(std::string_view text, std::size_t limit = kEchoLimit);

// A number for a message: up to 15 significant digits, exponent form from 1e9 or below 1e-5
// ("1e+306"), and words for what is not finite ("infinite", "-infinite", "not a number").
std::string numberForMessage(double value);

} // namespace zelm
