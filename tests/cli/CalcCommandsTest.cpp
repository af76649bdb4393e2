// The calc subcommand, run as a user runs it, against golden outputs and the statics. Set
// ZELM_REGENERATE_GOLDEN=1 to rewrite the golden files (that run fails), then read the diff before
// committing.
#include "CliTestSupport.h"
#include "host/DesignText.h"
#include "model/RunState.h"
#include "support/LocaleSource.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace zelm::clitest;

const std::filesystem::path kGolden = testSourceFolder() / "golden/calc";

CliRun runCli(const std::string& arguments, const std::optional<std::string>& input = std::nullopt) {
    return zelm::clitest::runCli(arguments, inGoldenFolder(kGolden, input));
}

// Same structure and keys; numbers equal to 1e-12 of their magnitude.
void expectSameJson(const nlohmann::json& actual, const nlohmann::json& expected, const std::string& path) {
    if (expected.is_number()) {
        ASSERT_TRUE(actual.is_number()) << path;
        const double a = actual.get<double>(), b = expected.get<double>();
        EXPECT_NEAR(a, b, 1e-12 * std::max({std::fabs(a), std::fabs(b), 1e-9})) << path;
        return;
    }
    ASSERT_EQ(actual.type(), expected.type()) << path;
    if (expected.is_object()) {
        std::vector<std::string> actualKeys, expectedKeys;
        for (const auto& [key, value] : actual.items()) {
            actualKeys.push_back(key);
        }
        for (const auto& [key, value] : expected.items()) {
            expectedKeys.push_back(key);
        }
        ASSERT_EQ(actualKeys, expectedKeys) << path;
        for (const auto& key : expectedKeys) {
            expectSameJson(actual[key], expected[key], path + "." + key);
        }
    } else if (expected.is_array()) {
        ASSERT_EQ(actual.size(), expected.size()) << path;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            expectSameJson(actual[i], expected[i], path + "[" + std::to_string(i) + "]");
        }
    } else {
        EXPECT_EQ(actual, expected) << path;
    }
}

void expectGoldenJson(const std::string& actual, const std::string& goldenName) {
    const auto golden = kGolden / goldenName;
    if (regenerateGolden(golden, actual)) {
        return;
    }
    ASSERT_TRUE(std::filesystem::exists(golden)) << golden;
    const auto parsedActual = nlohmann::ordered_json::parse(actual);
    const auto parsedExpected = nlohmann::ordered_json::parse(readFile(golden));
    expectSameJson(nlohmann::json(parsedActual), nlohmann::json(parsedExpected), goldenName);
    // Key order as printed.
    std::vector<std::string> keys;
    for (const auto& [key, value] : parsedActual.items()) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys.front(), "total_length_mm");
}

void expectNoNonFinite(const std::string& text) {
    for (const char* word : {"inf", "nan", "null", "NaN", "Infinity"}) {
        EXPECT_EQ(text.find(word), std::string::npos) << word;
    }
}

// One golden output of the calc folder: every <golden>.args there holds the arguments whose output
// <golden> is (JSON when it ends in .json), one of them the design file.
struct CalcCase {
    std::string golden;
    std::string arguments;
    std::string design;
};

std::vector<CalcCase> calcCases() {
    std::vector<CalcCase> cases;
    for (const auto& entry : std::filesystem::directory_iterator(kGolden)) {
        if (entry.path().extension() != ".args") {
            continue;
        }
        std::string arguments = readFile(entry.path());
        arguments = arguments.substr(0, arguments.find('\n'));
        // The design is the argument that names a .txt file.
        static const std::regex designFile(R"((\S+\.txt)\b)");
        std::smatch match;
        if (!std::regex_search(arguments, match, designFile)) {
            ADD_FAILURE() << entry.path() << " names no design file";
            continue;
        }
        cases.push_back({entry.path().stem().string(), arguments, match[1]});
    }
    std::sort(cases.begin(), cases.end(),
              [](const CalcCase& a, const CalcCase& b) { return a.golden < b.golden; });
    return cases;
}

