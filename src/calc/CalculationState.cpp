// Checked access to the calculation state's arrays.
#include "calc/CalculationState.h"

#include "support/ZelmError.h"

#include <string>

namespace zelm {

void throwIndexOutOfRange(long long index, long long first, long long last) {
    throw ZelmError(ErrorKind::IndexOutOfRange, "calculation array index " + std::to_string(index) +
                                                    " is outside " + std::to_string(first) + " to " +
                                                    std::to_string(last));
}

} // namespace zelm
