// The check subcommand, run as a user runs it.
#include "CliTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <regex>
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

} // namespace
