// The check subcommand, run as a user runs it.
#include "CliTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace zelm::clitest;

const std::filesystem::path kGolden = testSourceFolder() / "golden/calc";

CliRun run(const std::string& arguments) {
    return runCli(arguments, inGoldenFolder(kGolden));
}

TEST(CheckCommand, PrintsTheFourBlocksWithVerdicts) {
    const CliRun r = run("check --yield 300 --tensile 500 --speed 1000 default-shaft.txt");
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* block : {"Static strength: ok", "Bending critical speed: ok", "Bearing slopes: ok",
                              "Verification against the exact elastic line", "no notch factors applied",
                              "equilibrium residuals"}) {
        EXPECT_NE(r.out.find(block), std::string::npos) << block << "\n" << r.out;
    }
}

TEST(CheckCommand, AnExceededCheckIsAResultNotAnError) {
    const CliRun r = run("check --json --yield 0.001 --bearing1 plain default-shaft.txt");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto json = nlohmann::json::parse(r.out);
    EXPECT_EQ(json["strength"]["verdict"], "exceeded");
    EXPECT_TRUE(json["strength"]["safety_tensile"].is_null());
    EXPECT_EQ(json["critical_speed"]["verdict"], "not checked");
    EXPECT_GT(json["critical_speed"]["finite_element_rpm"].get<double>(), 0.0);
    EXPECT_EQ(json["bearing_slopes"]["supports"][0]["type"], "plain");
    EXPECT_EQ(json["bearing_slopes"]["supports"][1]["type"], "deep-groove-ball");
    EXPECT_FALSE(json["verification"]["deviations"].empty());
}

TEST(CheckCommand, WithoutStrengthValuesStrengthIsNotChecked) {
    const CliRun r = run("check --json default-shaft.txt");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(nlohmann::json::parse(r.out)["strength"]["verdict"], "not checked");
}

TEST(CheckCommand, TheExactMethodEverywhere) {
    // With --method exact the product's slopes and deflections are the exact line's: the
    // verification finds them equal, and calc and graph run on the same line.
    const CliRun checked = run("check --json --method exact gearbox-shaft.txt");
    ASSERT_EQ(checked.status, 0) << checked.err;
    const auto checks = nlohmann::json::parse(checked.out);
    EXPECT_EQ(checks["method"], "exact");
    int compared = 0;
    for (const auto& d : checks["verification"]["deviations"]) {
        const std::string quantity = d["quantity"];
        if (quantity.rfind("reaction", 0) != 0 && !d["deviation_percent"].is_null()) {
            EXPECT_LT(std::fabs(d["deviation_percent"].get<double>()), 1e-6) << quantity;
            ++compared;
        }
    }
    EXPECT_GT(compared, 8);
    const CliRun calc = run("calc --json --method exact gearbox-shaft.txt");
    ASSERT_EQ(calc.status, 0) << calc.err;
    const auto results = nlohmann::json::parse(calc.out);
    EXPECT_EQ(results["method"], "exact");
    EXPECT_EQ(nlohmann::json::parse(run("calc --json gearbox-shaft.txt").out)["method"], "millimetre");
    const CliRun graph = run("graph --method exact --kind 3 --cursor-mm 400 --ops gearbox-shaft.txt");
    EXPECT_EQ(graph.status, 0) << graph.err;
}

TEST(CheckCommand, RefusesBadOptions) {
    struct Case {
        const char* arguments;
        const char* message;
    } cases[] = {
        {"check --bearing1 ball default-shaft.txt", "not a bearing type"},
        {"check --yield -5 default-shaft.txt", "must be a number above 0"},
        {"check --speed 0 default-shaft.txt", "must be a number above 0"},
        // Numbers are decimal, and an option given is never ignored.
        {"check --yield '' default-shaft.txt", "--yield: \"\" is not a decimal number"},
        {"check --tensile 0x10 default-shaft.txt", "--tensile: \"0x10\" is not a decimal number"},
        {"check --speed 1e5x default-shaft.txt", "--speed: \"1e5x\" is not a decimal number"},
        {"report --yield inf --html x.html default-shaft.txt", "--yield: \"inf\" is not a decimal number"},
        {"check missing.txt", "cannot be opened"},
        {"check --method exakt default-shaft.txt", "--method"},
    };
    for (const auto& c : cases) {
        const CliRun r = run(c.arguments);
        EXPECT_EQ(r.status, 2) << c.arguments;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.arguments << ": " << r.err;
    }
}