TEST(CalcCommand, GoldenReportsAndJson) {
    const auto cases = calcCases();
    ASSERT_FALSE(cases.empty());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.golden);
        const CliRun run = runCli(c.arguments);
        ASSERT_EQ(run.status, 0) << c.arguments << ": " << run.err;
        EXPECT_EQ(run.err, "") << c.arguments;
        expectNoNonFinite(run.out);
        if (c.golden.ends_with(".json")) {
            expectGoldenJson(run.out, c.golden);
        } else {
            expectGoldenText(run.out, kGolden / c.golden);
        }
    }
}

// Statics every calculated design must satisfy, whatever its golden output says: the reactions
// balance the radial forces and the weight in both planes, the deflection is 0 at both supports,
// and shear force and bending moment are 0 at a free end of the shaft.
TEST(CalcCommand, EveryGoldenDesignSatisfiesTheStatics) {
    std::set<std::string> designs;
    for (const auto& c : calcCases()) {
        designs.insert(c.design);
    }
    for (const auto& design : designs) {
        SCOPED_TRACE(design);
        zelm::RunState state;
        std::string text = readFile(kGolden / design);
        text.erase(text.find_last_not_of(" \t\r\n") + 1);
        state.standardChoosen = static_cast<int16_t>(text.at(6) - '0');
        ASSERT_TRUE(zelm::parseParameterText(text, state).complete());
        const zelm::ZELMShafts& shaft = state.shaftModel();

        const CliRun first = runCli("calc --json " + design);
        ASSERT_EQ(first.status, 0) << first.err;
        const double length = nlohmann::json::parse(first.out)["total_length_mm"].get<double>();
        const CliRun run = runCli("calc --json --tables --at 0," + std::to_string(length) + " " + design);
        ASSERT_EQ(run.status, 0) << run.err;
        const auto out = nlohmann::json::parse(run.out);
        const auto& supports = out["supports"];
        ASSERT_EQ(supports.size(), 2u);

        double forceXY = out["shaft_weight_N"].get<double>(), forceXZ = 0.0, scale = forceXY;
        for (int16_t j = 1; j <= shaft.LoadCount(); ++j) {
            forceXY += shaft.Loads(j).RadialForce_XYPlane();
            forceXZ += shaft.Loads(j).RadialForce_XZPlane();
            scale += std::fabs(shaft.Loads(j).RadialForce_XYPlane()) +
                     std::fabs(shaft.Loads(j).RadialForce_XZPlane());
        }
        const double tolerance = 1e-9 * std::max(scale, 1.0);
        EXPECT_NEAR(supports[0]["reaction_xy_N"].get<double>() + supports[1]["reaction_xy_N"].get<double>(),
                    forceXY, tolerance);
        EXPECT_NEAR(supports[0]["reaction_xz_N"].get<double>() + supports[1]["reaction_xz_N"].get<double>(),
                    forceXZ, tolerance);

        const auto& tables = out["tables"];
        const double last = std::floor(length);
        for (const auto& support : supports) {
            const double position = support["position_mm"].get<double>();
            const auto entry = static_cast<std::size_t>(std::min(std::nearbyint(position), last));
            EXPECT_EQ(tables["deflection_xy_mm"][entry].get<double>(), 0.0) << position;
            EXPECT_EQ(tables["deflection_xz_mm"][entry].get<double>(), 0.0) << position;
        }

        // An end is free when no support and no load stands on it.
        std::vector<double> positions;
        for (const auto& support : supports) {
            positions.push_back(support["position_mm"].get<double>());
        }
        for (const auto& load : out["loads"]) {
            positions.push_back(load["position_mm"].get<double>());
        }
        const auto& points = out["points"];
        ASSERT_EQ(points.size(), 2u);
        for (const auto& [point, end] : {std::pair{points[0], 0.0}, std::pair{points[1], length}}) {
            if (std::any_of(positions.begin(), positions.end(),
                            [&](double x) { return std::fabs(x - end) <= 1e-9 * std::max(length, 1.0); })) {
                continue;
            }
            for (const char* key : {"shear_force_xy_N", "shear_force_xz_N"}) {
                EXPECT_NEAR(point[key].get<double>(), 0.0, tolerance) << key << " at " << end;
            }
            for (const char* key : {"bending_moment_xy_Nm", "bending_moment_xz_Nm"}) {
                EXPECT_NEAR(point[key].get<double>(), 0.0, tolerance * std::max(length, 1.0) / 1000.0)
                    << key << " at " << end;
            }
        }
    }
}

