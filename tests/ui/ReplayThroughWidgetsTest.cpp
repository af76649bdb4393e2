// Every golden script of the designer, run by the command line and through the desktop
// program's widgets: both print the golden output.
#include "../cli/CliTestSupport.h"
#include "../cli/ReplayCases.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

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

// Create and update with real STEP files, run as one session of steps in a folder of its own: a
// part placed in a new assembly, updated from the part and from the assembly, a cancelled save.
// Each program runs the whole session in the same (emptied) folder, so that both print the
// same file names.
TEST(ReplayThroughWidgets, CreateAndUpdateWriteTheSameFiles) {
    struct Step {
        const char* options;
        const char* script;
    };
    const Step steps[] = {
        {"--assembly gearbox.step --save-as shaft.step", "create\nprint documents\n"},
        {"--update shaft.step", "section-cell 2 30\ncreate\nprint documents\n"},
        {"--update-assembly gearbox.step --select shaft", "section-cell 2 35\ncreate\nprint documents\n"},
        {"--save-cancel", "create\nprint documents\n"},
    };
    const auto folder = uniqueWorkFile("session");
    std::vector<std::string> printed[2];
    std::string designs[2];
    for (int program = 0; program < 2; ++program) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        CliOptions options = scriptOptions("C", program == 0 ? ZELM_CLI : ZELM_DESIGNER);
        options.folder = folder;
        int number = 0;
        for (const Step& step : steps) {
            const std::string script = "step" + std::to_string(++number) + ".txt";
            writeFile(folder / script, step.script);
            const CliRun run = runCli(std::string(program == 0 ? "replay " : "") + step.options +
                                          (program == 0 ? " " : " --replay ") + script,
                                      options);
            EXPECT_EQ(run.status, 0) << step.options << ": " << run.err;
            EXPECT_EQ(run.err.find("propagateSizeHints"), std::string::npos) << run.err;
            printed[program].push_back(run.out);
        }
        CliOptions reading = scriptOptions("C", ZELM_CLI);
        reading.folder = folder;
        designs[program] = runCli("read-design shaft.step", reading).out;
    }
    EXPECT_EQ(printed[1], printed[0]);
    // The update from the assembly saved the part again and refreshed the assembly.
    const std::string assembly = (folder / "gearbox.step").generic_string();
    EXPECT_NE(printed[0][2].find("document refreshAssembly " + assembly), std::string::npos) << printed[0][2];
    EXPECT_NE(printed[0][3].find("saveDocument Part2 cancelled"), std::string::npos) << printed[0][3];
    EXPECT_EQ(designs[1], designs[0]);
    EXPECT_EQ(designs[0].rfind("ZELMSH1#ER#6#ER#2#ER#1#ER#2#ER#0.035#ER#", 0), 0u) << designs[0];
    std::filesystem::remove_all(folder);
}

// The report page without the line that names it and dates it.
std::string undatedReport(const std::string& html) {
    std::string page = std::regex_replace(html, std::regex("<title>[^<]*</title>"), "<title/>");
    return std::regex_replace(page, std::regex("<p class=\"meta\">[^<]*</p>"), "<p class=\"meta\"/>");
}

// Report on the results page of the default shaft: the HTML page the command line writes for the
// same design and check settings, and a PDF document; before a calculation that completed, a message instead.
// The command line's replay saves the same HTML and says the same.
TEST(DesignerProgram, ReportSavesTheCommandLinesPageAndAPdf) {
    const auto folder = uniqueWorkFile("report");
    std::filesystem::create_directories(folder);
    CliOptions options = scriptOptions("C", ZELM_CLI);
    options.folder = folder;
    const CliRun design = runCli("default", options);
    ASSERT_EQ(design.status, 0) << design.err;
    writeFile(folder / "default.txt", design.out);
    // The window's check settings are the defaults: the page holds the sign-off sections with them.
    writeFile(folder / "checks.json", "{\"format\": \"ZELM check settings\", \"version\": 1}");
    ASSERT_EQ(runCli("report default.txt --settings checks.json --html command-line.html", options).status,
              0);
    const std::string expected = undatedReport(readFile(folder / "command-line.html"));

    writeFile(folder / "report.txt", "tab 2\nreport widgets.html\nreport widgets.pdf\n"
                                     "tab 1\nsection-cell 3 2000 m\ntab 2\nreport late.html\n");
    CliOptions designer = scriptOptions("C", ZELM_DESIGNER);
    designer.folder = folder;
    const CliRun widgets = runCli("--replay report.txt", designer);
    ASSERT_EQ(widgets.status, 0) << widgets.err;
    EXPECT_EQ(widgets.err.find("propagateSizeHints"), std::string::npos) << widgets.err;
    EXPECT_EQ(undatedReport(readFile(folder / "widgets.html")), expected);
    const std::string pdf = readFile(folder / "widgets.pdf");
    EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
    EXPECT_TRUE(std::regex_search(pdf, std::regex("/Type\\s*/Page[^s]")));

    std::filesystem::remove(folder / "widgets.html");
    const CliRun headless = runCli("replay report.txt", options);
    ASSERT_EQ(headless.status, 0) << headless.err;
    EXPECT_EQ(undatedReport(readFile(folder / "widgets.html")), expected);
    // The PDF is printed by the desktop program only. A shaft of 2 km is too long to tabulate: the
    // general error once, and the window stays on the design page, where no report is made.
    const std::string saved = "message 140 information\n";
    const std::string tooLong = "message 129 information\n";
    EXPECT_EQ(widgets.out, saved + saved + tooLong);
    EXPECT_EQ(headless.out, saved + "message 141 warning\n" + tooLong);
    EXPECT_FALSE(std::filesystem::exists(folder / "late.html"));
    std::filesystem::remove_all(folder);
}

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
