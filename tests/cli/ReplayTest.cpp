// zelm-shaft replay: scripts of user actions against the designer, compared with golden outputs
// in tests/cli/replay. Set ZELM_REGENERATE_GOLDEN=1 to rewrite the golden files, then read the
// diff before committing.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

const std::filesystem::path kScripts = std::filesystem::path(ZELM_SOURCE_DIR) / "tests/cli/replay";
const std::filesystem::path kWork = std::filesystem::path(ZELM_BINARY_DIR) / "tests/replay";

struct CliRun {
    int status = -1;
    std::string out;
    std::string err;
};

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

// Runs zelm-shaft replay in the scripts' folder with the build's settings and the given locale.
// name keeps the output files of tests that run at the same time apart.
CliRun replay(const std::string& arguments, const std::string& locale, const std::string& name) {
    std::filesystem::create_directories(kWork);
    const auto out = kWork / (name + ".stdout");
    const auto err = kWork / (name + ".stderr");
    const std::string command = "cd " + quoted(kScripts.string()) +
                                " && ZELM_SETTINGS=" + quoted(std::string(ZELM_DATA_DIR) + "/ZELM.conf") +
                                " LANG= LC_NUMERIC= LC_ALL=" + locale + " " + quoted(ZELM_CLI) + " replay " +
                                arguments + " >" + quoted(out.string()) + " 2>" + quoted(err.string());
    const int raw = std::system(command.c_str());
    CliRun run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = readFile(out);
    run.err = readFile(err);
    return run;
}

struct ReplayCase {
    const char* name; // golden file <name>.out
    const char* arguments;
    const char* locale = "C";
};

void PrintTo(const ReplayCase& c, std::ostream* out) {
    *out << c.name;
}

class ReplayTest : public ::testing::TestWithParam<ReplayCase> {};

TEST_P(ReplayTest, OutputMatchesTheGoldenFile) {
    const ReplayCase& c = GetParam();
    const CliRun run = replay(c.arguments, c.locale, c.name);
    EXPECT_EQ(run.status, 0) << run.err;
    const auto golden = kScripts / (std::string(c.name) + ".out");
    if (std::getenv("ZELM_REGENERATE_GOLDEN") != nullptr) {
        std::ofstream(golden, std::ios::binary) << run.out;
        return;
    }
    ASSERT_TRUE(std::filesystem::exists(golden)) << golden;
    EXPECT_EQ(run.out, readFile(golden));
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, ReplayTest,
    ::testing::Values(
        ReplayCase{"open-default", "open-default.txt"}, ReplayCase{"torque", "torque.txt"},
        ReplayCase{"coincident-supports", "coincident-supports.txt"},
        ReplayCase{"section-types", "section-types.txt"}, ReplayCase{"locknut-sides", "locknut-sides.txt"},
        ReplayCase{"lengths", "lengths.txt"}, ReplayCase{"feature-rules", "feature-rules.txt"},
        ReplayCase{"section-commands", "section-commands.txt"}, ReplayCase{"delete-six", "delete-six.txt"},
        ReplayCase{"delete-two", "delete-two.txt"}, ReplayCase{"supports", "supports.txt"},
        ReplayCase{"loads", "loads.txt"}, ReplayCase{"material", "material.txt"},
        ReplayCase{"material-comma", "material-comma.txt", "de_DE.UTF-8"},
        ReplayCase{"results", "results.txt"}, ReplayCase{"update", "--update stored-design.txt update.txt"},
        ReplayCase{"update-wrong-standard", "--standard 2 --update stored-design.txt update-closes.txt"},
        ReplayCase{"update-other-object", "--selection other --update stored-design.txt update.txt"},
        ReplayCase{"update-two-objects", "--selection two --update stored-design.txt update.txt"},
        ReplayCase{"update-empty-selection", "--selection none update-closes.txt"},
        ReplayCase{"update-no-separator", "--update no-separator.txt update.txt"},
        ReplayCase{"assembly-unsaved", "--assembly unsaved update-closes.txt"},
        ReplayCase{"assembly-saved", "--assembly saved update-closes.txt"},
        ReplayCase{"standard-without-database", "--standard 7 update-closes.txt"}),
    [](const ::testing::TestParamInfo<ReplayCase>& info) {
        std::string name = info.param.name;
        for (char& c : name) {
            c = c == '-' ? '_' : c;
        }
        return name;
    });

TEST(ReplayErrors, AMalformedLineEndsWithStatusTwoAndItsLineNumber) {
    for (const auto& [script, line] :
         {std::pair{"bad-command.txt", ":2:"}, std::pair{"bad-entry.txt", ":1:"}}) {
        const CliRun run = replay(script, "C", script);
        EXPECT_EQ(run.status, 2) << script;
        EXPECT_NE(run.err.find(std::string(script) + line), std::string::npos) << run.err;
    }
    EXPECT_EQ(replay("no-such-script.txt", "C", "no-such-script").status, 2);
}

} // namespace
