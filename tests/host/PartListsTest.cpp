// The part geometry of a design and the template's variable and feature lists for it.
#include "host/PartLists.h"
#include "host/PartBuilder.h"
#include "host/ShaftTemplate.h"
#include "model/ShaftLayout.h"
#include "support/ZelmError.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace zelm;

namespace {

std::vector<std::string> features(const PartLists& lists) {
    return {lists.featureNames.begin(), lists.featureNames.begin() + lists.featureCount};
}

std::vector<std::pair<std::string, double>> variables(const PartLists& lists) {
    std::vector<std::pair<std::string, double>> out;
    for (int16_t i = 0; i < lists.variableCount; ++i) {
        out.emplace_back(lists.partVariables[i].name, lists.partVariables[i].value);
    }
    return out;
}

void expectVariables(const PartLists& lists, const std::vector<std::pair<std::string, double>>& expected) {
    const auto actual = variables(lists);
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actual[i].first, expected[i].first) << "entry " << i;
        EXPECT_NEAR(actual[i].second, expected[i].second, 1e-9) << actual[i].first;
    }
}

// n simple sections of 0.02 m diameter and the given lengths.
ZELMShafts simpleShaft(const std::vector<double>& lengths) {
    ZELMShafts model;
    model.setCount(static_cast<int16_t>(lengths.size()));
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        ShaftsSections section;
        section.setDiameter(0.02);
        section.setLength(lengths[i]);
        model.Section1(static_cast<int16_t>(i + 1)) = section;
    }
    return model;
}

// The entries after the base entries of the sections.
std::vector<std::pair<std::string, double>> featureVariables(const PartLists& lists, int sections) {
    auto all = variables(lists);
    return {all.begin() + 3 * sections, all.end()};
}

} // namespace

TEST(PartLists, DefaultShaft) {
    const PartLists lists = makePartLists(ZELMShafts());
    const std::vector<std::string> names{"base_1", "base_2", "base_3",    "base_4", "base_5",
                                         "base_6", "kw_1",   "lockway_1", "kw_2",   "rw_1"};
    EXPECT_EQ(features(lists), names);
    expectVariables(
        lists,
        {{"shbase_l_1", 34},        {"shbase_con_r1_1", 11}, {"shbase_r_1", 11},      {"shbase_l_2", 20},
         {"shbase_con_r1_2", 14},   {"shbase_r_2", 14},      {"shbase_l_3", 8},       {"shbase_con_r1_3", 17},
         {"shbase_r_3", 17},        {"shbase_l_4", 6},       {"shbase_con_r1_4", 20}, {"shbase_r_4", 20},
         {"shbase_l_5", 40},        {"shbase_con_r1_5", 15}, {"shbase_r_5", 15},      {"shbase_l_6", 12},
         {"shbase_con_r1_6", 12.5}, {"shbase_r_6", 12.5},    {"shkw_dist_1", 3},      {"shkw_l_1", 28},
         {"shkw_b_1", 8},           {"shkw_of_1", 11},       {"shkw_dep_1", 9.9},     {"shln_rad_1", 14},
         {"shln_l_1", 7},           {"shln_t_1", 2},         {"shln_r_1", 2},         {"shln_dep_1", 5},
         {"shln_dist_1", 34},       {"shkw_dist_2", 71},     {"shkw_l_2", 28},        {"shkw_b_2", 8},
         {"shkw_of_2", 15},         {"shkw_dep_2", 9.9},     {"shrw_dist_1", 117},    {"shrw_rad_1", 10.5},
         {"shrw_r_1", 12.5},        {"shrw_m_1", 1.2}});
    EXPECT_EQ(lists.partVariables[38], PartVariable{});
    EXPECT_EQ(lists.featureNames[10], "");
    EXPECT_EQ(lists.partVariables.size(), 250u);
    EXPECT_EQ(lists.featureNames.size(), 41u);
}

TEST(PartLists, RingGrooveDistanceFromEitherEnd) {
    ZELMShafts model = simpleShaft({0.02, 0.03, 0.01});
    ShaftsSections& ring = model.Section1(3);
    ring.setSectionType(kRingGroove);
    ring.setLengthN(0.005);
    ring.setActiveLength(0.004);
    ring.setGrooveWidth(0.001);
    ring.setGrooveDiameter(0.018);
    EXPECT_EQ(featureVariables(makePartLists(model), 3)[0], std::make_pair(std::string("shrw_dist_1"), 55.0));
    ring.setFeatureSide(-1);
    EXPECT_EQ(featureVariables(makePartLists(model), 3)[0], std::make_pair(std::string("shrw_dist_1"), 54.0));
}