TEST(CalcCommand, JsonAgreesWithItselfAndTheStatics) {
    const CliRun run = runCli("calc --json --tables --at 330 -", readFile(kGolden / "gearbox-shaft.txt"));
    ASSERT_EQ(run.status, 0) << run.err;
    const auto out = nlohmann::json::parse(run.out);
    // Reactions balance the radial forces (and the weight in the xy plane).
    const auto& s = out["supports"];
    EXPECT_NEAR(s[0]["reaction_xy_N"].get<double>() + s[1]["reaction_xy_N"].get<double>(),
                300 + 4000 - 2500 + out["shaft_weight_N"].get<double>(), 1e-9);
    EXPECT_NEAR(s[0]["reaction_xz_N"].get<double>() + s[1]["reaction_xz_N"].get<double>(), -1500 + 3000 + 600,
                1e-9);
    // Support 2's rotation is the slope table at its rounded position; support 1's is the engine's.
    const auto& tables = out["tables"];
    EXPECT_EQ(tables["slope_xy_rad"].size(), 801u);
    EXPECT_EQ(s[1]["rotation_xy_rad"], tables["slope_xy_rad"][745]);
    EXPECT_EQ(s[0]["rotation_xz_rad"], s[0]["engine_rotation_xz_rad"]);
    EXPECT_NE(s[1]["rotation_xz_rad"], s[1]["engine_rotation_xz_rad"]);
    // Load deflections come from the tables at the rounded positions.
    EXPECT_EQ(out["loads"][1]["position_mm"].get<double>(), 330.0);
    EXPECT_EQ(out["loads"][1]["deflection_xz_mm"], tables["deflection_xz_mm"][330]);
    // The tables are built in one sweep, the points by direct sums: equal to rounding.
    const double table = tables["moment_sum_Nm"][330].get<double>();
    EXPECT_NEAR(out["points"][0]["bending_moment_sum_Nm"].get<double>(), table, 1e-12 * table);
}

TEST(CalcCommand, MaterialFromTheText) {
    // E and density 0 in the text become 210000 and 7850; the modulus of rigidity stays.
    const CliRun run = runCli("calc --json gearbox-typed-material.txt");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto material = nlohmann::json::parse(run.out)["material"];
    EXPECT_EQ(material["E_N_per_mm2"].get<double>(), 210000.0);
    EXPECT_EQ(material["G_N_per_mm2"].get<double>(), 26000.0);
    EXPECT_EQ(material["density_kg_per_m3"].get<double>(), 7850.0);
}

// One simple section of length L m on two supports (at 0 and at S2 m), with a load of 1000 N.
std::string oneSectionShaft(const std::string& length, const std::string& support2) {
    return "ZELMSH1#ER#1#ER#2#ER#1#ER#0#ER#0.02#ER#" + length + "#ER#False#ER#1#ER#0#ER#True#ER#1#ER#" +
           support2 +
           "#ER#False#ER#1#ER#0.05#ER#1000#ER#0#ER#0#ER#0#ER#0#ER#0#ER#0#ER#210000#ER#81000#ER#7850";
}

