// The design subcommands (default, normalize, part-lists), run as a user runs them, against golden
// outputs in tests/cli/golden/design. Set ZELM_REGENERATE_GOLDEN=1 to rewrite the golden files,
// then read the diff before committing.
#include "CliTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace {

using namespace zelm::clitest;

const std::filesystem::path kGolden = testSourceFolder() / "golden/design";

// Runs zelm-shaft in the golden folder under the given locale.
CliRun runCli(const std::string& arguments, const std::string& locale = "C") {
    return zelm::clitest::runCli(arguments, {kGolden, "LC_ALL=" + quoted(locale), std::nullopt});
}

CliRun runWithInput(const std::string& arguments, const std::string& input) {
    return zelm::clitest::runCli(arguments, {kGolden, "LC_ALL=C", input});
}

void expectGolden(const std::string& actual, const std::string& goldenName) {
    expectGoldenText(actual, kGolden / goldenName);
}

const std::string kExample =
    "ZELMSH1#ER#1#ER#0#ER#0#ER#0#ER#0.022#ER#0.012#ER#False#ER#0#ER#210000#ER#81000#ER#7850";

} // namespace

TEST(DesignCommands, DefaultShaft) {
    const CliRun run = runCli("default");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    expectGolden(run.out, "default.txt");
}

TEST(DesignCommands, OutputThatCannotBeWrittenIsAFailure) {
    if (!std::filesystem::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full";
    }
    CliOptions options{kGolden, "LC_ALL=C", std::nullopt, "/dev/full"};
    for (const char* arguments : {"default", "part-lists default.txt"}) {
        const CliRun run = zelm::clitest::runCli(arguments, options);
        EXPECT_EQ(run.status, 2) << arguments;
        EXPECT_NE(run.err.find("the output cannot be written"), std::string::npos) << run.err;
    }
}

TEST(DesignCommands, DefaultShaftUnderACommaLocaleWithAnotherStandard) {
    const CliRun run = runCli("default --standard 2", "de_DE.UTF-8");
    ASSERT_EQ(run.status, 0) << run.err;
    expectGolden(run.out, "default-standard-2-comma.txt");
}

TEST(DesignCommands, EveryStandardWrittenIsReadBack) {
    for (const char* standard : {"1", "2", "3", "4"}) {
        const CliRun written = runCli(std::string("default --standard ") + standard);
        ASSERT_EQ(written.status, 0) << written.err;
        const CliRun reread = runWithInput("normalize -", written.out);
        EXPECT_EQ(reread.status, 0) << standard << ": " << reread.err;
        EXPECT_EQ(reread.out, written.out) << standard;
    }
}

TEST(DesignCommands, AStandardOutsideOneToFourIsRefusedWithTheRange) {
    for (const char* command : {"default", "materials"}) {
        for (const char* standard : {"0", "5", "-3", "40000", "x"}) {
            const CliRun run = runCli(std::string(command) + " --standard " + standard);
            EXPECT_EQ(run.status, 2) << command << " " << standard;
            EXPECT_EQ(run.out, "") << command << " " << standard;
            if (std::string(standard) != "x") {
                EXPECT_NE(run.err.find("not in range 1 to 4"), std::string::npos) << run.err;
            }
        }
    }
    const CliRun prefix = runWithInput("normalize -", "ZELMSH5" + kExample.substr(7));
    EXPECT_EQ(prefix.status, 2);
    EXPECT_NE(prefix.err.find("field 1: the material standard 5 is outside 1 to 4"), std::string::npos)
        << prefix.err;
}

TEST(DesignCommands, NormalizeWritesTheStoredForm) {
    // Blank lines around the text, a comma text read under a point locale, numbers in other forms.
    const CliRun run = runCli("normalize messy-design.txt");
    ASSERT_EQ(run.status, 0) << run.err;
    expectGolden(run.out, "messy-design.normalized.txt");
}

