// The positions along a shaft, summed once in millimetres.
#include "model/ShaftLayout.h"

#include "support/Arithmetic.h"

#include <algorithm>

namespace zelm {

ShaftLayout::ShaftLayout(const ZELMShafts& shaft) : shaft_(shaft) {
    const int16_t n = std::min(shaft.Count(), ZELMShafts::kSectionCapacity);
    ends_.reserve(static_cast<std::size_t>(std::max<int16_t>(n, 0)) + 1);
    ends_.push_back(0.0);
    for (int16_t i = 1; i <= n; ++i) {
        ends_.push_back(ends_.back() + toMillimetres(shaft.Section1(i).Length()));
    }
}

double ShaftLayout::sectionEnd(int16_t i) const {
    if (i <= 0) {
        return 0.0;
    }
    const auto known = static_cast<int16_t>(ends_.size() - 1);
    if (i <= known) {
        return ends_[static_cast<std::size_t>(i)];
    }
    double end = ends_.back();
    for (int s = known + 1; s <= i; ++s) {
        end = end + toMillimetres(shaft_.Section1(static_cast<int16_t>(s)).Length());
    }
    return end;
}

double ShaftLayout::itemPosition(int16_t elementNumber, double distance) const {
    return checkedResult(sectionStart(elementNumber) + toMillimetres(distance));
}

double ShaftLayout::supportPosition(int16_t j) const {
    const ShaftsSupports& support = shaft_.Supports(j);
    return itemPosition(support.ElementNumber(), support.SupportDistance());
}

double ShaftLayout::loadPosition(int16_t j) const {
    const ShaftsLoads& load = shaft_.Loads(j);
    return itemPosition(load.ElementNumber(), load.loadDistance());
}

double ShaftLayout::totalLength() const {
    return settledLength(checkedResult(sectionEnd(shaft_.Count())));
}

} // namespace zelm
