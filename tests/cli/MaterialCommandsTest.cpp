// zelm-shaft materials, run as a user would.
#include "support/Settings.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct CommandRun {
    int status = -1;
    std::string out;
    std::string err;
};

std::string readAll(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

// Runs zelm-shaft with the arguments, under an environment prefix such as "LANG=de_DE.UTF-8".
CommandRun runMaterials(const std::string& arguments, const std::string& environment = "") {
    const std::string base =
        std::filesystem::temp_directory_path() / ("zelm-cli-" + std::to_string(getpid()));
    const std::string command = "env -u LC_ALL -u LC_NUMERIC LANG=C.UTF-8 " + environment + " '" + ZELM_CLI +
                                "' materials " + arguments + " >'" + base + ".out' 2>'" + base + ".err'";
    CommandRun run;
    const int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = readAll(base + ".out");
    run.err = readAll(base + ".err");
    std::filesystem::remove(base + ".out");
    std::filesystem::remove(base + ".err");
    return run;
}

std::string password() {
    return zelm::FileSettingsReader(std::filesystem::path(ZELM_DATA_DIR) / "ZELM.conf")
        .readProductSetting("DatabasePassword");
}

std::string settingsEnvironment() {
    return std::string("ZELM_SETTINGS='") + ZELM_DATA_DIR + "/ZELM.conf'";
}

TEST(MaterialsCommand, ListsElevenMaterialsOfEachStandard) {
    const std::pair<int, const char*> grades[] = {
        {1, "C45+N"}, {2, "SAE 1045"}, {3, "C45 / 1.0503"}, {4, "S45C"}};
    for (const auto& [standard, grade] : grades) {
        const CommandRun run = runMaterials("--standard " + std::to_string(standard), settingsEnvironment());
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find(grade), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("Carbon steel for shafts"), std::string::npos);
        EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 12); // header and eleven rows
        EXPECT_EQ(run.out.find(password()), std::string::npos);
    }
}

TEST(MaterialsCommand, JsonCarriesEveryColumn) {
    const CommandRun run = runMaterials("--standard 2 --json", settingsEnvironment());
    ASSERT_EQ(run.status, 0) << run.err;
    const auto json = nlohmann::json::parse(run.out);
    EXPECT_EQ(json["standard"], 2);
    ASSERT_EQ(json["materials"].size(), 11u);
    const auto& first = json["materials"][0];
    EXPECT_EQ(first["id"], 1);
    EXPECT_EQ(first["name"], "Structural steel");
    EXPECT_EQ(first["designation"], "ASTM A572 Grade 50");
    EXPECT_DOUBLE_EQ(first["modulusOfElasticity"].get<double>(), 200000.0);
    EXPECT_TRUE(json["materials"][7]["yieldStrength"].is_null()); // grey cast iron
}

TEST(MaterialsCommand, ValuesFollowTheUserLocale) {
    const CommandRun run = runMaterials("--standard 2", settingsEnvironment() + " LANG=de_DE.UTF-8");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("\t68900\t26000\t2700\n"), std::string::npos) << run.out;
}

TEST(MaterialsCommand, DatabaseThatCannotBeOpenedIsRefused) {
    const std::string folder =
        std::filesystem::temp_directory_path() / ("zelm-cli-settings-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/wrong.conf") << "ResourcePath=" << ZELM_DATA_DIR << "/resources/en\n"
                                          << "DataPath=" << ZELM_DATA_DIR << "/materials\n"
                                          << "DatabasePassword=wrong-" << password() << "\n";
    const std::pair<std::string, std::string> cases[] = {
        {"ZELM_SETTINGS='" + folder + "/wrong.conf'", ""},
        {"ZELM_SETTINGS='" + folder + "/missing.conf'", ""},
        {settingsEnvironment(), "--standard 5"},
    };
    for (const auto& [environment, arguments] : cases) {
        const CommandRun run = runMaterials(arguments, environment);
        EXPECT_EQ(run.status, 3) << environment << " " << arguments;
        EXPECT_NE(run.err.find("material database cannot be opened"), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.find(password()), std::string::npos);
    }
    std::filesystem::remove_all(folder);
}

} // namespace
