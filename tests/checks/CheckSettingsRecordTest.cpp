// The check settings record: its JSON round trip, refusals that name the key, and the user's
// bearing file.
#include "checks/CheckSettingsRecord.h"
#include "support/ZelmError.h"

#include <gtest/gtest.h>

namespace {

using namespace zelm;

std::string refusal(const std::string& json) {
    try {
        parseCheckSettings(json);
    } catch (const ZelmError& error) {
        return error.what();
    }
    return "";
}

TEST(CheckSettingsRecord, RoundTripKeepsEveryValue) {
    CheckSettingsRecord r;
    r.materialClass = din743::MaterialClass::Nitriding;
    r.tensileStrength = 900.0;
    r.yieldStrength = 720.0;
    r.dEff = 120.0;
    r.loadCase = din743::LoadCase::Constant;
    r.torsion = TorsionKind::Pulsating;
    r.peakFactor = 1.8;
    r.sMin = 1.5;
    r.roughness = 3.2;
    r.sectionRoughness[4] = 1.6;
    r.treatment = din743::Treatment::Nitrided;
    r.kv = 1.15;
    r.filletRadii[1] = 2.5;
    r.defaultRadius = 1.0;
    r.pressFit = {true, false};
    r.bearingFile = "bearings.csv";
    BearingSettings b;
    b.bearing.type = BearingType::TaperedRoller;
    b.bearing.designation = "32208";
    b.bearing.C = 105000.0;
    b.bearing.e = 0.37;
    b.bearing.X = 0.4;
    b.bearing.Y = 1.6;
    b.bearing.Cu = 12000.0;
    b.bearing.dm = 60.0;
    r.bearings[1] = b;
    r.speed = 1450.0;
    r.requiredHours = 20000.0;
    r.reliability = 99.0;
    r.lubrication = iso281::Lubrication{68.0, 0.5};

    const std::string json = checkSettingsJson(r);
    const CheckSettingsRecord back = parseCheckSettings(json);
    EXPECT_EQ(checkSettingsJson(back), json);
    EXPECT_EQ(back.materialClass, r.materialClass);
    EXPECT_EQ(back.filletRadiusAfter(1), 2.5);
    EXPECT_EQ(back.filletRadiusAfter(2), 1.0); // the default
    EXPECT_DOUBLE_EQ(back.roughnessOf(4), 1.6);
    EXPECT_DOUBLE_EQ(back.roughnessOf(5), 3.2);
    EXPECT_FALSE(back.bearings[0].has_value());
    EXPECT_EQ(back.bearings[1]->bearing.type, BearingType::TaperedRoller);
    EXPECT_EQ(back.bearings[1]->bearing.Cu, 12000.0);
}

// A bearing whose type is chosen but whose rating is not yet known (the designer's Checks page
// between two edits) is kept through the text, and its life is not checked.
TEST(CheckSettingsRecord, ABearingWithoutItsRatingIsKept) {
    CheckSettingsRecord r;
    r.bearings[0] = BearingSettings{};
    r.bearings[0]->bearing.type = BearingType::TaperedRoller;
    const CheckSettingsRecord back = parseCheckSettings(checkSettingsLine(r));
    ASSERT_TRUE(back.bearings[0].has_value());
    EXPECT_EQ(back.bearings[0]->bearing.type, BearingType::TaperedRoller);
    EXPECT_EQ(back.bearings[0]->bearing.C, 0.0);
    EXPECT_EQ(checkSettingsJson(back), checkSettingsJson(r));
    iso281::Operation operation;
    operation.Fr = 1000.0;
    operation.speed = 1000.0;
    const iso281::Life life = iso281::ratingLife(back.bearings[0]->bearing, operation);
    EXPECT_FALSE(life.checked);
    EXPECT_EQ(life.notCheckedReason, "no dynamic load rating C");
}

TEST(CheckSettingsRecord, DefaultsAndRefusals) {
    const CheckSettingsRecord r = parseCheckSettings(R"({"format": "ZELM check settings", "version": 1})");
    EXPECT_FALSE(r.filletRadiusAfter(1).has_value()); // never a silent guess
    EXPECT_DOUBLE_EQ(r.sMin, 1.2);
    EXPECT_DOUBLE_EQ(r.peakFactor, 1.0);
    EXPECT_EQ(r.torsion, TorsionKind::Static);

    struct Case {
        const char* json;
        const char* says;
    };
    for (
        const Case& c : {
            Case{"not json", "not JSON"},
            Case{R"({"format": "ZELM check settings", "version": 2})", "version 2"},
            Case{R"({"format": "other", "version": 1})", "format"},
            Case{R"({"format": "ZELM check settings", "version": 1, "fatigue": {"radius": 2}})",
                 "\"radius\""},
            Case{R"({"format": "ZELM check settings", "version": 1, "fatigue": {"S_min": -1}})", "S_min"},
            Case{R"({"format": "ZELM check settings", "version": 1, "fatigue": {"load_case": 3}})",
                 "load_case"},
            Case{R"({"format": "ZELM check settings", "version": 1, "material": {"class": "cast"}})", "cast"},
            Case{R"({"format": "ZELM check settings", "version": 1,
                      "fatigue": {"fillet_radii_mm": [{"after_section": 0, "r_mm": 1}]}})",
                 "after_section"},
            Case{R"({"format": "ZELM check settings", "version": 1,
                      "bearings": {"supports": [{"type": "deep-groove-ball", "C_N": 0}]}})",
                 "C_N"},
            Case{
                R"({"format": "ZELM check settings", "version": 1, "bearings": {"reliability_percent": 93}})",
                "reliability"},
        }) {
        SCOPED_TRACE(c.json);
        EXPECT_NE(refusal(c.json).find(c.says), std::string::npos) << refusal(c.json);
    }
}

TEST(CheckSettingsRecord, BearingFile) {
    const auto rows = parseBearingFile("# the shop's bearings\n"
                                       "designation,type,C_N,C0_N,f0,Cu_N,dm_mm\n"
                                       "6208,deep-groove-ball,32500,19000,14,800,60\n"
                                       "\"NU 208\",cylindrical-roller,62000,,,,\n");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].first, "6208");
    EXPECT_DOUBLE_EQ(rows[0].second.f0, 14.0);
    EXPECT_EQ(rows[1].second.type, BearingType::CylindricalRoller);
    EXPECT_FALSE(rows[1].second.Cu.has_value());

    CheckSettingsRecord r;
    BearingSettings pick;
    pick.fromFile = "NU 208";
    r.bearings[0] = pick;
    takeBearingsFromFile(r, rows);
    EXPECT_DOUBLE_EQ(r.bearings[0]->bearing.C, 62000.0);
    r.bearings[1] = BearingSettings{{}, "6309"};
    EXPECT_THROW(takeBearingsFromFile(r, rows), ZelmError);

    EXPECT_THROW(parseBearingFile("designation,type\n"), ZelmError);               // no C_N column
    EXPECT_THROW(parseBearingFile("designation,type,C_N\nx,ball,1\n"), ZelmError); // unknown type
    EXPECT_THROW(parseBearingFile("designation,type,C_N\nx,plain,1,2\n"), ZelmError);
    EXPECT_THROW(parseBearingFile("designation,type,C_N\nx,plain,1;5\n"), ZelmError);
}

} // namespace
