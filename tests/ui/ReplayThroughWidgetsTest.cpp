// Every golden script of the designer, run by the command line and through the desktop
// program's widgets: both print the golden output.
#include "../cli/CliTestSupport.h"
#include "../cli/ReplayCases.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using namespace zelm::clitest;

const std::filesystem::path kScripts = testSourceFolder() / "replay";

CliOptions scriptOptions(const std::string& locale, const std::filesystem::path& program) {
    CliOptions options;
    options.folder = kScripts;
    options.environment = settingsAssignment(std::filesystem::path(ZELM_DATA_DIR) / "ZELM.conf") +
                          " LC_ALL=" + quoted(locale) + " QT_QPA_PLATFORM=offscreen";
    options.program = program;
    return options;
}

class ReplayThroughWidgets : public ::testing::TestWithParam<ReplayCase> {};

TEST_P(ReplayThroughWidgets, PrintsWhatTheCommandLinePrints) {
    const ReplayCase& c = GetParam();
    const std::string arguments = c.arguments;
    const auto script = arguments.find_last_of(' ');
    const std::string options = script == std::string::npos ? std::string() : arguments.substr(0, script);
    const std::string scriptFile = script == std::string::npos ? arguments : arguments.substr(script + 1);

    const CliRun headless = runCli("replay " + arguments, scriptOptions(c.locale, ZELM_CLI));
    const CliRun widgets =
        runCli(options + " --replay " + scriptFile, scriptOptions(c.locale, ZELM_DESIGNER));
    EXPECT_EQ(headless.status, 0) << headless.err;
    EXPECT_EQ(widgets.status, 0) << widgets.err;
    EXPECT_EQ(widgets.out, headless.out);
    EXPECT_EQ(widgets.out, readFile(kScripts / (std::string(c.name) + ".out")));
}

INSTANTIATE_TEST_SUITE_P(Scripts, ReplayThroughWidgets, ::testing::ValuesIn(kReplayCases),
                         [](const ::testing::TestParamInfo<ReplayCase>& caseInfo) {
                             std::string name = caseInfo.param.name;
                             for (char& c : name) {
                                 c = c == '-' ? '_' : c;
                             }
                             return name;
                         });

TEST(DesignerProgram, AMalformedScriptEndsWithStatusTwoAndItsLineNumber) {
    const CliRun run = runCli("--replay bad-command.txt", scriptOptions("C", ZELM_DESIGNER));
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("bad-command.txt:2:"), std::string::npos) << run.err;
}

TEST(DesignerProgram, WritesThePicturesOfTheWindows) {
    const auto folder = uniqueWorkFile("pictures");
    const CliRun run = runCli("--screenshot " + quoted(folder.string()), scriptOptions("C", ZELM_DESIGNER));
    EXPECT_EQ(run.status, 0) << run.err;
    for (const char* picture : {"designer-design.png", "designer-results.png", "designer-material.png"}) {
        EXPECT_GT(std::filesystem::file_size(folder / picture), 1000u) << picture;
    }
    std::filesystem::remove_all(folder);
}

} // namespace
