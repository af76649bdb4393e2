// The check subcommand, run as a user runs it.
#include "CliTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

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

TEST(CheckCommand, RefusesBadOptions) {
    struct Case {
        const char* arguments;
        const char* message;
    } cases[] = {
        {"check --bearing1 ball default-shaft.txt", "not a bearing type"},
        {"check --yield -5 default-shaft.txt", "must be a number above 0"},
        {"check --speed 0 default-shaft.txt", "must be a number above 0"},
        {"check missing.txt", "cannot be opened"},
    };
    for (const auto& c : cases) {
        const CliRun r = run(c.arguments);
        EXPECT_EQ(r.status, 2) << c.arguments;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.arguments << ": " << r.err;
    }
}

} // namespace
