// The design text: the written form, the reader's order and failures, and write-read-write round
// trips of designs the designer can make, under a point and a comma locale.
#include "host/DesignText.h"
#include "support/ZelmError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace zelm;

namespace {

const std::string kExample =
    "ZELMSH1#ER#1#ER#0#ER#0#ER#0#ER#0.022#ER#0.012#ER#False#ER#0#ER#210000#ER#81000#ER#7850";

const std::string kDefaultShaft =
    "ZELMSH1#ER#6#ER#2#ER#1"
    "#ER#2#ER#0.022#ER#0.034#ER#True#ER#0.008#ER#0.0099#ER#0.028#ER#0.003"
    "#ER#3#ER#0.028#ER#0.02#ER#False#ER#0.005#ER#0.002#ER#0.007#ER#0.002#ER#0.013#ER#0.006"
    "#ER#0#ER#0.034#ER#0.008#ER#False"
    "#ER#0#ER#0.04#ER#0.006#ER#False"
    "#ER#2#ER#0.03#ER#0.04#ER#False#ER#0.008#ER#0.0099#ER#0.028#ER#0.003"
    "#ER#1#ER#0.025#ER#0.012#ER#True#ER#0.0018#ER#0.0012#ER#0.021#ER#0.009"
    "#ER#1#ER#0#ER#True#ER#6#ER#0.012#ER#False"
    "#ER#3#ER#0.004#ER#0#ER#0#ER#0#ER#0#ER#0#ER#0"
    "#ER#0#ER#210000#ER#81000#ER#7850";

RunState withMaterial(int16_t standard = 1) {
    RunState state;
    state.standardChoosen = standard;
    state.materialIndex = 0;
    state.modElasShaft = 210000;
    state.modRigidity = 81000;
    state.spMassShaft = 7850;
    return state;
}

// A model of one simple section of 0.022 m x 0.012 m with no supports and no loads.
void makeExampleShaft(ZELMShafts& model) {
    while (model.Count() > 1) {
        model.RemoveSection(1);
    }
    auto& s = model.Section1(1);
    s.setSectionType(kSimpleShaft);
    s.setDiameter(0.022);
    s.setLength(0.012);
    s.setFeatureSide(0);
    model.setSupportCount(0);
    model.setLoadCount(0);
}

std::string replaceField(const std::string& text, std::size_t index, const std::string& value) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find("#ER#", start)) != std::string::npos; start = at + 4) {
        fields.push_back(text.substr(start, at - start));
    }
    fields.push_back(text.substr(start));
    fields.at(index) = value;
    std::string out;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        out += (i ? "#ER#" : "") + fields[i];
    }
    return out;
}

} // namespace

TEST(WriteDesignText, ExampleOfOneSimpleSection) {
    RunState state = withMaterial();
    makeExampleShaft(state.shaftModel());
    EXPECT_EQ(buildParameterText(state, FixedLocaleSource::point()), kExample);
}

TEST(WriteDesignText, DefaultShaftInFieldOrder) {
    RunState state = withMaterial();
    EXPECT_EQ(buildParameterText(state, FixedLocaleSource::point()), kDefaultShaft);
}

TEST(WriteDesignText, NumbersFollowTheLocaleSeparatorAndPlainForm) {
    RunState state = withMaterial(2);
    ZELMShafts& model = state.shaftModel();
    makeExampleShaft(model);
    model.Section1(1).setSectionType(kCone);
    model.Section1(1).setSecondConeDiameter(0.00005);
    model.Section1(1).setFeatureSide(-1);
    model.setLoadCount(1);
    model.Loads(1).setElementNumber(1);
    model.Loads(1).setloadDistance(0.0);
    model.Loads(1).setRadialForce_XYPlane(-1234.5);
    model.Loads(1).setBendingMoment_XZPlane(-0.0);
    model.Loads(1).setAxialForce(1e20);
    model.Loads(1).setTorque(1.0 / 3.0);
    state.modElasShaft = 210000.5;
    EXPECT_EQ(buildParameterText(state, FixedLocaleSource::comma()),
              "ZELMSH2#ER#1#ER#0#ER#1#ER#4#ER#0,022#ER#0,012#ER#True#ER#5E-05"
              "#ER#1#ER#0#ER#-1234,5#ER#0#ER#0#ER#0#ER#1E+20#ER#0,333333333333333"
              "#ER#0#ER#210000,5#ER#81000#ER#7850");
}

