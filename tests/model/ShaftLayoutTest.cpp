// Positions along the shaft: section ends, item positions and the settled total length.
#include "model/ShaftLayout.h"
#include "support/ZelmError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace zelm;

namespace {

// Sections of the given lengths (m) (the other slots empty), supports and loads on the given (section,
// distance in m).
ZELMShafts shaftOf(const std::vector<double>& lengths,
                   const std::vector<std::pair<int16_t, double>>& supports,
                   const std::vector<std::pair<int16_t, double>>& loads = {}) {
    ZELMShafts shaft;
    for (int16_t i = 1; i <= ZELMShafts::kSectionCapacity; ++i) {
        shaft.Section1(i) = ShaftsSections{};
    }
    shaft.setCount(static_cast<int16_t>(lengths.size()));
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        shaft.Section1(static_cast<int16_t>(i + 1)).setLength(lengths[i]);
    }
    shaft.setSupportCount(static_cast<int16_t>(supports.size()));
    for (std::size_t j = 0; j < supports.size(); ++j) {
        shaft.Supports(static_cast<int16_t>(j + 1)).setElementNumber(supports[j].first);
        shaft.Supports(static_cast<int16_t>(j + 1)).setSupportDistance(supports[j].second);
    }
    shaft.setLoadCount(static_cast<int16_t>(loads.size()));
    for (std::size_t j = 0; j < loads.size(); ++j) {
        shaft.Loads(static_cast<int16_t>(j + 1)).setElementNumber(loads[j].first);
        shaft.Loads(static_cast<int16_t>(j + 1)).setloadDistance(loads[j].second);
    }
    return shaft;
}

} // namespace

TEST(ShaftLayout, SectionEndsAndItemPositionsAreSummedInMillimetres) {
    const ZELMShafts shaft = shaftOf({0.05, 0.12, 0.03}, {{1, 0.01}, {3, 0.03}}, {{2, 0.06}});
    const ShaftLayout layout(shaft);
    EXPECT_EQ(layout.sectionEnd(0), 0.0);
    EXPECT_EQ(layout.sectionStart(1), 0.0);
    EXPECT_EQ(layout.sectionEnd(1), 0.05 * 1000.0);
    EXPECT_EQ(layout.sectionEnd(2), 0.05 * 1000.0 + 0.12 * 1000.0);
    EXPECT_EQ(layout.sectionStart(3), layout.sectionEnd(2));
    EXPECT_EQ(layout.loadPosition(1), layout.sectionEnd(1) + 0.06 * 1000.0);
    EXPECT_EQ(layout.supportPosition(1), 10.0);
    // A support at the end of the last section stands exactly at the section's end.
    EXPECT_EQ(layout.supportPosition(2), layout.sectionEnd(3));
    EXPECT_EQ(layout.totalLength(), 200.0);
}

TEST(ShaftLayout, TotalLengthAgreesWithAnItemAtTheEnd) {
    // Summed in metres this shaft is 499.49999999999994 mm long while the support at its end
    // stands at 499.5 mm: every stage must see one length.
    const ZELMShafts shaft = shaftOf({0.2055, 0.294}, {{1, 0.0}, {2, 0.294}});
    const ShaftLayout layout(shaft);
    EXPECT_EQ(layout.totalLength(), 499.5);
    EXPECT_EQ(layout.supportPosition(2), layout.totalLength());
}

TEST(ShaftLayout, TotalLengthSettlesOnTheWholeMillimetreAHairAway) {
    // 0.1 + 4.9 mm, typed in metres, sum to a hair under 5 mm.
    const ZELMShafts shaft = shaftOf({0.0001, 0.0049}, {});
    const ShaftLayout layout(shaft);
    EXPECT_NE(layout.sectionEnd(2), 5.0);
    EXPECT_NEAR(layout.sectionEnd(2), 5.0, 1e-9);
    EXPECT_EQ(layout.totalLength(), 5.0);
    EXPECT_EQ(ShaftLayout(shaftOf({}, {})).totalLength(), 0.0);
}

TEST(ShaftLayout, ItemsBeyondTheCountAndOverflowsFollowTheModel) {
    ZELMShafts shaft = shaftOf({0.1}, {{3, 0.01}});
    // Slots past the count are read as they stand (empty records here).
    EXPECT_EQ(ShaftLayout(shaft).supportPosition(1), 110.0);
    shaft.Supports(1).setElementNumber(ZELMShafts::kSectionCapacity + 2);
    EXPECT_THROW(ShaftLayout(shaft).supportPosition(1), ZelmError);
    // Section -32767 starts at 0 like every section before the first; one below, the section
    // before it is beyond a 16-bit number.
    shaft.Supports(1).setElementNumber(-32767);
    EXPECT_EQ(ShaftLayout(shaft).supportPosition(1), 10.0);
    shaft.Supports(1).setElementNumber(-32768);
    try {
        ShaftLayout(shaft).supportPosition(1);
        ADD_FAILURE() << "section -32768 was placed";
    } catch (const ZelmError& error) {
        EXPECT_EQ(error.kind(), ErrorKind::Overflow);
    }

    const ZELMShafts huge = shaftOf({1e306, 1e306}, {{2, 1e306}});
    const ShaftLayout layout(huge);
    EXPECT_TRUE(std::isinf(layout.sectionEnd(2)));
    EXPECT_THROW(layout.totalLength(), ZelmError);
    EXPECT_THROW(layout.supportPosition(1), ZelmError);
}