TEST(DesignCommands, NormalizeReadsStandardInputAndKeepsTheStandard) {
    const CliRun defaultRun = runCli("default");
    const CliRun run = runWithInput("normalize -", defaultRun.out);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, defaultRun.out);

    const std::string standard3 = "ZELMSH3" + kExample.substr(7) + "\r\n";
    const CliRun third = runWithInput("normalize -", standard3);
    ASSERT_EQ(third.status, 0) << third.err;
    EXPECT_EQ(third.out, "ZELMSH3" + kExample.substr(7) + "\n");
}

TEST(DesignCommands, PartListsOfTheDefaultShaft) {
    const CliRun run = runCli("part-lists default.txt");
    ASSERT_EQ(run.status, 0) << run.err;
    expectGolden(run.out, "part-lists-default.json");
}

TEST(DesignCommands, PartListsRefusesMoreFeaturesThanTheShaftHolds) {
    // 25 locknut grooves at left ends: refused on reading at the fifth, so the part never sees them.
    const CliRun run = runCli("part-lists too-many-features.txt");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(
        run.err.find("field 48: section 5 is one more than a shaft holds: at most 4 locknut grooves at a "
                     "left section end"),
        std::string::npos)
        << run.err;
    EXPECT_EQ(run.out, "");
}

TEST(DesignCommands, PartListsRefusesAValueBeyondTheCalculationsRange) {
    // 1E+306 m is a number of the text, but no number of millimetres: refused on reading.
    const CliRun run = runWithInput(
        "part-lists -",
        "ZELMSH1#ER#1#ER#0#ER#0#ER#0#ER#0.022#ER#1E+306#ER#False#ER#0#ER#210000#ER#81000#ER#7850");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("field 7: the length of section 1 is 1e+306 m"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
}

TEST(DesignCommands, UnreadableInputNamesTheField) {
    struct Case {
        const char* name;
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"wrong prefix", "ZELMX1" + kExample.substr(7), "field 1:"},
        {"prefix without standard", "ZELMSH" + kExample.substr(7), "field 1:"},
        {"too few fields", kExample.substr(0, kExample.rfind("#ER#")), "field 12:"},
        {"fields left over", kExample + "#ER#1", "field 13:"},
        {"bad number",
         "ZELMSH1#ER#1#ER#0#ER#0#ER#0#ER#0.022#ER#12mm#ER#False#ER#0#ER#210000#ER#81000#ER#7850", "field 7:"},
        {"bad boolean",
         "ZELMSH1#ER#1#ER#0#ER#0#ER#0#ER#0.022#ER#0.012#ER#false#ER#0#ER#210000#ER#81000#ER#7850",
         "field 8:"},
        {"count over capacity", "ZELMSH1#ER#26" + kExample.substr(12), "field 2:"},
        {"no separator", "ZELMSH1 1 0 0", "separator"},
        {"empty", "  \n", "empty"},
    };
    for (const Case& c : cases) {
        for (const char* command : {"normalize -", "part-lists -"}) {
            const CliRun run = runWithInput(command, c.text);
            EXPECT_EQ(run.status, 2) << c.name << " / " << command;
            EXPECT_NE(run.err.find(c.message), std::string::npos) << c.name << ": " << run.err;
            EXPECT_EQ(run.out, "") << c.name;
        }
    }
}

TEST(DesignCommands, AValueTheModelRefusesIsRefusedWithItsField) {
    // The window keeps a slot's old value for these; a file given on the command line never runs
    // with a value other than the one written.
    struct Case {
        std::size_t field; // 0-based
        const char* value;
        const char* message;
    };
    const Case cases[] = {
        {5, "-0.02", "field 6: the diameter of section 1 is -0.02 m; a dimension must be greater than 0"},
        {6, "0", "field 7: the length of section 1 is 0 m"},
        {9, "-5", "field 10: the modulus of elasticity is -5 N/mm²"},
        {11, "-1", "field 12: the specific mass is -1 kg/m³"},
        {4, "9", "field 5: the type of section 1 9 is outside 0 to 4"},
    };
    for (const Case& c : cases) {
        std::string text = kExample;
        std::size_t start = 0;
        for (std::size_t i = 0; i < c.field; ++i) {
            start = text.find("#ER#", start) + 4;
        }
        text.replace(start, text.find("#ER#", start) - start, c.value);
        for (const char* command : {"normalize -", "calc -", "part-lists -"}) {
            const CliRun run = runWithInput(command, text);
            EXPECT_EQ(run.status, 2) << command << " " << text;
            EXPECT_NE(run.err.find(c.message), std::string::npos) << command << ": " << run.err;
            EXPECT_EQ(run.out, "") << command;
        }
    }
}