TEST(WriteDesignText, OnlyTheFieldsOfTheSectionTypeAreWritten) {
    RunState state = withMaterial();
    ZELMShafts& model = state.shaftModel();
    makeExampleShaft(model);
    model.Section1(1).setKeywayWidth(0.004); // not a keyway: not written
    model.Section1(1).setSectionType(9);     // an unknown type carries no feature fields
    EXPECT_EQ(buildParameterText(state, FixedLocaleSource::point()), replaceField(kExample, 4, "9"));
}

TEST(WriteDesignText, NonFiniteValueNeverReachesTheText) {
    RunState state = withMaterial();
    state.shaftModel().Loads(1).setTorque(INFINITY);
    EXPECT_THROW(buildParameterText(state, FixedLocaleSource::point()), ZelmError);
    state.shaftModel().Loads(1).setTorque(0);
    state.spMassShaft = NAN;
    EXPECT_THROW(buildParameterText(state, FixedLocaleSource::point()), ZelmError);
}

TEST(ReadDesignText, TheStandardIsNamedByTheFirstField) {
    const std::pair<const char*, std::optional<int16_t>> cases[] = {
        {"ZELMSH1#ER#6", 1},
        {"ZELMSH4", 4},
        {"ZELMSH-2#ER#", -2},
        {"ZELMSH32767#ER#0", 32767},
        {"ZELMSH-32768#ER#0", -32768},
        {"ZELMSH32768#ER#0", std::nullopt},
        {"ZELMSH#ER#6", std::nullopt},
        {"ZELMSH+1#ER#6", std::nullopt},
        {"ZELMSH 1#ER#6", std::nullopt},
        {"ZELMSH1.0#ER#6", std::nullopt},
        {"ZELMSH-#ER#6", std::nullopt},
        {"zelmsh1#ER#6", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, standard] : cases) {
        EXPECT_EQ(designTextStandard(text), standard) << text;
    }
}

TEST(ReadDesignText, ExampleGivesOneSimpleSectionAndTheMaterial) {
    RunState state;
    state.standardChoosen = 1;
    const ParameterTextResult result = parseParameterText(kExample, state);
    EXPECT_TRUE(result.complete());
    const ZELMShafts& model = state.shaftModel();
    EXPECT_EQ(model.Count(), 1);
    EXPECT_EQ(model.SupportCount(), 0);
    EXPECT_EQ(model.LoadCount(), 0);
    EXPECT_EQ(model.Section1(1).SectionType(), kSimpleShaft);
    EXPECT_EQ(model.Section1(1).Diameter(), 0.022);
    EXPECT_EQ(model.Section1(1).Length(), 0.012);
    EXPECT_EQ(model.Section1(1).FeatureSide(), 0);
    // Fields the text does not carry keep what the reused slot held: the default keyway.
    EXPECT_EQ(model.Section1(1).KeywayDepth(), 0.0099);
    EXPECT_EQ(state.materialIndex, 0);
    EXPECT_EQ(state.modElasShaft, 210000);
    EXPECT_EQ(state.modRigidity, 81000);
    EXPECT_EQ(state.spMassShaft, 7850);
    EXPECT_EQ(state.selectedMaterial, "");
}

TEST(ReadDesignText, EitherDecimalSeparatorIsRead) {
    for (const char* diameter : {"0.022", "0,022", "2.2E-02", "2,2e-2"}) {
        RunState state;
        state.standardChoosen = 1;
        EXPECT_TRUE(parseParameterText(replaceField(kExample, 5, diameter), state).complete()) << diameter;
        EXPECT_EQ(state.shaftModel().Section1(1).Diameter(), 0.022) << diameter;
    }
}

TEST(ReadDesignText, TextWithoutSeparatorChangesNothing) {
    RunState state;
    state.standardChoosen = 1;
    state.modElasShaft = 5;
    int16_t loadStatus = 0;
    parseParameterText("ZELMSH1 6 2 1", state, loadStatus);
    EXPECT_EQ(loadStatus, 0);
    EXPECT_EQ(parseParameterText("", state).outcome, ParameterTextOutcome::Unchanged);
    EXPECT_FALSE(state.hasShaftModel());
    EXPECT_EQ(state.modElasShaft, 5);
}

