// Running zelm-shaft as a user does, for the command-line tests: one process per run with its
// own environment, working folder and standard input, its output kept in files of its own, and
// golden files with a regenerate switch (ZELM_REGENERATE_GOLDEN=1: the run rewrites them and
// fails; read the diff before committing).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace zelm::clitest {

// The source tree's folder of the command-line tests (golden files, scripts).
std::filesystem::path testSourceFolder();

struct CliRun {
    int status = -1; // the exit status; -1 when the program did not exit normally (a crash)
    std::string out;
    std::string err;
};

struct CliOptions {
    // Where the program runs, so that the relative file names of the arguments are found.
    std::filesystem::path folder = std::filesystem::current_path();
    // Assignments put before the program, e.g. "LC_ALL=C ZELM_SETTINGS=/x/ZELM.conf". The
    // locale variables and ZELM_SETTINGS of the test's own environment are removed first.
    std::string environment = "LC_ALL=C";
    // Standard input, when given; otherwise the program reads from /dev/null.
    std::optional<std::string> input = std::nullopt;
    // Where standard output goes instead of CliRun::out, when given (e.g. /dev/full).
    std::optional<std::filesystem::path> output = std::nullopt;
    // The program run: the command line's, unless a test runs another one.
    std::filesystem::path program = ZELM_CLI;
};

// Runs the program (zelm-shaft) with the arguments (as typed in a shell; quote file names with quoted()).
CliRun runCli(const std::string& arguments, const CliOptions& options);

// Runs in a folder of golden files that holds its own settings (ZELM.conf) and texts, under the
// C locale.
CliOptions inGoldenFolder(const std::filesystem::path& folder,
                          std::optional<std::string> input = std::nullopt);

// "ZELM_SETTINGS='<file>'" for CliOptions::environment.
std::string settingsAssignment(const std::filesystem::path& settingsFile);

// Single-quoted for the shell.
std::string quoted(const std::string& text);

std::string readFile(const std::filesystem::path& file);
void writeFile(const std::filesystem::path& file, const std::string& text);

// A file name no other test or run uses, in the build's work folder of the command-line tests:
// tests run side by side in separate processes.
std::filesystem::path uniqueWorkFile(const std::string& suffix);

// True when the golden files are to be rewritten; then the golden file gets the actual text and
// the test fails, naming the file, so that a regenerating run never passes.
bool regenerateGolden(const std::filesystem::path& golden, const std::string& actual);

// The actual text equals the golden file (or rewrites it when regenerating).
void expectGoldenText(const std::string& actual, const std::filesystem::path& golden);

} // namespace zelm::clitest
