// zelm-shaft replay: scripts of user actions against the designer, compared with golden outputs
// in tests/cli/replay (every <name>.out there is a case). Set ZELM_REGENERATE_GOLDEN=1 to rewrite
// the golden files (that run fails), then read the diff before committing.
#include "CliTestSupport.h"
#include "ReplayCases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

using namespace zelm::clitest;

const std::filesystem::path kScripts = testSourceFolder() / "replay";

// Runs zelm-shaft replay in the scripts' folder with the build's settings and the given locale.
CliRun replay(const std::string& arguments, const std::string& locale = "C",
              const std::optional<std::string>& input = std::nullopt) {
    const std::string environment =
        settingsAssignment(std::filesystem::path(ZELM_DATA_DIR) / "ZELM.conf") + " LC_ALL=" + quoted(locale);
    return runCli("replay " + arguments, {kScripts, environment, input});
}

class ReplayTest : public ::testing::TestWithParam<ReplayCase> {};

TEST_P(ReplayTest, OutputMatchesTheGoldenFile) {
    const ReplayCase& c = GetParam();
    const CliRun run = replay(c.arguments, c.locale);
    EXPECT_EQ(run.status, 0) << run.err;
    expectGoldenText(run.out, kScripts / (c.name + ".out"));
}

INSTANTIATE_TEST_SUITE_P(Scripts, ReplayTest, ::testing::ValuesIn(kReplayCases),
                         [](const ::testing::TestParamInfo<ReplayCase>& caseInfo) {
                             std::string name = caseInfo.param.name;
                             for (char& c : name) {
                                 c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

TEST(ReplayErrors, AMalformedLineEndsWithStatusTwoAndItsLineNumber) {
    for (const auto& [script, line] :
         {std::pair{"bad-command.txt", ":2:"}, std::pair{"bad-entry.txt", ":1:"}}) {
        const CliRun run = replay(script);
        EXPECT_EQ(run.status, 2) << script;
        EXPECT_NE(run.err.find(std::string(script) + line), std::string::npos) << run.err;
    }
    EXPECT_EQ(replay("no-such-script.txt").status, 2);
}

TEST(ReplayErrors, AScriptThatFailsWritesNoTranscript) {
    // The state is printed before line 2 fails: nothing of it reaches standard output.
    const CliRun run = replay("-", "C", "print state\nsection 9\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("-:2:"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
}

TEST(ReplayErrors, UnreadableInputsEndWithStatusTwo) {
    const struct {
        std::string arguments;
        std::string message;
    } cases[] = {
        {".", ".: is a folder, not a script"},
        {"--update . update.txt", ".: is a folder, not a design file"},
        {"--update no-such-design.txt update.txt", "no-such-design.txt: the design file cannot be opened"},
        {"--update - -", "standard input can hold the script or the stored design, not both"},
    };
    for (const auto& c : cases) {
        const CliRun run = replay(c.arguments);
        EXPECT_EQ(run.status, 2) << c.arguments;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.arguments << ": " << run.err;
        EXPECT_EQ(run.out, "") << c.arguments;
    }
}

TEST(ReplayUpdate, AStoredDesignThatDoesNotReadIsNamedAndFails) {
    // The designer would close at once, or open the default shaft, without a word: the command
    // says what is wrong with the stored design before the window opens.
    const auto stored = uniqueWorkFile(".txt");
    const auto fifo = uniqueWorkFile(".fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string design = readFile(kScripts / "stored-design.txt");
    const struct {
        std::string content; // of the stored design file; empty: the arguments name their own
        std::string arguments;
        std::string message;
    } cases[] = {
        {"\n", "", ": the stored design is empty"},
        {"", "--update no-separator.txt",
         "no-separator.txt: the stored design \"ZELMSH1 stored without any "
         "separator\" is not a design text (no \"#ER#\" field separator)"},
        {"", "--standard 2 --update stored-design.txt",
         "stored-design.txt: the stored design cannot be read: field 1: the text starts with \"ZELMSH1\""},
        {"ZELMSH1#ER#99" + design.substr(design.find("#ER#", 8)), "",
         ": the stored design cannot be read: field 2: "},
        {"", "--update " + quoted(fifo.string()), fifo.string() + " is not a regular file"},
    };
    for (const auto& c : cases) {
        std::string arguments = c.arguments;
        if (!c.content.empty()) {
            writeFile(stored, c.content);
            arguments = "--update " + quoted(stored.string());
        }
        const CliRun run = replay(arguments + " update.txt");
        EXPECT_EQ(run.status, 2) << arguments;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << arguments << ": " << run.err;
        EXPECT_EQ(run.out, "") << arguments;
    }
    std::filesystem::remove(stored);
    std::filesystem::remove(fifo);
}

TEST(ReplayScript, ReadFromStandardInputWithTagsAsNumbers) {
    // Tag "01" is row 1, whose value is the chosen section type.
    const CliRun run = replay("-", "C", "section-cell 01 3\nprint list sections\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')), "row 1 26 | 3/5");
}

} // namespace