TEST(ReadDesignText, FailuresNameTheFieldAndSetLoadStatusTwo) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t failedField; // 1-based
    };
    const std::string shortText = kExample.substr(0, kExample.rfind("#ER#"));
    const Case cases[] = {
        {"other standard", replaceField(kExample, 0, "ZELMSH2"), 1},
        {"lower-case prefix", replaceField(kExample, 0, "zelmsh1"), 1},
        {"too few fields", shortText, 12},
        {"bad number", replaceField(kExample, 6, "0.0.12"), 7},
        {"grouped number", replaceField(kExample, 9, "210.000,5"), 10},
        {"blank in number", replaceField(kExample, 5, " 0.022"), 6},
        {"bad boolean", replaceField(kExample, 7, "-1"), 8},
        {"sections over capacity", replaceField(kExample, 1, "26"), 2},
        {"supports over capacity", replaceField(kExample, 2, "5"), 3},
        {"loads over capacity", replaceField(kExample, 3, "16"), 4},
        {"negative count", replaceField(kExample, 1, "-1"), 2},
        {"16-bit overflow", replaceField(kExample, 8, "32768"), 9},
        {"32-bit overflow", replaceField(kExample, 4, "2147483648"), 5},
        {"infinite number", replaceField(kExample, 10, "1E400"), 11},
    };
    for (const Case& c : cases) {
        RunState state;
        state.standardChoosen = 1;
        const ParameterTextResult result = parseParameterText(c.text, state);
        EXPECT_TRUE(result.failed()) << c.name;
        EXPECT_EQ(result.failedField, c.failedField) << c.name << ": " << result.message;
        EXPECT_FALSE(result.message.empty()) << c.name;
        int16_t loadStatus = 0;
        RunState again;
        again.standardChoosen = 1;
        parseParameterText(c.text, again, loadStatus);
        EXPECT_EQ(loadStatus, 2) << c.name;
    }
}

TEST(ReadDesignText, WhatWasWrittenBeforeAFailureStays) {
    RunState state;
    state.standardChoosen = 1;
    // Section 1's length is bad: the counts and the diameter are already in the model.
    const ParameterTextResult result = parseParameterText(replaceField(kExample, 6, "x"), state);
    ASSERT_TRUE(result.failed());
    EXPECT_EQ(state.shaftModel().Count(), 1);
    EXPECT_EQ(state.shaftModel().SupportCount(), 0);
    EXPECT_EQ(state.shaftModel().Section1(1).Diameter(), 0.022);
    EXPECT_EQ(state.shaftModel().Section1(1).Length(), 0.034) << "the default's length stays";
    EXPECT_EQ(state.modElasShaft, 0.0);
}

TEST(ReadDesignText, WriteChecksApplyAndLeftoverFieldsAreNotRead) {
    RunState state;
    state.standardChoosen = 1;
    const ParameterTextResult result =
        parseParameterText(replaceField(kExample, 5, "0") + "#ER#extra", state);
    EXPECT_EQ(result.outcome, ParameterTextOutcome::Read);
    EXPECT_FALSE(result.complete());
    EXPECT_EQ(result.fieldsRead, 12u);
    EXPECT_EQ(result.fieldCount, 13u);
    EXPECT_EQ(state.shaftModel().Section1(1).Diameter(), 0.022) << "0 is refused; the default's 0.022 stays";
}