// The sign-off checks with a settings record: every notch of the gearbox shaft in the notch table
// (shoulders, the keyway, the press-fit seat, the plain sections), the shoulders the record gives
// no radius for "not checked", and both bearings' lives (one from the user's bearing file).
TEST(CheckCommand, FatigueAtEveryNotchAndBearingLivesFromTheSettings) {
    const CliRun r = run("check --json --settings gearbox-checks.json gearbox-shaft.txt");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto json = nlohmann::json::parse(r.out);
    const auto& fatigue = json["fatigue"];
    EXPECT_EQ(fatigue["load_case"], 2);
    EXPECT_EQ(fatigue["material"]["class"], "quenched-tempered");
    std::set<std::string> kinds;
    int unknownRadius = 0;
    for (const auto& notch : fatigue["notches"]) {
        kinds.insert(notch["kind"].get<std::string>());
        if (notch.contains("not_checked")) {
            EXPECT_EQ(notch["not_checked"], "fillet radius unknown");
            EXPECT_EQ(notch["kind"], "shoulder");
            EXPECT_EQ(notch["verdict"], "not checked");
            ++unknownRadius;
        } else {
            for (const char* key : {"x_mm", "d_mm", "beta_b", "beta_t", "K2", "KF_sigma", "K_sigma", "K_tau",
                                    "sigma_bWK", "tau_tWK", "psi_b", "sigma_bADK", "S_D", "S_F"}) {
                EXPECT_TRUE(notch.contains(key)) << key;
            }
        }
    }
    EXPECT_EQ(kinds, (std::set<std::string>{"shoulder", "feather key", "press fit", "plain shaft"}));
    EXPECT_EQ(unknownRadius, 6); // 8 shoulders, 2 with a radius
    EXPECT_EQ(fatigue["verdict"], "not checked");
    EXPECT_EQ(fatigue["smallest_S_D"]["feature"], "keyway kw_1");

    const auto& bearings = json["bearings"]["supports"];
    EXPECT_EQ(bearings[0]["designation"], "6208");
    const double P = bearings[0]["P_N"].get<double>();
    EXPECT_NEAR(bearings[0]["L10_million_rev"].get<double>(), std::pow(32500.0 / P, 3.0), 1e-6);
    EXPECT_NEAR(bearings[0]["L10h_h"].get<double>(), std::pow(32500.0 / P, 3.0) * 1e6 / (60.0 * 1450.0),
                1e-3);
    EXPECT_TRUE(bearings[0]["a_ISO"].is_number());
    EXPECT_EQ(bearings[1]["type"], "cylindrical-roller");
    EXPECT_NEAR(bearings[1]["p"].get<double>(), 10.0 / 3.0, 1e-12);
    // The settings' bearing types feed the slope check too.
    EXPECT_EQ(json["bearing_slopes"]["supports"][1]["type"], "cylindrical-roller");

    // --default-radius accepts one radius for every shoulder without its own.
    const CliRun all =
        run("check --json --settings gearbox-checks.json --default-radius 1.6 gearbox-shaft.txt");
    ASSERT_EQ(all.status, 0) << all.err;
    const auto allJson = nlohmann::json::parse(all.out);
    for (const auto& notch : allJson["fatigue"]["notches"]) {
        EXPECT_FALSE(notch.contains("not_checked")) << notch["feature"];
    }
    // The text names the method, the loads and the notch table's rows.
    const CliRun text = run("check --settings gearbox-checks.json gearbox-shaft.txt");
    ASSERT_EQ(text.status, 0) << text.err;
    for (const char* part :
         {"DIN 743 (2012)", "bending fully reversed", "torsion static", "press fit at support 1",
          "not checked: fillet radius unknown", "smallest S_D", "Bearing rating life (ISO 281)"}) {
        EXPECT_NE(text.out.find(part), std::string::npos) << part;
    }
}

TEST(CheckCommand, RefusesBadSettings) {
    const CliRun badRadius = run("check --default-radius 0 gearbox-shaft.txt");
    EXPECT_EQ(badRadius.status, 2);
    EXPECT_NE(badRadius.err.find("--default-radius"), std::string::npos) << badRadius.err;
    const CliRun missing = run("check --settings none.json gearbox-shaft.txt");
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("none.json"), std::string::npos) << missing.err;
    // Not a settings record: the design text itself.
    const CliRun wrong = run("check --settings gearbox-shaft.txt gearbox-shaft.txt");
    EXPECT_EQ(wrong.status, 2);
    EXPECT_NE(wrong.err.find("check settings"), std::string::npos) << wrong.err;
}