TEST(PartLists, CountersPerFeatureKind) {
    ZELMShafts model = simpleShaft({0.02, 0.03, 0.01, 0.02, 0.04, 0.02});
    for (int16_t i : {2, 5}) {
        model.Section1(i).setSectionType(kKeyway);
        model.Section1(i).setKeywayLength(0.01);
        model.Section1(i).setDistanceFromEdge(0.002);
    }
    model.Section1(5).setFeatureSide(-1);
    model.Section1(3).setSectionType(kLocknutGroove);
    model.Section1(6).setSectionType(kLocknutGroove);
    model.Section1(6).setFeatureSide(-1);
    const PartLists lists = makePartLists(model);
    const std::vector<std::string> tail{"kw_1", "lockway_1", "kw_2", "lockwayr_1"};
    const auto names = features(lists);
    EXPECT_EQ(std::vector<std::string>(names.begin() + 6, names.end()), tail);
    const auto vars = featureVariables(lists, 6);
    EXPECT_EQ(vars[0], std::make_pair(std::string("shkw_dist_1"), 22.0));
    EXPECT_EQ(vars[10].first, "shln_dist_1");
    EXPECT_DOUBLE_EQ(vars[10].second, 50.0) << "left end of section 3";
    EXPECT_EQ(vars[11].first, "shkw_dist_2");
    EXPECT_DOUBLE_EQ(vars[11].second, 120.0 - 2.0 - 10.0) << "right end of section 5 less edge and length";
    EXPECT_EQ(vars.back().first, "shlnr_dist_1");
    EXPECT_DOUBLE_EQ(vars.back().second, 140.0) << "right end of section 6";
}

TEST(PartLists, UnknownFeatureSide) {
    ZELMShafts model = simpleShaft({0.02, 0.03, 0.01});
    model.Section1(1).setSectionType(kRingGroove);
    model.Section1(1).setLengthN(0.005);
    model.Section1(1).setGrooveWidth(0.001);
    model.Section1(1).setActiveLength(0.014);
    model.Section1(2).setSectionType(kKeyway);
    model.Section1(2).setDistanceFromEdge(0.005);
    model.Section1(3).setSectionType(kLocknutGroove);
    for (int16_t i = 1; i <= 3; ++i) {
        model.Section1(i).setFeatureSide(1);
    }
    const PartLists lists = makePartLists(model);
    const std::vector<std::string> tail{"rw_1", "kw_1"};
    const auto names = features(lists);
    EXPECT_EQ(std::vector<std::string>(names.begin() + 3, names.end()), tail) << "no locknut groove";
    const auto vars = featureVariables(lists, 3);
    ASSERT_EQ(vars.size(), 9u);
    EXPECT_EQ(vars[0], std::make_pair(std::string("shrw_dist_1"), 0.0));
    EXPECT_EQ(vars[4], std::make_pair(std::string("shkw_dist_1"), 0.0));
}

TEST(PartLists, ConeHasTwoRadiusEntries) {
    ZELMShafts model = simpleShaft({0.02, 0.03});
    model.Section1(2).setSectionType(kCone);
    model.Section1(2).setSecondConeDiameter(0.03);
    const PartLists lists = makePartLists(model);
    EXPECT_EQ(lists.featureCount, 2);
    const auto vars = variables(lists);
    ASSERT_EQ(vars.size(), 7u);
    EXPECT_EQ(vars[4], std::make_pair(std::string("shbase_con_r1_2"), 10.0));
    EXPECT_EQ(vars[6], std::make_pair(std::string("shbase_con_r1_2"), 15.0));
}