TEST(ReadDesignText, StrictReadingRefusesWhatTheModelWouldNotTake) {
    // Each case is taken silently by the designer's reading (the slot keeps its value) and fails
    // its field when a person's file is read strictly.
    struct Case {
        const char* name;
        const std::string& base;
        std::size_t field; // 0-based index of the field replaced, one less than its number
        std::string value;
        const char* says;
    };
    const std::string ringGroove =
        "ZELMSH1#ER#1#ER#1#ER#1#ER#1#ER#0.03#ER#0.05#ER#False#ER#0.01#ER#0.002#ER#0.025#ER#0.038"
        "#ER#1#ER#0.01#ER#True#ER#1#ER#0.02#ER#100#ER#0#ER#0#ER#0#ER#0#ER#0#ER#0#ER#210000#ER#81000#ER#7850";
    const Case cases[] = {
        {"negative diameter", ringGroove, 5, "-0.02",
         "diameter of section 1 is -0.02 m; a dimension must be greater than 0"},
        {"zero length", ringGroove, 6, "0", "length of section 1 is 0 m"},
        {"zero groove width", ringGroove, 9, "0,0", "groove width of section 1"},
        {"negative groove diameter", ringGroove, 10, "-1E-3", "groove diameter of section 1"},
        {"negative support distance", ringGroove, 13, "-0.001",
         "distance of support 1 is -0.001 m; a distance must be 0 or more"},
        {"negative load distance", ringGroove, 16, "-5E-05", "distance of load station 1 is -5e-05 m"},
        {"negative modulus", ringGroove, 24, "-5", "modulus of elasticity is -5 N/mm²; it must be 0 or more"},
        {"negative rigidity", ringGroove, 25, "-1", "modulus of rigidity"},
        {"negative specific mass", ringGroove, 26, "-7850", "specific mass is -7850 kg/m³"},
        {"section type beyond cone", kExample, 4, "5", "type of section 1 5 is outside 0 to 4"},
        {"negative section type", kExample, 4, "-1", "type of section 1 -1 is outside 0 to 4"},
        {"material index beyond the list", ringGroove, 23, "12", "material index 12 is outside 0 to 11"},
        {"standard beyond four", kExample, 0, "ZELMSH5", "material standard 5 is outside 1 to 4"},
        // Values the calculation would overflow on, refused with their field instead.
        {"huge diameter", ringGroove, 5, "1E100",
         "diameter of section 1 is 1e+100 m; the calculation takes dimensions from 1e-06 m to 100000 m"},
        {"tiny diameter", ringGroove, 5, "1E-100", "diameter of section 1 is 1e-100 m"},
        {"far support", ringGroove, 13, "1E306",
         "distance of support 1 is 1e+306 m; the calculation takes distances up to 100000 m"},
        {"huge force", ringGroove, 17, "-1E300",
         "radial force in the xy plane of load station 1 is -1e+300 N; the calculation takes forces and "
         "moments up to 1e+12 N"},
        {"huge torque", ringGroove, 22, "1E13", "torque of load station 1 is 1e+13 N·m"},
        {"tiny modulus", ringGroove, 24, "2E-308",
         "modulus of elasticity is 2e-308 N/mm²; the calculation takes 0 (the default) or 0.001 N/mm² to "
         "10000000 N/mm²"},
        {"tiny specific mass", ringGroove, 26, "1E-308", "specific mass is 1e-308 kg/m³"},
        {"huge specific mass", ringGroove, 26, "1E7", "specific mass is 10000000 kg/m³"},
    };
    for (const Case& c : cases) {
        const std::string text = replaceField(c.base, c.field, c.value);
        const int16_t standard = c.field == 0 ? 5 : 1;
        RunState lenient;
        lenient.standardChoosen = standard;
        EXPECT_EQ(parseParameterText(text, lenient).outcome, ParameterTextOutcome::Read) << c.name;
        RunState strict;
        strict.standardChoosen = standard;
        const ParameterTextResult result = parseParameterText(text, strict, ValueReading::Strict);
        EXPECT_TRUE(result.failed()) << c.name;
        EXPECT_EQ(result.failedField, c.field + 1) << c.name << ": " << result.message;
        EXPECT_NE(result.message.find(c.says), std::string::npos) << c.name << ": " << result.message;
    }
    // What the model takes stays readable: zero distances, the largest loads, 0 for the defaults,
    // the smallest dimension.
    RunState state;
    state.standardChoosen = 1;
    const std::string edges = replaceField(
        replaceField(replaceField(replaceField(ringGroove, 13, "0"), 17, "-1E12"), 24, "0"), 10, "1E-6");
    EXPECT_TRUE(parseParameterText(edges, state, ValueReading::Strict).complete());
    EXPECT_EQ(state.shaftModel().Loads(1).RadialForce_XYPlane(), -1e12);
}

TEST(ReadDesignText, EchoedFieldsAreCutAndEscaped) {
    RunState state;
    state.standardChoosen = 1;
    const std::string longField = std::string(100000, '7') + "x";
    const ParameterTextResult tooLong = parseParameterText(replaceField(kExample, 5, longField), state);
    ASSERT_TRUE(tooLong.failed());
    EXPECT_LT(tooLong.message.size(), 200u) << tooLong.message;
    EXPECT_NE(tooLong.message.find("(100001 characters)"), std::string::npos) << tooLong.message;

    const std::string controls = std::string("1\x1b[31m\0\n", 8);
    const ParameterTextResult escaped = parseParameterText(replaceField(kExample, 7, controls), state);
    ASSERT_TRUE(escaped.failed());
    EXPECT_NE(escaped.message.find("\"1\\x1B[31m\\x00\\n\""), std::string::npos) << escaped.message;
}

TEST(ReadDesignText, DefaultShaftReadsBackUnchanged) {
    RunState state;
    state.standardChoosen = 1;
    EXPECT_TRUE(parseParameterText(kDefaultShaft, state).complete());
    EXPECT_EQ(buildParameterText(state, FixedLocaleSource::point()), kDefaultShaft);
}

