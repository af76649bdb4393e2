// The section rules: how many features of each kind one shaft holds, and where a ring groove lies.
#include "model/SectionRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zelm;

namespace {

// Simple sections of 0.02 m length, then sections of the given types and sides.
ZELMShafts shaftOf(const std::vector<std::pair<int32_t, int16_t>>& features) {
    ZELMShafts model;
    model.setCount(static_cast<int16_t>(features.size()));
    for (std::size_t i = 0; i < features.size(); ++i) {
        ShaftsSections& s = model.Section1(static_cast<int16_t>(i + 1));
        s = ShaftsSections{};
        s.setDiameter(0.02);
        s.setLength(0.02);
        s.setSectionType(features[i].first);
        s.setFeatureSide(features[i].second);
    }
    return model;
}

} // namespace

TEST(SectionRules, FourOfEachFeatureKindAndFourLocknutGroovesPerSide) {
    const std::pair<int32_t, int16_t> keyway{kKeyway, 0}, ring{kRingGroove, -1};
    const std::pair<int32_t, int16_t> left{kLocknutGroove, 0}, right{kLocknutGroove, -1};
    ZELMShafts model = shaftOf({keyway,
                                keyway,
                                keyway,
                                keyway,
                                ring,
                                ring,
                                ring,
                                left,
                                left,
                                left,
                                left,
                                right,
                                right,
                                right,
                                {kCone, 0}});
    EXPECT_FALSE(typeHasRoom(model, kKeyway));
    EXPECT_TRUE(typeHasRoom(model, kRingGroove));
    EXPECT_TRUE(typeHasRoom(model, kSimpleShaft));
    EXPECT_TRUE(typeHasRoom(model, kCone));
    EXPECT_FALSE(sideHasRoom(model, kLocknutGroove, 0));
    EXPECT_TRUE(sideHasRoom(model, kLocknutGroove, -1));
    EXPECT_EQ(locknutSideWithRoom(model), std::optional<int16_t>(-1));
    for (int16_t i = 1; i <= model.Count(); ++i) {
        EXPECT_EQ(featureLimitBreach(model, i), "") << "section " << i;
    }

    // A fifth of a kind is named with its section; what comes before it stays within the limits.
    model = shaftOf({keyway, keyway, keyway, keyway, ring, keyway});
    EXPECT_EQ(featureLimitBreach(model, 5), "");
    EXPECT_EQ(featureLimitBreach(model, 6), "section 6 is one more than a shaft holds: at most 4 keyways");
    model = shaftOf({right, right, right, left, right, right});
    EXPECT_EQ(featureLimitBreach(model, 5), "");
    EXPECT_EQ(featureLimitBreach(model, 6),
              "section 6 is one more than a shaft holds: at most 4 locknut grooves at a right section end");
    model = shaftOf({left, left, left, left, right, right, right, right});
    EXPECT_EQ(locknutSideWithRoom(model), std::nullopt);
}

TEST(SectionRules, ARingGrooveLiesWhereItsSideSaysAndItsFieldsAddUpToTheLength) {
    ZELMShafts model = shaftOf({{kRingGroove, 0}});
    ShaftsSections& s = model.Section1(1);
    // The designer's default for L 0.012: 0.15 L each side of 0.15 L, the rest beyond the groove.
    s.setLength(0.012);
    s.setLengthN(0.0018);
    s.setGrooveWidth(0.0012);
    s.setActiveLength(0.009);
    EXPECT_EQ(ringGrooveInconsistency(model, 1), "");
    EXPECT_EQ(ringGrooveOffset(s), std::optional<double>(0.0018));
    s.setFeatureSide(-1);
    EXPECT_EQ(ringGrooveOffset(s), std::optional<double>(0.009)) << "the length left of the groove";
    s.setFeatureSide(1);
    EXPECT_EQ(ringGrooveOffset(s), std::nullopt);

    s.setActiveLength(0.005);
    EXPECT_EQ(
        ringGrooveInconsistency(model, 1),
        "the ring groove of section 1 is inconsistent: groove distance 0.0018 m + groove width 0.0012 m + "
        "active length 0.005 m must equal the section length 0.012 m");
    s.setSectionType(kKeyway);
    EXPECT_EQ(ringGrooveInconsistency(model, 1), "") << "only a ring groove has these fields";
}
