// The sketch and graph subcommands, run as a user runs them, against golden outputs. Set
// ZELM_REGENERATE_GOLDEN=1 to rewrite the golden files, then read the diff before committing.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

const std::filesystem::path kGolden = std::filesystem::path(ZELM_SOURCE_DIR) / "tests/cli/golden/drawing";
const std::filesystem::path kWork = std::filesystem::path(ZELM_BINARY_DIR) / "tests/drawing-commands";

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

// Runs zelm-shaft with the tests' own settings and texts under the C locale.
CliRun runCli(const std::string& arguments) {
    std::filesystem::create_directories(kWork);
    const auto out = kWork / "stdout.txt";
    const auto err = kWork / "stderr.txt";
    const std::string command = "cd " + quoted(kGolden.string()) +
                                " && ZELM_SETTINGS=" + quoted((kGolden / "ZELM.conf").string()) +
                                " LC_ALL=C " + quoted(ZELM_CLI) + " " + arguments + " >" +
                                quoted(out.string()) + " 2>" + quoted(err.string());
    const int raw = std::system(command.c_str());
    CliRun run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = readFile(out);
    run.err = readFile(err);
    return run;
}

void expectGolden(const std::string& actual, const std::string& goldenName) {
    const auto golden = kGolden / goldenName;
    if (std::getenv("ZELM_REGENERATE_GOLDEN") != nullptr) {
        std::ofstream(golden, std::ios::binary) << actual;
        return;
    }
    ASSERT_TRUE(std::filesystem::exists(golden)) << golden;
    EXPECT_EQ(actual, readFile(golden)) << "differs from " << golden;
}

} // namespace

TEST(DrawingCommands, SketchOfTheDefaultShaftAsOperations) {
    const CliRun run = runCli("sketch default-shaft.txt --ops");
    ASSERT_EQ(run.status, 0) << run.err;
    expectGolden(run.out, "sketch-default-shaft.ops");
}

TEST(DrawingCommands, ShearForceGraphOfTheDefaultShaftAsSvg) {
    const auto image = kWork / "graph-default-shaft.svg";
    std::filesystem::create_directories(kWork);
    std::filesystem::remove(image);
    const CliRun run = runCli("graph default-shaft.txt --svg " + quoted(image.string()));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    expectGolden(readFile(image), "graph-default-shaft.svg");
}

TEST(DrawingCommands, GraphOfAChosenKindPlaneAndCursorAsOperations) {
    // Bending moment in the xz plane with the cursor dragged to picture coordinate 2000.
    const CliRun run = runCli("graph gearbox-shaft.txt --kind 1 --plane 1 --cursor 2000 --ops");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("\ncontrol lineDrag 2000 0 2000 1000 1\n"), std::string::npos);
    EXPECT_NE(run.out.find("\ntext lblUnit N·m\n"), std::string::npos);
    expectGolden(run.out, "graph-gearbox-moment-xz.ops");
}

TEST(DrawingCommands, RefusedDesignsAndBadUsage) {
    const struct {
        const char* arguments;
        int status;
        const char* message;
    } cases[] = {
        {"graph unbalanced-torque.txt --ops", 3, "torques of the load stations must add up to zero"},
        {"graph default-shaft.txt", 2, "--svg OUT.svg or --ops"},
        {"sketch default-shaft.txt", 2, "--svg OUT.svg or --ops"},
        {"graph default-shaft.txt --ops --svg x.svg", 2, "excludes"},
        {"graph default-shaft.txt --kind 8 --ops", 2, "--kind"},
        {"graph default-shaft.txt --plane -1 --ops", 2, "--plane"},
        {"graph default-shaft.txt --cursor nan --ops", 2, "finite"},
        {"sketch missing-design.txt --ops", 2, "missing-design.txt"},
        {"sketch default-shaft.txt --svg /nonexistent-folder/x.svg", 2, "cannot be written"},
    };
    for (const auto& c : cases) {
        const CliRun run = runCli(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments << "\n" << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.arguments << "\n" << run.err;
    }
}
