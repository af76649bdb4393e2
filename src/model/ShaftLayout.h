// Where everything stands along a shaft, in mm from the left end of section 1: the section ends,
// the positions of supports and loads, and the total length. The calculation, the tables, the
// sketch, the graphs, the part lists and the window all take their positions from here, so that
// they agree to the last bit.
#pragma once

#include "model/ZELMShafts.h"
#include "support/Arithmetic.h"

#include <cstdint>
#include <vector>

namespace zelm {

// A view of one shaft's positions; the shaft must outlive it and stay unchanged while it is used.
//
// Rules: a section end is the sum of the section lengths (m) times 1000, added in order from 0
// in millimetres; an item standing on section e at distance d (m) is at the end of section e - 1
// plus 1000 * d; the total length is the end of the last section, settled on the whole
// millimetre a summing hair away (settledLength). Sums are not checked here: a position or length
// that overflows comes back infinite from sectionEnd and throws ZelmError(Overflow) from
// itemPosition, supportPosition, loadPosition and totalLength. Reading beyond the section slots'
// capacity throws ZelmError(IndexOutOfRange) as the model does.
class ShaftLayout {
public:
    explicit ShaftLayout(const ZELMShafts& shaft);

    // End (mm) of section i, 0 for i <= 0. Sections past the count are summed from their slots
    // as they stand (an item numbered beyond the last section is placed that way).
    double sectionEnd(int16_t i) const;
    // Start (mm) of section i: the end of section i - 1 (i - 1 below -32768 is an Overflow error,
    // as on the platform).
    double sectionStart(int16_t i) const { return sectionEnd(toInt16(i - 1LL)); }

    // Position (mm) of an item standing on section elementNumber at distance (m) from its left end.
    double itemPosition(int16_t elementNumber, double distance) const;
    double supportPosition(int16_t j) const;
    double loadPosition(int16_t j) const;

    // The total length (mm) as every stage takes it: the end of the last section, settled.
    double totalLength() const;

private:
    const ZELMShafts& shaft_;
    // ends_[i] is the end of section i for i = 0..min(Count, capacity); ends_[0] = 0.
    std::vector<double> ends_;
};

} // namespace zelm
