// Checked access to the calculation state's arrays.
#include "calc/CalculationState.h"

#include "support/ZelmError.h"

#include <string>

namespace zelm {

double element(const std::vector<double>& values, int index) {
    if (index < 1 || static_cast<std::size_t>(index) >= values.size()) {
        throw ZelmError(ErrorKind::IndexOutOfRange,
                        "calculation array index " + std::to_string(index) + " is outside 1 to " +
                            std::to_string(values.empty() ? 0 : values.size() - 1));
    }
    return values[static_cast<std::size_t>(index)];
}

double entry(const std::vector<double>& values, long long index) {
    if (index < 0 || static_cast<unsigned long long>(index) >= values.size()) {
        throw ZelmError(ErrorKind::IndexOutOfRange,
                        "calculation array index " + std::to_string(index) + " is outside 0 to " +
                            std::to_string(static_cast<long long>(values.size()) - 1));
    }
    return values[static_cast<std::size_t>(index)];
}

} // namespace zelm
