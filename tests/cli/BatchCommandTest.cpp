// The batch subcommand against calc --json and check --json run one design at a time: the same
// numbers to the last bit with the same check settings and method, a failure kept on its own
// line, the input order on several threads, the results streamed to a file that replaces the old
// one only when the run is complete.
#include "CliTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace zelm::clitest;
using Json = nlohmann::ordered_json;

const std::filesystem::path kGolden = testSourceFolder() / "golden/calc";

CliRun runCli(const std::string& arguments, const std::optional<std::string>& input = std::nullopt) {
    return zelm::clitest::runCli(arguments, inGoldenFolder(kGolden, input));
}

std::string design(const std::string& name) {
    std::string text = readFile(kGolden / name);
    return text.substr(0, text.find_last_not_of("\r\n") + 1);
}

std::vector<Json> jsonLines(const std::string& text) {
    std::vector<Json> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(Json::parse(line));
    }
    return lines;
}

Json calcJson(const std::string& arguments) {
    const CliRun run = runCli(arguments);
    EXPECT_EQ(run.status, 0) << arguments << ": " << run.err;
    return Json::parse(run.out);
}

TEST(BatchCommand, GivesTheNumbersOfCalcAndCheckForEveryLine) {
    const std::vector<std::string> names{"line-shaft.txt", "gearbox-shaft.txt", "default-shaft.txt",
                                         "half-millimetre-shaft.txt"};
    // Design texts and JSON lines mixed, with a blank line that holds no design.
    std::string input;
    for (std::size_t i = 0; i < names.size(); ++i) {
        input +=
            i % 2 == 0
                ? design(names[i])
                : Json{{"id", names[i]}, {"design", design(names[i])}, {"settings", {{"speed", 900}}}}.dump();
        input += i == 1 ? "\n\n" : "\n";
    }
    const std::filesystem::path in = uniqueWorkFile(".jsonl");
    writeFile(in, input);
    const CliRun run = runCli("batch " + quoted(in.string()) + " --jobs 2 --tables --checks");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::vector<Json> lines = jsonLines(run.out);
    ASSERT_EQ(lines.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(lines[i]["line"], i < 2 ? i + 1 : i + 2);
        EXPECT_EQ(lines[i].contains("id"), i % 2 == 1);
        // Exact equality: the same doubles, printed alike.
        EXPECT_EQ(lines[i]["result"], calcJson("calc --json --tables " + names[i]));
        EXPECT_EQ(lines[i]["checks"],
                  calcJson("check --json " + names[i] + (i % 2 == 1 ? " --speed 900" : "")));
    }
}

TEST(BatchCommand, RecordsEachFailureOnItsLineAndCarriesOn) {
    std::string badDiameter = design("default-shaft.txt");
    badDiameter.replace(badDiameter.find("#ER#0.022#ER#"), 13, "#ER#-0.022#ER#");
    const struct {
        std::string line;
        Json field;
        std::string message;
    } cases[] = {
        {badDiameter, 6, "line 1: field 6: "},
        {"not a design", "design", "line 2: not a design text"},
        {design("three-supports.txt"), nullptr, "line 3: the shaft has 3 supports"},
        {R"({"id": 7, "design": ")" + design("gearbox-shaft.txt") + R"(", "colour": "red"})", "colour",
         "line 4: colour: not a key"},
        {R"({"id": 8, "design": ")" + design("gearbox-shaft.txt") + R"(", "settings": {"yield": -5}})",
         "settings.yield", "line 5: settings.yield: a yield strength"},
        {R"({"id": 9, "design": 12})", "design", "line 6: design: "},
        {R"({"id": 10, "design": )", nullptr, "line 7: not a JSON object"},
        {design("gearbox-shaft.txt"), nullptr, ""},
    };
    std::string input;
    for (const auto& c : cases) {
        input += c.line + "\n";
    }
    const CliRun run = runCli("batch - --checks --jobs 2", input);
    EXPECT_EQ(run.status, 3);
    EXPECT_NE(run.err.find("7 of 8 designs failed"), std::string::npos) << run.err;
    const std::vector<Json> lines = jsonLines(run.out);
    ASSERT_EQ(lines.size(), std::size(cases));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(cases[i].line.substr(0, 60));
        if (cases[i].message.empty()) {
            EXPECT_TRUE(lines[i].contains("result"));
            EXPECT_FALSE(lines[i].contains("error"));
            continue;
        }
        ASSERT_TRUE(lines[i].contains("error")) << lines[i].dump();
        EXPECT_FALSE(lines[i].contains("result"));
        EXPECT_EQ(lines[i]["error"]["field"], cases[i].field);
        EXPECT_EQ(lines[i]["error"]["message"].get<std::string>().rfind(cases[i].message, 0), 0U)
            << lines[i]["error"]["message"];
    }
    // The id of a JSON line is kept with its failure.
    EXPECT_EQ(lines[3]["id"], 7);
}