TEST(CalcCommand, RefusedAndUnreadableDesigns) {
    const struct {
        std::string arguments;
        int status;
        std::string message;
        std::optional<std::string> input = std::nullopt;
    } cases[] = {
        {"calc ../drawing/unbalanced-torque.txt", 3, "The torques of the load stations must add up to zero."},
        {"calc coinciding-supports.txt", 3, "Two supports stand at the same position."},
        {"calc three-supports.txt", 3, "the shaft has 3 supports; the calculation needs exactly two"},
        {"calc loads-out-of-order.txt", 3, "loads are not in ascending order"},
        {"calc support-on-missing-section.txt", 3,
         "support 2 stands on section 9; the shaft has sections 1 to 4"},
        {"calc support-beyond-its-section.txt", 3,
         "support 2 stands 300 mm into section 4, which is only 150 mm long"},
        {"calc -", 3, "support 1 stands on section 1; the shaft has no sections",
         "ZELMSH1#ER#0#ER#2#ER#0#ER#1#ER#0#ER#True#ER#1#ER#0#ER#False#ER#0#ER#210000#ER#81000#ER#7850"},
        {"calc -", 2, "field 7: the length of section 1 is 1e+306 m; the calculation takes dimensions",
         oneSectionShaft("1E+306", "1E+306")},
        {"calc -", 3,
         "the shaft is 2000000 mm long; the results are tabulated at every millimetre for at most 1000000 mm",
         oneSectionShaft("2000", "2000")},
        {"calc missing-file.txt", 2, "missing-file.txt: the design file cannot be opened"},
        {"calc .", 2, ".: is a folder, not a design file"},
        {"calc -", 2, "standard input: the design text is empty", ""},
        {"calc -", 2, "", readFile(kGolden / "ZELM.conf")},
        {"calc --at 121 default-shaft.txt", 2, "--at: 121 mm lies beyond the shaft (0 to 120 mm)"},
        {"calc --at 12.5x default-shaft.txt", 2, "is not a position in mm"},
        {"calc --at 1,,2 default-shaft.txt", 2, "\"\" is not a position in mm"},
    };
    for (const auto& c : cases) {
        const CliRun run = runCli(c.arguments, c.input);
        EXPECT_EQ(run.status, c.status) << c.arguments << ": " << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.arguments << ": " << run.err;
        EXPECT_EQ(run.out, "") << c.arguments;
    }
}

TEST(CalcCommand, AFarSupportIsRefusedOnReadingOrNamedReadably) {
    const CliRun far = runCli("calc -", oneSectionShaft("0.1", "1E+300"));
    EXPECT_EQ(far.status, 2);
    EXPECT_NE(
        far.err.find("field 13: the distance of support 2 is 1e+300 m; the calculation takes distances up "
                     "to 100000 m"),
        std::string::npos)
        << far.err;
    const CliRun beyond = runCli("calc -", oneSectionShaft("0.1", "999.9999"));
    EXPECT_EQ(beyond.status, 3);
    EXPECT_NE(beyond.err.find("support 2 stands 999999.9 mm into section 1, which is only 100 mm long"),
              std::string::npos)
        << beyond.err;
}

TEST(CalcCommand, CommaDecimalTextReadsLikeThePointText) {
    // A design text written with decimal commas gives the same results.
    std::string text = readFile(kGolden / "gearbox-shaft.txt");
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '.') {
            text[i] = ',';
        }
    }
    const CliRun comma = runCli("calc --json -", text);
    const CliRun point = runCli("calc --json gearbox-shaft.txt");
    ASSERT_EQ(comma.status, 0) << comma.err;
    EXPECT_EQ(comma.out, point.out);
}

TEST(CalcCommand, ALoadAtTheEndOfAShaftEndingAtHalfAMillimetre) {
    // Sections of 4 mm and 37.5 mm make a shaft of 41.5 mm whose tables are written up to 41 mm;
    // load 1 at its end takes that last entry, like a support there.
    const std::string text =
        "ZELMSH1#ER#2#ER#2#ER#1#ER#0#ER#0.03#ER#0.004#ER#False#ER#0#ER#0.03#ER#0.0375#ER#"
        "False#ER#1#ER#0#ER#True#ER#2#ER#0.02#ER#False#ER#2#ER#0.0375#ER#100#ER#0#ER#0#"
        "ER#0#ER#0#ER#0#ER#0#ER#210000#ER#81000#ER#7850";
    const CliRun json = runCli("calc --json --tables -", text);
    ASSERT_EQ(json.status, 0) << json.err;
    const auto results = nlohmann::json::parse(json.out);
    EXPECT_EQ(results["total_length_mm"].get<double>(), 41.5);
    EXPECT_EQ(results["loads"][0]["position_mm"].get<double>(), 41.5);
    const double deflection = results["loads"][0]["deflection_xy_mm"].get<double>();
    EXPECT_EQ(deflection, results["tables"]["deflection_xy_mm"][41].get<double>());
    EXPECT_NE(deflection, 0.0);
    const double reactions = results["supports"][0]["reaction_xy_N"].get<double>() +
                             results["supports"][1]["reaction_xy_N"].get<double>();
    EXPECT_NEAR(reactions, 100 + results["shaft_weight_N"].get<double>(), 1e-9);
}

// The golden folder's settings under another locale.
CliOptions underLocale(const std::string& locale) {
    CliOptions options = inGoldenFolder(kGolden);
    options.environment += " LC_ALL=" + locale;
    return options;
}

