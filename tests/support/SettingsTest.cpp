// The settings file: where it is found, what it holds, and that absence is never an error.
#include "support/Settings.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace zelm {
namespace {

using zelm::testing::TestFolder;

TEST(FileSettings, ReadsSectionsCommentsAndResolvesRelativeFolders) {
    TestFolder folder;
    const auto file = folder.write("etc/ZELM.conf", "\xEF\xBB\xBF; comment\n"
                                                    "# another comment\n"
                                                    "ResourcePath = resources/de/\n"
                                                    "[ZELM]\n"
                                                    "DataPath=/opt/zelm/materials\n"
                                                    "ParPath=\"../templates\"\n"
                                                    "DatabasePassword= se=cret \r\n"
                                                    "[DocumentUnits]\n"
                                                    "LengthPrecision=2\n"
                                                    "Length\n"
                                                    "[EmbeddedHost]\n"
                                                    "SavePath=relative\n");
    const FileSettingsReader settings(file);
    EXPECT_TRUE(settings.found());
    EXPECT_EQ(settings.readProductSetting("ResourcePath"), folder.string() + "/etc/resources/de");
    EXPECT_EQ(settings.readProductSetting("resourcepath"), folder.string() + "/etc/resources/de");
    EXPECT_EQ(settings.readProductSetting("DataPath"), "/opt/zelm/materials");
    EXPECT_EQ(settings.readProductSetting("ParPath"), folder.string() + "/templates");
    EXPECT_EQ(settings.readProductSetting("ZELM/DatabasePassword"), "se=cret");
    EXPECT_EQ(settings.readProductSetting("DocumentUnits/LengthPrecision"), "2");
    EXPECT_EQ(settings.readProductSetting("LengthPrecision"), "");               // another section's key
    EXPECT_EQ(settings.readProductSetting("EmbeddedHost/SavePath"), "relative"); // only main folders resolve
    EXPECT_EQ(settings.readProductSetting("Missing"), "");
}

TEST(FileSettings, AbsentFileReadsEmpty) {
    const FileSettingsReader settings("/nonexistent/ZELM.conf");
    EXPECT_FALSE(settings.found());
    EXPECT_EQ(settings.readProductSetting("DataPath"), "");
}

TEST(MapSettings, NamesMatchWithoutCase) {
    MapSettingsReader settings{{"DataPath", "/data"}};
    settings.set("DocumentUnits/Length", "in");
    EXPECT_EQ(settings.readProductSetting("DATAPATH"), "/data");
    EXPECT_EQ(settings.readProductSetting("documentunits/length"), "in");
    EXPECT_EQ(settings.readProductSetting("ParPath"), "");
}

class SettingsEnvironment : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* value = std::getenv("ZELM_SETTINGS")) {
            saved_ = value;
        }
    }
    void TearDown() override {
        if (saved_) {
            setenv("ZELM_SETTINGS", saved_->c_str(), 1);
        } else {
            unsetenv("ZELM_SETTINGS");
        }
    }

private:
    std::optional<std::string> saved_;
};

TEST_F(SettingsEnvironment, EnvironmentNamesTheFileAndIsReadAtEachCall) {
    TestFolder folder;
    const auto file = folder.write("my.conf", "DataPath=mine\n");
    setenv("ZELM_SETTINGS", file.c_str(), 1);
    EXPECT_EQ(productSettingsFile(), file);
    EXPECT_EQ(readProductSetting("DataPath"), folder.string() + "/mine");
    folder.write("my.conf", "DataPath=/changed\n");
    EXPECT_EQ(readProductSetting("DataPath"), "/changed");
    setenv("ZELM_SETTINGS", (folder.path() / "missing.conf").c_str(), 1);
    EXPECT_EQ(readProductSetting("DataPath"), ""); // a named file that is missing is not replaced
}

TEST_F(SettingsEnvironment, FreshBuildFindsItsOwnSettings) {
    unsetenv("ZELM_SETTINGS");
    if (std::filesystem::exists("/etc/xdg/ZELM/ZELM.conf")) {
        GTEST_SKIP() << "an installed settings file takes precedence on this machine";
    }
    EXPECT_EQ(productSettingsFile(), std::filesystem::path(ZELM_DATA_DIR) / "ZELM.conf");
    for (const char* name : {"DataPath", "ParPath", "ResourcePath"}) {
        const std::string folder = readProductSetting(name);
        EXPECT_TRUE(std::filesystem::is_directory(folder)) << name << ": " << folder;
    }
    EXPECT_FALSE(readProductSetting("DatabasePassword").empty());
}

} // namespace
} // namespace zelm
