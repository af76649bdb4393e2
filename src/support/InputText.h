// Reading a whole input file (a design, a script) or standard input, with messages that name it.
#pragma once

#include <stdexcept>
#include <string>

namespace zelm {

// An input that cannot be read; the message names the file and what it should have held.
class InputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The whole content of a file, or of standard input for "-". A folder or a file that cannot be
// opened or read throws InputError; what names the input in the message ("design file", "script").
std::string readInputText(const std::string& pathOrDash, const std::string& what);

} // namespace zelm
