// The one exception type of the product: every failure that a handler or a step boundary traps.
#pragma once

#include <stdexcept>
#include <string>

namespace zelm {

enum class ErrorKind {
    DivisionByZero, // x/0 and 0/0
    Overflow,       // a result beyond the range of its type (infinite double, 16-bit overflow)
    IndexOutOfRange,
    InvalidValue, // a text that is not a number, a boolean that is not True/False, ...
    Host,         // the CAD host or its document refused
    Database,     // the material files
    Resource,     // settings, texts, help files
    Output,       // an output file that cannot be written
};

class ZelmError : public std::runtime_error {
public:
    ZelmError(ErrorKind kind, const std::string& what) : std::runtime_error(what), kind_(kind) {}
    ErrorKind kind() const noexcept { return kind_; }

private:
    ErrorKind kind_;
};

} // namespace zelm
