// Shafts and line filters shared by the sketch tests.
#pragma once

#include "model/ZELMShafts.h"
#include "sketch/PictureRecorder.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace zelm::testing {

struct SectionSpec {
    double lengthMm;
    double diameterMm;
};

// A shaft of the given sections with support 1 rigid at the left end, support 2 not rigid at the
// right end and one load in the middle of section 1.
inline ZELMShafts makeShaft(const std::vector<SectionSpec>& sections) {
    ZELMShafts shaft;
    shaft.setCount(static_cast<int16_t>(sections.size()));
    for (size_t i = 0; i < sections.size(); ++i) {
        ShaftsSections record;
        record.setLength(sections[i].lengthMm / 1000.0);
        record.setDiameter(sections[i].diameterMm / 1000.0);
        shaft.Section1(static_cast<int16_t>(i + 1)) = record;
    }
    shaft.setSupportCount(2);
    shaft.Supports(1) = ShaftsSupports{};
    shaft.Supports(1).setElementNumber(1);
    shaft.Supports(1).setAxiallyRigid(kTrue);
    shaft.Supports(2) = ShaftsSupports{};
    shaft.Supports(2).setElementNumber(static_cast<int16_t>(sections.size()));
    shaft.Supports(2).setSupportDistance(sections.back().lengthMm / 1000.0);
    shaft.setLoadCount(1);
    shaft.Loads(1) = ShaftsLoads{};
    shaft.Loads(1).setElementNumber(1);
    shaft.Loads(1).setloadDistance(sections.front().lengthMm / 2000.0);
    return shaft;
}

template <typename Predicate>
std::vector<PictureLine> linesWhere(const PictureRecorder& picture, Predicate predicate) {
    std::vector<PictureLine> found;
    std::copy_if(picture.lines().begin(), picture.lines().end(), std::back_inserter(found), predicate);
    return found;
}

inline std::vector<PictureLine> linesOfWidth(const PictureRecorder& picture, int16_t width) {
    return linesWhere(picture, [&](const PictureLine& line) { return line.width == width; });
}

} // namespace zelm::testing