namespace {

// A design as the designer window can make it: 1 to 25 sections of any type with positive
// dimensions, two supports with one of them rigid, 1 to 15 load stations, a material entry.
void randomDesign(std::mt19937& random, RunState& state) {
    auto uniform = [&](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    ZELMShafts& model = state.shaftModel();
    const int sections = pick(1, 25);
    while (model.Count() < sections) {
        model.AddSection(static_cast<int16_t>(pick(1, model.Count())), static_cast<int16_t>(pick(0, 1)));
    }
    while (model.Count() > sections) {
        model.RemoveSection(static_cast<int16_t>(pick(1, model.Count())));
    }
    for (int16_t i = 1; i <= model.Count(); ++i) {
        ShaftsSections& s = model.Section1(i);
        const double d = uniform(0.005, 0.3);
        const double l = uniform(0.002, 0.5);
        s.setSectionType(pick(0, 4));
        s.setDiameter(d);
        s.setLength(l);
        s.setFeatureSide(s.SectionType() == kSimpleShaft || s.SectionType() == kCone ? 0 : pick(-1, 0));
        s.setLengthN(0.1 * l);
        s.setGrooveWidth(uniform(0.01, 0.2) * l);
        s.setGrooveDiameter(0.9 * d);
        s.setActiveLength(uniform(0.3, 0.8) * l);
        s.setKeywayWidth(0.3 * d);
        s.setKeywayDepth(uniform(0.05, 0.3) * d);
        s.setKeywayLength(0.5 * l);
        s.setDistanceFromEdge(0.2 * l);
        s.setGrooveDepth(0.05 * d);
        s.setActiveGrooveLength(uniform(0.1, 0.5) * l);
        s.setRadius(0.06 * d);
        s.setThreadLength(0.2 * l);
        s.setSecondConeDiameter(uniform(0.005, 0.3));
    }
    for (int16_t i = 1; i <= 2; ++i) {
        const auto section = static_cast<int16_t>(pick(1, model.Count()));
        model.Supports(i).setElementNumber(section);
        model.Supports(i).setSupportDistance(pick(0, 3) == 0 ? 0.0
                                                             : uniform(0, model.Section1(section).Length()));
    }
    model.Supports(1).setAxiallyRigid(toFlag(pick(0, 1) == 1));
    model.CheckSupportsAxiallyRigid(1);
    model.ArrangeSupportsAscendingOrder();
    const int loads = pick(1, 15);
    while (model.LoadCount() < loads) {
        model.AddLoad();
    }
    for (int16_t i = 1; i <= model.LoadCount(); ++i) {
        ShaftsLoads& load = model.Loads(i);
        const auto section = static_cast<int16_t>(pick(1, model.Count()));
        load.setElementNumber(section);
        load.setloadDistance(uniform(0, model.Section1(section).Length()));
        load.setRadialForce_XYPlane(pick(0, 2) == 0 ? 0.0 : uniform(-1e5, 1e5));
        load.setRadialForce_XZPlane(uniform(-1e5, 1e5) * 1e-9);
        load.setBendingMoment_XYPlane(std::round(uniform(-500, 500) * 100) / 100);
        load.setBendingMoment_XZPlane(uniform(-500, 500));
        load.setAxialForce(uniform(-1e6, 1e6) * 1e10);
        load.setTorque(uniform(-1000, 1000));
    }
    model.ArrangeLoadsAscendingOrder();
    state.materialIndex = static_cast<int16_t>(pick(0, 11));
    state.modElasShaft = uniform(50000, 250000);
    state.modRigidity = uniform(20000, 100000);
    state.spMassShaft = uniform(1000, 9000);
}

} // namespace

TEST(DesignTextRoundTrip, WriteReadWriteGivesTheSameText) {
    std::mt19937 random(20261212);
    for (const LocaleSource* locale : {&FixedLocaleSource::point(), &FixedLocaleSource::comma()}) {
        for (int design = 0; design < 300; ++design) {
            RunState original;
            original.standardChoosen = static_cast<int16_t>(1 + design % 4);
            randomDesign(random, original);
            const std::string text = buildParameterText(original, *locale);

            RunState reread;
            reread.standardChoosen = original.standardChoosen;
            const ParameterTextResult result = parseParameterText(text, reread);
            ASSERT_TRUE(result.complete()) << result.message << "\n" << text;
            ASSERT_EQ(buildParameterText(reread, *locale), text);
            // Read under the other separator too: the reader takes either.
            const LocaleSource& other = locale == &FixedLocaleSource::point() ? FixedLocaleSource::comma()
                                                                              : FixedLocaleSource::point();
            ASSERT_EQ(buildParameterText(reread, other), buildParameterText(original, other));
        }
    }
}
