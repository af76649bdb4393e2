// The batch subcommand against calc --json and check --json run one design at a time: the same
// numbers to the last bit, a failure kept on its own line, the input order on several threads.
#include "CliTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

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

} // namespace