TEST(PartLists, FortyOneFeatureNamesFitAndFortyTwoFail) {
    // 25 sections with 16 features is the most the designer allows.
    ZELMShafts model = simpleShaft(std::vector<double>(25, 0.01));
    for (int16_t i = 1; i <= 16; ++i) {
        model.Section1(i).setSectionType(i <= 4 ? kRingGroove : i <= 8 ? kKeyway : kLocknutGroove);
        model.Section1(i).setFeatureSide(i % 2 == 0 ? 0 : -1);
        model.Section1(i).setLengthN(0.002);
        model.Section1(i).setGrooveWidth(0.001);
        model.Section1(i).setActiveLength(0.007);
    }
    const PartLists lists = makePartLists(model);
    EXPECT_EQ(lists.featureCount, 41);
    EXPECT_EQ(lists.featureNames[40], "lockway_4");

    model.Section1(17).setSectionType(kLocknutGroove);
    try {
        makePartLists(partDesign(model));
        FAIL() << "42 feature names were accepted";
    } catch (const ZelmError& error) {
        EXPECT_EQ(error.kind(), ErrorKind::IndexOutOfRange);
    }
}

TEST(PartLists, ADesignPastTheSectionRulesIsRefusedNamingTheSection) {
    // A stored design read as the window reads it may hold what the window would not make.
    ZELMShafts model = simpleShaft(std::vector<double>(6, 0.01));
    for (int16_t i = 1; i <= 5; ++i) {
        model.Section1(i).setSectionType(kKeyway);
    }
    try {
        makePartLists(model);
        FAIL() << "five keyways were accepted";
    } catch (const ZelmError& error) {
        EXPECT_EQ(error.kind(), ErrorKind::IndexOutOfRange);
        EXPECT_EQ(std::string(error.what()), "section 5 is one more than a shaft holds: at most 4 keyways");
    }

    model = simpleShaft({0.02, 0.03, 0.01});
    ShaftsSections& ring = model.Section1(3);
    ring.setSectionType(kRingGroove);
    ring.setFeatureSide(-1);
    ring.setLengthN(0.005);
    ring.setGrooveWidth(0.001);
    ring.setActiveLength(0.003);
    try {
        makePartLists(model);
        FAIL() << "an inconsistent ring groove was accepted";
    } catch (const PartBuildError& error) {
        EXPECT_EQ(error.number(), PartFailure::FeatureDoesNotFit);
        EXPECT_NE(std::string(error.what())
                      .find("groove distance 0.005 m + groove width 0.001 m + active "
                            "length 0.003 m must equal the section length 0.01 m"),
                  std::string::npos)
            << error.what();
    }
}

TEST(PartLists, ValueBeyondTheRangeOfANumberFails) {
    // Finite in metres, infinite in millimetres: the builder never sees it.
    for (const bool length : {true, false}) {
        ZELMShafts model = simpleShaft({0.02, 0.03});
        if (length) {
            model.Section1(2).setLength(1e306);
        } else {
            model.Section1(1).setDiameter(1e306);
        }
        try {
            makePartLists(model);
            FAIL() << (length ? "length" : "diameter");
        } catch (const ZelmError& error) {
            EXPECT_EQ(error.kind(), ErrorKind::Overflow);
        }
    }
}

namespace {

// The geometry the part builder reads back from lists through the shaft template.
ShaftGeometry readBack(const PartLists& lists) {
    static const ShaftTemplate shaftTemplate =
        ShaftTemplate::read(std::string(ZELM_SOURCE_DIR) + "/data/templates/ZELM_Shaft.par");
    return shaftTemplate.geometry(lists.partVariables, lists.featureNames);
}

// Ten sections of lengths that do not sum exactly, with every feature kind, both locknut ends
// (a right end listed before a left one), measured from either side, and two cones.
ZELMShafts everyFeatureShaft() {
    ZELMShafts model =
        simpleShaft({0.0123, 0.017, 0.0311, 0.041, 0.0071, 0.0093, 0.0201, 0.0333, 0.0097, 0.0149});
    auto ringGroove = [&](int16_t i, int16_t side) {
        ShaftsSections& s = model.Section1(i);
        s.setSectionType(kRingGroove);
        s.setFeatureSide(side);
        s.setLengthN(0.0041);
        s.setGrooveWidth(0.0011);
        s.setActiveLength(s.Length() - (s.LengthN() + s.GrooveWidth()));
        s.setGrooveDiameter(0.0187);
    };
    auto keyway = [&](int16_t i, int16_t side) {
        ShaftsSections& s = model.Section1(i);
        s.setSectionType(kKeyway);
        s.setFeatureSide(side);
        s.setDistanceFromEdge(0.0021);
        s.setKeywayLength(0.0163);
        s.setKeywayWidth(0.006);
        s.setKeywayDepth(0.0035);
    };
    auto locknut = [&](int16_t i, int16_t side) {
        ShaftsSections& s = model.Section1(i);
        s.setSectionType(kLocknutGroove);
        s.setFeatureSide(side);
        s.setActiveGrooveLength(0.0047);
        s.setGrooveWidth(0.0043);
        s.setGrooveDepth(0.0017);
        s.setRadius(0.0013);
    };
    auto cone = [&](int16_t i, double secondDiameter) {
        model.Section1(i).setSectionType(kCone);
        model.Section1(i).setSecondConeDiameter(secondDiameter);
    };
    cone(1, 0.026);
    ringGroove(3, 0);
    keyway(4, -1);
    locknut(5, -1);
    locknut(6, 0);
    ringGroove(7, -1);
    keyway(8, 0);
    cone(9, 0.0137);
    locknut(10, -1);
    model.Section1(2).setDiameter(0.0333);
    return model;
}

} // namespace

