// What one calculation run leaves behind for the results side: positions in millimetres, the
// section properties and self-weights, and the working values of the rotation stages. Replaced by
// every run; editing the model does not touch it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zelm {

// The longest shaft (mm) that the result tables and graphs sample at every whole millimetre, 1 km:
// beyond it they fail as an overflow instead of asking for gigabytes.
inline constexpr double kMaxSampledLength = 1000000.0;

struct CalculationState {
    // 1-based arrays (element 0 is unused), n = Count, m = LoadCount, k = SupportCount.
    std::vector<double> sectionEndPosition;  // 1..n, mm from the left end of section 1
    std::vector<double> loadPosition;        // 1..m, mm
    std::vector<double> supportPosition;     // 1..k, mm
    std::vector<double> sectionInertia;      // 1..n, mm^4, pi*d^4/64
    std::vector<double> sectionRadius;       // 1..n, mm
    std::vector<double> sectionModulus;      // 1..n, mm^3, inertia / radius
    std::vector<double> sectionPolarInertia; // 1..n, mm^4, pi*d^4/32
    std::vector<double> sectionPolarModulus; // 1..n, mm^3, polar inertia / radius
    std::vector<double> sectionWeightPerMm;  // 1..n, N/mm
    double shaftWeight = 0.0;                // N

    // Running sums of support rotation (rad) of one rotation stage: support 1 xy, support 1 xz,
    // support 2 xy, support 2 xz.
    std::array<double, 4> rotationAccumulators{};
};

// Throws ZelmError(IndexOutOfRange) naming the index and the array's range.
[[noreturn]] void throwIndexOutOfRange(long long index, long long first, long long last);

// The whole number nearest to value (halves to the even neighbour), as an array index. A value
// that is not finite or beyond +-2^53 is an Overflow error.
long long wholeIndex(double value);

// Element i of a 1-based array. Throws ZelmError(IndexOutOfRange) for an index outside 1..size-1.
inline double element(const std::vector<double>& values, int index) {
    if (index < 1 || static_cast<std::size_t>(index) >= values.size()) {
        throwIndexOutOfRange(index, 1, static_cast<long long>(values.size()) - 1);
    }
    return values[static_cast<std::size_t>(index)];
}

// Element i of a 0-based array, checked the same way.
inline double entry(const std::vector<double>& values, long long index) {
    if (index < 0 || static_cast<unsigned long long>(index) >= values.size()) {
        throwIndexOutOfRange(index, 0, static_cast<long long>(values.size()) - 1);
    }
    return values[static_cast<std::size_t>(index)];
}

} // namespace zelm