// Checks that the page is well-formed: every element closed in order (void elements and
// self-closed ones excepted), attributes quoted, no stray '<'. Returns the ids of the elements.
std::vector<std::string> parseHtml(const std::string& html) {
    std::vector<std::string> open, ids;
    const std::regex tag(R"(<(/?)([A-Za-z][A-Za-z0-9]*)((?:\s+[A-Za-z][A-Za-z0-9:-]*="[^"]*")*)\s*(/?)>)");
    const std::regex id(R"re(\sid="([^"]*)")re");
    std::size_t at = html.find("<html");
    EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
    while (at != std::string::npos && at < html.size()) {
        const std::size_t next = html.find('<', at);
        if (next == std::string::npos) {
            break;
        }
        if (html.compare(next, 4, "<!--") == 0) {
            at = html.find("-->", next);
            continue;
        }
        std::smatch m;
        const std::string rest = html.substr(next, html.find('>', next) - next + 1);
        if (!std::regex_match(rest, m, tag)) {
            ADD_FAILURE() << "not a tag: " << rest.substr(0, 80);
            return ids;
        }
        const std::string name = m[2], attributes = m[3];
        for (std::sregex_iterator i(attributes.begin(), attributes.end(), id), end; i != end; ++i) {
            ids.push_back((*i)[1]);
        }
        const bool closing = m[1] == "/", selfClosed = m[4] == "/" || name == "meta" || name == "br";
        if (closing) {
            if (open.empty() || open.back() != name) {
                ADD_FAILURE() << "</" << name << "> closes " << (open.empty() ? "nothing" : open.back());
                return ids;
            }
            open.pop_back();
        } else if (!selfClosed) {
            open.push_back(name);
        }
        at = next + rest.size();
        if (name == "style" && !closing) {
            at = html.find("</style>", at);
        }
    }
    EXPECT_TRUE(open.empty()) << "unclosed " << (open.empty() ? "" : open.back());
    return ids;
}

TEST(ReportCommand, WritesEveryBlockAsWellFormedHtmlAndTheTablesAsCsv) {
    const auto html = uniqueWorkFile(".html"), csv = uniqueWorkFile(".csv");
    const CliRun r = run("report --yield 300 --speed 1500 --html " + quoted(html.string()) + " --csv " +
                         quoted(csv.string()) + " gearbox-shaft.txt");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string page = readFile(html);
    std::vector<std::string> ids = parseHtml(page);
    for (const char* block : {"design", "material", "sketch", "graphs", "results", "largest", "checks",
                              "strength", "critical-speed", "bearing-slopes", "verification", "settings"}) {
        EXPECT_NE(std::find(ids.begin(), ids.end(), block), ids.end()) << block;
    }
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "an id appears twice";
    // Self-contained: the sketch and the 20 graphs inline, nothing fetched.
    std::size_t pictures = 0;
    for (std::size_t at = page.find("<svg"); at != std::string::npos; at = page.find("<svg", at + 1)) {
        ++pictures;
    }
    EXPECT_EQ(pictures, 21u);
    for (const char* external : {"src=", "href=\"http", "<link", "<script"}) {
        EXPECT_EQ(page.find(external), std::string::npos) << external;
    }
    // Every section of the design stands in its table.
    EXPECT_NE(page.find("<td>10</td>"), std::string::npos);

    // The CSV's tables are the calculation's, to the last bit.
    const CliRun calc = run("calc --json --tables gearbox-shaft.txt");
    ASSERT_EQ(calc.status, 0) << calc.err;
    const auto tables = nlohmann::json::parse(calc.out)["tables"];
    const char* columns[9] = {"moment_xy_Nm",     "moment_xz_Nm",     "moment_sum_Nm",
                              "slope_xy_rad",     "slope_xz_rad",     "slope_sum_rad",
                              "deflection_xy_mm", "deflection_xz_mm", "deflection_sum_mm"};
    std::istringstream lines(readFile(csv));
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line.rfind("x [mm],moment xy [N*m],", 0), 0u);
    std::size_t row = 0;
    while (std::getline(lines, line)) {
        std::vector<std::string> fields;
        std::stringstream cells(line);
        for (std::string cell; std::getline(cells, cell, ',');) {
            fields.push_back(cell);
        }
        ASSERT_GE(fields.size(), 10u) << line;
        EXPECT_EQ(std::stod(fields[0]), static_cast<double>(row));
        for (int c = 0; c < 9; ++c) {
            EXPECT_EQ(std::stod(fields[c + 1]), tables[columns[c]][row].get<double>())
                << row << " " << columns[c];
        }
        ++row;
    }
    EXPECT_EQ(row, tables["moment_xy_Nm"].size());
}

// With the check settings the report adds the notch table and the bearing lives, well-formed.
TEST(ReportCommand, AddsTheSignOffChecksWithTheSettings) {
    const auto html = uniqueWorkFile(".html");
    const CliRun r = run("report --settings gearbox-checks.json --default-radius 1.6 --html " +
                         quoted(html.string()) + " gearbox-shaft.txt");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string page = readFile(html);
    const std::vector<std::string> ids = parseHtml(page);
    for (const char* block : {"fatigue", "fatigue-verdict", "bearing-lives", "bearing-lives-verdict"}) {
        EXPECT_NE(std::find(ids.begin(), ids.end(), block), ids.end()) << block;
    }
    for (const char* part : {"press fit at support 1", "keyway kw_1", "6208", "DIN 743 (2012)"}) {
        EXPECT_NE(page.find(part), std::string::npos) << part;
    }
}

} // namespace