TEST(PartDesign, TheBuilderReadsTheDesignsGeometryBackFromItsLists) {
    const struct {
        const char* name;
        ZELMShafts model;
    } cases[] = {{"default shaft", ZELMShafts()}, {"every feature", everyFeatureShaft()}};
    for (const auto& c : cases) {
        const PartDesign design = partDesign(c.model);
        const ShaftGeometry built = readBack(makePartLists(design));
        EXPECT_EQ(built.sections, design.geometry.sections) << c.name;
        EXPECT_EQ(built.ringGrooves, design.geometry.ringGrooves) << c.name;
        EXPECT_EQ(built.keyways, design.geometry.keyways) << c.name;
        EXPECT_EQ(built.locknutGrooves, design.geometry.locknutGrooves) << c.name;
        EXPECT_TRUE(built == design.geometry) << c.name;
    }
}

TEST(PartDesign, PositionsComeFromTheShaftsLayout) {
    const ZELMShafts model = everyFeatureShaft();
    const ShaftLayout layout(model);
    const ShaftGeometry geometry = partDesign(model).geometry;
    ASSERT_EQ(geometry.sections.size(), 10u);
    for (int16_t i = 1; i <= 10; ++i) {
        EXPECT_EQ(geometry.sections[static_cast<std::size_t>(i - 1)].start, layout.sectionStart(i)) << i;
    }
    EXPECT_EQ(geometry.totalLength(), layout.sectionEnd(10));
    EXPECT_EQ(geometry.sections[0].endRadius, 13.0);
    EXPECT_EQ(geometry.sections[8].endRadius, 0.0137 * 1000.0 / 2.0);

    // Grooves at a left end come first, each kind by its number.
    ASSERT_EQ(geometry.locknutGrooves.size(), 3u);
    const LocknutGrooveGeometry& left = geometry.locknutGrooves[0];
    EXPECT_EQ(left.name, "lockway_1");
    EXPECT_EQ(left.end, layout.sectionStart(6));
    EXPECT_EQ(geometry.locknutGrooves[1].name, "lockwayr_1");
    EXPECT_EQ(geometry.locknutGrooves[1].end, layout.sectionEnd(5));
    EXPECT_EQ(geometry.locknutGrooves[2].name, "lockwayr_2");
    EXPECT_EQ(geometry.locknutGrooves[2].end, layout.sectionEnd(10));

    ASSERT_EQ(geometry.keyways.size(), 2u);
    EXPECT_EQ(geometry.keyways[0].position, layout.sectionEnd(4) - 0.0021 * 1000.0 - 0.0163 * 1000.0);
    EXPECT_EQ(geometry.keyways[1].position, layout.sectionStart(8) + 0.0021 * 1000.0);
    ASSERT_EQ(geometry.ringGrooves.size(), 2u);
    EXPECT_EQ(geometry.ringGrooves[0].position, layout.sectionStart(3) + 0.0041 * 1000.0);
    EXPECT_EQ(geometry.ringGrooves[1].position,
              layout.sectionStart(7) + model.Section1(7).ActiveLength() * 1000.0);

    const std::vector<std::string> listed{"rw_1", "kw_1", "lockwayr_1", "lockway_1",
                                          "rw_2", "kw_2", "lockwayr_2"};
    const auto names = features(makePartLists(model));
    EXPECT_EQ(std::vector<std::string>(names.begin() + 10, names.end()), listed) << "section order";
}