TEST(CalcCommand, PositionsAreNeverAmbiguous) {
    const CliRun point = runCli("calc --json --at 30,60 default-shaft.txt");
    ASSERT_EQ(point.status, 0) << point.err;
    const auto expected = nlohmann::json::parse(point.out)["points"];
    ASSERT_EQ(expected.size(), 2u);
    for (const char* locale : {"C", "de_DE.UTF-8"}) {
        for (const char* at : {"--at '30;60'", "--at 30 --at 60", "--at 30 --at '60'"}) {
            const CliRun run = zelm::clitest::runCli(std::string("calc --json ") + at + " default-shaft.txt",
                                                     underLocale(locale));
            ASSERT_EQ(run.status, 0) << locale << " " << at << ": " << run.err;
            EXPECT_EQ(nlohmann::json::parse(run.out)["points"], expected) << locale << " " << at;
        }
    }
    // Under a decimal-comma locale "125,5" could be one position or two: refused, saying how to write it.
    const CliRun comma =
        zelm::clitest::runCli("calc --at 12,5 default-shaft.txt", underLocale("de_DE.UTF-8"));
    EXPECT_EQ(comma.status, 2);
    EXPECT_NE(comma.err.find("\"12,5\" is ambiguous under a decimal-comma locale"), std::string::npos)
        << comma.err;
    EXPECT_NE(comma.err.find("--at '12.5;30'"), std::string::npos) << comma.err;
    EXPECT_EQ(comma.out, "");

    const CliRun huge = runCli("calc --at 1e308 default-shaft.txt");
    EXPECT_EQ(huge.status, 2);
    EXPECT_NE(huge.err.find("--at: 1e+308 mm lies beyond the shaft"), std::string::npos) << huge.err;
    EXPECT_LT(huge.err.size(), 200u);
}

TEST(CalcCommand, TablesAreReadableWithoutJson) {
    const CliRun run = runCli("calc --tables default-shaft.txt");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto header = run.out.find("\nx (mm)\tM xy (N·m)");
    ASSERT_NE(header, std::string::npos) << run.out;
    const auto json = nlohmann::json::parse(runCli("calc --json --tables default-shaft.txt").out)["tables"];
    // One line per millimetre after the header, the same values as the JSON's.
    std::istringstream lines(run.out.substr(header + 1));
    std::string line;
    std::getline(lines, line);
    std::size_t k = 0;
    for (; std::getline(lines, line); ++k) {
        std::istringstream cells(line);
        std::string cell;
        std::getline(cells, cell, '\t');
        EXPECT_EQ(cell, std::to_string(k));
        std::getline(cells, cell, '\t');
        EXPECT_NEAR(std::stod(cell), json["moment_xy_Nm"][k].get<double>(),
                    1e-9 * (1 + std::fabs(std::stod(cell))));
    }
    EXPECT_EQ(k, json["moment_xy_Nm"].size());
}

TEST(CalcCommand, ResultsBeyondTheLinearTheoryCarryAWarning) {
    // The default shaft with its third section 100 m long: slopes of thousands of degrees.
    zelm::RunState design;
    design.standardChoosen = 1;
    design.setDefaultMaterialValues();
    design.shaftModel().Section1(3).setLength(100.0);
    const auto file = uniqueWorkFile(".txt");
    writeFile(file, zelm::buildParameterText(design, zelm::FixedLocaleSource::point()));
    CliOptions options;
    options.environment = "LC_ALL=C " + settingsAssignment(ZELM_DATA_DIR "/ZELM.conf");
    const CliRun beyond = zelm::clitest::runCli("calc " + quoted(file.string()), options);
    ASSERT_EQ(beyond.status, 0) << beyond.err;
    EXPECT_TRUE(
        std::regex_search(beyond.out, std::regex("\nResults beyond the linear beam theory: the largest "
                                                 "slope is [0-9]+\\.[0-9]°, while")))
        << beyond.out;
    const CliRun within =
        zelm::clitest::runCli("calc " + quoted((kGolden / "default-shaft.txt").string()), options);
    ASSERT_EQ(within.status, 0) << within.err;
    EXPECT_EQ(within.out.find("linear beam theory"), std::string::npos);
}

} // namespace
