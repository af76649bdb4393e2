// Reading a whole input file (a design, a script) or standard input, with messages that name it.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace zelm {

// An input that cannot be read; the message names the file and what it should have held.
class InputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The whole content of a file, or of standard input for "-". A folder or a file that cannot be
// opened or read throws InputError; what names the input in the message ("design file", "script").
std::string readInputText(const std::string& pathOrDash, const std::string& what);

// White space as the C locale's isspace takes it: the blanks between the words of a script line
// and around a stored design.
inline constexpr const char* kBlanks = " \t\r\n\v\f";

// The text without the blanks around it.
std::string trimmedBlanks(std::string_view text);

} // namespace zelm