TEST(BatchCommand, KeepsTheInputOrderOnTwoThreadsAndWritesTheFileWhole) {
    // Long and short calculations alternate, so that later lines finish first.
    std::string input;
    const int count = 60;
    for (int i = 0; i < count; ++i) {
        input +=
            Json{{"id", i}, {"design", design(i % 3 == 0 ? "line-shaft.txt" : "default-shaft.txt")}}.dump() +
            "\n";
    }
    const std::filesystem::path in = uniqueWorkFile(".jsonl"), out = uniqueWorkFile(".jsonl");
    writeFile(in, input);
    writeFile(out, "an older result that a failed run must leave\n");
    const CliRun run = runCli("batch " + quoted(in.string()) + " --jobs 2 --out " + quoted(out.string()));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    // No progress bar when standard error is no terminal.
    EXPECT_EQ(run.err, "");
    const std::vector<Json> lines = jsonLines(readFile(out));
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(lines[static_cast<std::size_t>(i)]["id"], i);
    }
    EXPECT_FALSE(std::filesystem::exists(out.string() + ".partial"));

    // An input that cannot be read leaves the old results as they were.
    writeFile(out, "kept\n");
    EXPECT_EQ(runCli("batch no-such-file.jsonl --out " + quoted(out.string())).status, 2);
    EXPECT_EQ(readFile(out), "kept\n");
}

TEST(BatchCommand, TakesTheCheckSettingsAndTheMethodAsCheckDoes) {
    Json record = Json::parse(readFile(kGolden / "gearbox-checks.json"));
    record.erase("format");
    record.erase("version");
    Json ownRecord = record;
    ownRecord["default_radius"] = 1.6;
    ownRecord["speed"] = 900;
    const std::string gearbox = design("gearbox-shaft.txt");
    const std::string input =
        gearbox + "\n" + Json{{"design", gearbox}, {"settings", ownRecord}}.dump() + "\n" +
        Json{{"design", gearbox}, {"settings", {{"fatigue", {{"torsion", "spinning"}}}}}}.dump() + "\n";
    // The record of --settings for the first line; the second brings its own, with its bearing
    // file read from the input's folder (standard input: the working folder).
    const CliRun run = runCli("batch - --checks --method exact --settings gearbox-checks.json", input);
    EXPECT_EQ(run.status, 3) << run.err;
    const std::vector<Json> lines = jsonLines(run.out);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["result"], calcJson("calc --json --method exact gearbox-shaft.txt"));
    EXPECT_EQ(lines[0]["checks"],
              calcJson("check --json --method exact --settings gearbox-checks.json gearbox-shaft.txt"));
    EXPECT_EQ(lines[1]["checks"], calcJson("check --json --method exact --settings gearbox-checks.json "
                                           "--default-radius 1.6 --speed 900 gearbox-shaft.txt"));
    EXPECT_NE(lines[1]["checks"], lines[0]["checks"]);
    EXPECT_EQ(lines[2]["error"]["field"], "settings");
    EXPECT_NE(lines[2]["error"]["message"].get<std::string>().find("check settings record"),
              std::string::npos)
        << lines[2];
}

// The temporary files of an output, beside it.
std::vector<std::filesystem::path> temporariesOf(const std::filesystem::path& out) {
    std::vector<std::filesystem::path> found;
    const std::string prefix = "." + out.filename().string() + ".zelm-shaft-";
    for (const auto& entry : std::filesystem::directory_iterator(out.parent_path())) {
        if (entry.path().filename().string().rfind(prefix, 0) == 0) {
            found.push_back(entry.path());
        }
    }
    return found;
}

TEST(BatchCommand, StreamsToTheFileAndARunKilledOnTheWayLeavesTheOldOne) {
    std::string input;
    for (int i = 0; i < 5000; ++i) {
        input += design("line-shaft.txt") + "\n";
    }
    const std::filesystem::path in = uniqueWorkFile(".jsonl"), out = uniqueWorkFile(".jsonl");
    writeFile(in, input);
    writeFile(out, "the results of an earlier run\n");
    const std::string command = "cd " + quoted(kGolden.string()) + " && exec env " +
                                settingsAssignment(kGolden / "ZELM.conf") + " LC_ALL=C " + quoted(ZELM_CLI) +
                                " batch " + quoted(in.string()) + " --jobs 1 --out " + quoted(out.string());
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // The results reach the temporary file while the run goes on.
    bool streaming = false;
    for (int wait = 0; wait < 1200 && !streaming; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        for (const auto& temporary : temporariesOf(out)) {
            std::error_code error;
            streaming = streaming || std::filesystem::file_size(temporary, error) > 0;
        }
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(streaming) << "no results in a temporary file beside " << out;
    ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended before it was killed";
    EXPECT_EQ(readFile(out), "the results of an earlier run\n");

    // The next run replaces the file and removes what the killed one left.
    writeFile(in, design("default-shaft.txt") + "\n");
    const CliRun next = runCli("batch " + quoted(in.string()) + " --out " + quoted(out.string()));
    ASSERT_EQ(next.status, 0) << next.err;
    EXPECT_EQ(jsonLines(readFile(out)).size(), 1u);
    EXPECT_TRUE(temporariesOf(out).empty());
}

} // namespace
