// The units record: filled from the host in a fixed order, created on the assembly's first read.
#include "model/ZELMUnits.h"
#include "model/ZELMShafts.h"
#include "support/ZelmError.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

using namespace zelm;

namespace {

// Answers unitType * 10 + setting, records every question, and fails on request.
class FakeUnits : public UnitSettingSource {
public:
    int32_t unitSetting(int16_t unitType, int16_t setting) override {
        asked.emplace_back(unitType, setting);
        const auto key = std::make_pair(unitType, setting);
        if (failAt && *failAt == key) {
            throw ZelmError(ErrorKind::Host, "no active document");
        }
        if (const auto it = answers.find(key); it != answers.end()) {
            return it->second;
        }
        return unitType * 10 + setting;
    }
    std::vector<std::pair<int16_t, int16_t>> asked;
    std::map<std::pair<int16_t, int16_t>, int32_t> answers;
    std::optional<std::pair<int16_t, int16_t>> failAt;
};

} // namespace

TEST(Units, ReadsTwelveSettingsInOrder) {
    FakeUnits host;
    host.answers[{1, 3}] = 2;
    ZELMUnits units;
    units.GetActiveDocumentUOM(host);
    const std::vector<std::pair<int16_t, int16_t>> order{{1, 2}, {1, 3}, {2, 2}, {2, 3}, {3, 2}, {3, 3},
                                                         {4, 2}, {4, 3}, {5, 2}, {5, 3}, {6, 2}, {6, 3}};
    EXPECT_EQ(host.asked, order);
    EXPECT_EQ(units.LengthUnit(), 12);
    EXPECT_EQ(units.LengthPrecision(), 2);
    EXPECT_EQ(units.AngleUnit(), 22);
    EXPECT_EQ(units.AnglePrecision(), 23);
    EXPECT_EQ(units.AreaUnit(), 32);
    EXPECT_EQ(units.AreaPrecision(), 33);
    EXPECT_EQ(units.VolumeUnit(), 42);
    EXPECT_EQ(units.VolumePrecision(), 43);
    EXPECT_EQ(units.MassUnit(), 52);
    EXPECT_EQ(units.MassPrecision(), 53);
    EXPECT_EQ(units.DensityUnit(), 62);
    EXPECT_EQ(units.DensityPrecision(), 63);
}

TEST(Units, FailureKeepsWhatWasReadBefore) {
    // An answer beyond 16 bits and a host error both stop the reading at that member.
    for (bool overflow : {true, false}) {
        FakeUnits host;
        if (overflow) {
            host.answers[{3, 2}] = 40000;
        } else {
            host.failAt = std::make_pair(int16_t{3}, int16_t{2});
        }
        ZELMUnits units;
        units.setAreaUnit(7);
        units.setDensityPrecision(9);
        try {
            units.GetActiveDocumentUOM(host);
            FAIL() << "no error";
        } catch (const ZelmError& error) {
            EXPECT_EQ(error.kind(), overflow ? ErrorKind::Overflow : ErrorKind::Host);
        }
        EXPECT_EQ(units.LengthUnit(), 12);
        EXPECT_EQ(units.AnglePrecision(), 23);
        EXPECT_EQ(units.AreaUnit(), 7);
        EXPECT_EQ(units.DensityPrecision(), 9);
    }
}

TEST(Units, NegativeCodesFitSixteenBits) {
    FakeUnits host;
    host.answers[{2, 2}] = -32768;
    ZELMUnits units;
    units.GetActiveDocumentUOM(host);
    EXPECT_EQ(units.AngleUnit(), -32768);
}

TEST(Units, AssemblyCreatesTheRecordOnFirstRead) {
    ZELMShafts model;
    FakeUnits host;
    host.answers[{1, 3}] = 2;
    ZELMUnits& units = model.UOM(host);
    EXPECT_EQ(units.LengthPrecision(), 2);
    EXPECT_EQ(host.asked.size(), 12u);
    host.answers[{1, 3}] = 4;
    EXPECT_EQ(model.UOM(host).LengthPrecision(), 2) << "a later read does not ask the host";
    EXPECT_EQ(host.asked.size(), 12u);
    // The window's Load then refreshes it explicitly.
    model.UOM(host).GetActiveDocumentUOM(host);
    ASSERT_NE(model.currentUOM(), nullptr);
    EXPECT_EQ(model.currentUOM()->LengthPrecision(), 4);
}

TEST(Units, FailedCreationKeepsNoRecord) {
    ZELMShafts model;
    FakeUnits failing;
    failing.failAt = std::make_pair(int16_t{1}, int16_t{2});
    EXPECT_THROW(model.UOM(failing), ZelmError);
    EXPECT_EQ(model.currentUOM(), nullptr);
    FakeUnits working;
    EXPECT_EQ(model.UOM(working).LengthUnit(), 12);
}