TEST(DesignCommands, ADesignPastTheSectionRulesIsRefusedWithItsField) {
    // The window never makes these; a file must not reach the calculation or the part with them.
    auto design = [](int16_t count, const std::string& sections) {
        return "ZELMSH1#ER#" + std::to_string(count) + "#ER#0#ER#0" + sections +
               "#ER#0#ER#210000#ER#81000#ER#7850";
    };
    std::string keyways;
    for (int i = 0; i < 5; ++i) {
        keyways += "#ER#2#ER#0.03#ER#0.04#ER#False#ER#0.008#ER#0.003#ER#0.02#ER#0.005";
    }
    std::string locknuts;
    for (int i = 0; i < 6; ++i) {
        locknuts += std::string("#ER#3#ER#0.03#ER#0.04#ER#") + (i == 2 ? "False" : "True") +
                    "#ER#0.005#ER#0.002#ER#0.01#ER#0.002#ER#0.03#ER#0.006";
    }
    const struct {
        std::string text;
        const char* message;
    } cases[] = {
        {design(5, keyways), "field 37: section 5 is one more than a shaft holds: at most 4 keyways"},
        {design(6, locknuts),
         "field 58: section 6 is one more than a shaft holds: at most 4 locknut grooves at "
         "a right section end"},
        {design(1, "#ER#1#ER#0.025#ER#0.012#ER#True#ER#0.0018#ER#0.0012#ER#0.021#ER#0.005"),
         "field 12: the ring groove of section 1 is inconsistent: groove distance 0.0018 m + groove width "
         "0.0012 m + active length 0.005 m must equal the section length 0.012 m"},
    };
    for (const auto& c : cases) {
        for (const char* command : {"normalize -", "calc -", "part-lists -"}) {
            const CliRun run = runWithInput(command, c.text);
            EXPECT_EQ(run.status, 2) << command << " " << c.text;
            EXPECT_NE(run.err.find(c.message), std::string::npos) << command << ": " << run.err;
            EXPECT_EQ(run.out, "") << command;
        }
    }
    // Four of each, and the ring groove with its fields adding up, read.
    keyways.resize(keyways.size() - keyways.size() / 5);
    EXPECT_EQ(runWithInput("normalize -", design(4, keyways)).status, 0);
    EXPECT_EQ(runWithInput("normalize -",
                           design(1, "#ER#1#ER#0.025#ER#0.012#ER#True#ER#0.0018#ER#0.0012#ER#0.021#ER#0.009"))
                  .status,
              0);
}

TEST(DesignCommands, MissingFileAndMissingArgument) {
    const CliRun missing = runCli("normalize no-such-design.txt");
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("no-such-design.txt"), std::string::npos) << missing.err;
    EXPECT_EQ(runCli("normalize .").status, 2) << "a folder is no design file";
    EXPECT_EQ(runCli("part-lists").status, 2);
}

TEST(DesignCommands, AnUnknownCommandNamesTheWordAndTheNearestCommand) {
    const struct {
        std::string word;
        const char* message;
    } cases[] = {
        {"cal", "unknown command \"cal\"; did you mean \"calc\"?"},
        {"normalise", "did you mean \"normalize\"?"},
        {"grpah", "did you mean \"graph\"?"},
        {std::string(5000, 'x'), "...\" (5000 characters); did you mean"},
        {"\x1b[2J", "unknown command \"\\x1B[2J\""},
    };
    for (const auto& c : cases) {
        const CliRun run = runCli(quoted(c.word) + " default.txt");
        EXPECT_EQ(run.status, 2) << c.word.substr(0, 20);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err.substr(0, 300);
        EXPECT_LT(run.err.size(), 400u);
        EXPECT_EQ(run.out, "");
    }
}
