// Checked access to the calculation state's arrays.
#include "calc/CalculationState.h"

#include "support/Arithmetic.h"
#include "support/ZelmError.h"

#include <string>

namespace zelm {

// Throws a ZelmError of kind IndexOutOfRange whose message names the rejected index and the range
// from first to last; it never returns.
void throwIndexOutOfRange(long long index, long long first, long long last) {
    throw ZelmError(ErrorKind::IndexOutOfRange, "calculation array index " + std::to_string(index) +
                                                    " is outside " + std::to_string(first) + " to " +
                                                    std::to_string(last));
}

long long wholeIndex(double value) {
    // The double position is rounded through roundHalfEven before any range check.
    const double rounded = roundHalfEven(value);
    // Values past these bounds raise an Overflow error, so the cast below only receives values
    // within them.
    if (rounded < -9007199254740992.0 || rounded > 9007199254740992.0) {
        throw ZelmError(ErrorKind::Overflow, "position too large for an index");
    }
    return static_cast<long long>(rounded);
}

} // namespace zelm
