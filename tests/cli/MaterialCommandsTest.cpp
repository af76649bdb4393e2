// zelm-shaft materials, run as a user would.
#include "CliTestSupport.h"
#include "support/Settings.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <string>
#include <tuple>

namespace {

using namespace zelm::clitest;

// Runs zelm-shaft materials under an environment such as "LANG=de_DE.UTF-8".
CliRun runMaterials(const std::string& arguments, const std::string& environment = "") {
    CliOptions options;
    options.environment = "LANG=C.UTF-8 " + environment;
    return runCli("materials " + arguments, options);
}

std::string password() {
    return zelm::FileSettingsReader(std::filesystem::path(ZELM_DATA_DIR) / "ZELM.conf")
        .readProductSetting("DatabasePassword");
}

std::string settingsEnvironment() {
    return settingsAssignment(std::filesystem::path(ZELM_DATA_DIR) / "ZELM.conf");
}

TEST(MaterialsCommand, ListsElevenMaterialsOfEachStandard) {
    const std::pair<int, const char*> grades[] = {
        {1, "C45+N"}, {2, "SAE 1045"}, {3, "C45 / 1.0503"}, {4, "S45C"}};
    for (const auto& [standard, grade] : grades) {
        const CliRun run = runMaterials("--standard " + std::to_string(standard), settingsEnvironment());
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find(grade), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("Carbon steel for shafts"), std::string::npos);
        EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 12); // header and eleven rows
        EXPECT_EQ(run.out.find(password()), std::string::npos);
    }
}

TEST(MaterialsCommand, JsonCarriesEveryColumn) {
    const CliRun run = runMaterials("--standard 2 --json", settingsEnvironment());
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
    const CliRun run = runMaterials("--standard 2", settingsEnvironment() + " LANG=de_DE.UTF-8");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("\t68900\t26000\t2700\n"), std::string::npos) << run.out;
}

TEST(MaterialsCommand, DatabaseThatCannotBeOpenedIsRefused) {
    const auto wrongSettings = uniqueWorkFile("conf");
    writeFile(wrongSettings, "ResourcePath=" + std::string(ZELM_DATA_DIR) + "/resources/en\n" +
                                 "DataPath=" + ZELM_DATA_DIR + "/materials\n" + "DatabasePassword=wrong-" +
                                 password() + "\n");
    // Without settings there are no texts either: that is what the command reports.
    const std::tuple<std::string, std::string, std::string> cases[] = {
        {settingsAssignment(wrongSettings), "", "material database cannot be opened"},
        {settingsAssignment(wrongSettings.parent_path() / "missing.conf"), "",
         "texts of the installation cannot be read"},
    };
    for (const auto& [environment, arguments, message] : cases) {
        const CliRun run = runMaterials(arguments, environment);
        EXPECT_EQ(run.status, 3) << environment << " " << arguments;
        EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.find(password()), std::string::npos);
    }
    std::filesystem::remove(wrongSettings);
}

} // namespace
