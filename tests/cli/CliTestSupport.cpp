// Runs zelm-shaft for the command-line tests and compares with golden files.
#include "CliTestSupport.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>

namespace zelm::clitest {

std::filesystem::path testSourceFolder() {
    return std::filesystem::path(ZELM_SOURCE_DIR) / "tests/cli";
}

std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

std::string settingsAssignment(const std::filesystem::path& settingsFile) {
    return "ZELM_SETTINGS=" + quoted(settingsFile.string());
}

CliOptions inGoldenFolder(const std::filesystem::path& folder, std::optional<std::string> input) {
    return {folder, settingsAssignment(folder / "ZELM.conf") + " LC_ALL=C", std::move(input)};
}

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

std::filesystem::path uniqueWorkFile(const std::string& suffix) {
    static std::atomic<int> files{0}; // tests may run the program from several threads
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = test == nullptr ? std::string("outside-a-test")
                                       : std::string(test->test_suite_name()) + "." + test->name();
    std::replace(name.begin(), name.end(), '/', '_');
    const auto folder = std::filesystem::path(ZELM_BINARY_DIR) / "tests/cli-work";
    std::filesystem::create_directories(folder);
    return folder / (name + "." + std::to_string(getpid()) + "." + std::to_string(++files) + "." + suffix);
}

CliRun runCli(const std::string& arguments, const CliOptions& options) {
    const auto out = uniqueWorkFile("stdout");
    const auto err = uniqueWorkFile("stderr");
    std::optional<std::filesystem::path> in;
    if (options.input) {
        in = uniqueWorkFile("stdin");
        writeFile(*in, *options.input);
    }
    const std::string command = "cd " + quoted(options.folder.string()) +
                                " && env -u LC_ALL -u LC_NUMERIC -u LANG -u ZELM_SETTINGS " +
                                options.environment + " " + quoted(options.program.string()) + " " +
                                arguments + " <" + quoted(in ? in->string() : std::string("/dev/null")) +
                                " >" + quoted(options.output ? options.output->string() : out.string()) +
                                " 2>" + quoted(err.string());
    const int raw = std::system(command.c_str());
    CliRun run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = readFile(out);
    run.err = readFile(err);
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    if (in) {
        std::filesystem::remove(*in);
    }
    return run;
}

bool regenerateGolden(const std::filesystem::path& golden, const std::string& actual) {
    if (std::getenv("ZELM_REGENERATE_GOLDEN") == nullptr) {
        return false;
    }
    const bool changed = !std::filesystem::exists(golden) || readFile(golden) != actual;
    writeFile(golden, actual);
    // A regenerating run never passes: it checked nothing.
    ADD_FAILURE() << (changed ? "rewrote " : "regenerated (unchanged) ") << golden
                  << ": read the diff, then run the tests again without ZELM_REGENERATE_GOLDEN";
    return true;
}

void expectGoldenText(const std::string& actual, const std::filesystem::path& golden) {
    if (regenerateGolden(golden, actual)) {
        return;
    }
    ASSERT_TRUE(std::filesystem::exists(golden)) << golden;
    EXPECT_EQ(actual, readFile(golden)) << "differs from " << golden;
}

} // namespace zelm::clitest
