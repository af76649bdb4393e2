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
    EXPECT_EQ(productSettings().readProductSetting("DataPath"), folder.string() + "/mine");
    folder.write("my.conf", "DataPath=/changed\n");
    EXPECT_EQ(productSettings().readProductSetting("DataPath"), "/changed");
    setenv("ZELM_SETTINGS", (folder.path() / "missing.conf").c_str(), 1);
    EXPECT_EQ(productSettings().readProductSetting("DataPath"),
              ""); // a named file that is missing is not replaced
}

TEST(SettingsLookup, InstalledFileFollowsTheProgramsPrefix) {
    EXPECT_EQ(installedSettingsFile("/usr/bin/zelm-shaft"), "/etc/xdg/ZELM/ZELM.conf");
    EXPECT_EQ(installedSettingsFile("/usr/local/bin/zelm-shaft"), "/usr/local/etc/xdg/ZELM/ZELM.conf");
    EXPECT_EQ(installedSettingsFile("/opt/zelm/bin/zelm-shaft-designer"), "/opt/zelm/etc/xdg/ZELM/ZELM.conf");
    EXPECT_EQ(installedSettingsFile("/tmp/stage/usr/bin/zelm-shaft"),
              "/tmp/stage/usr/etc/xdg/ZELM/ZELM.conf");
    EXPECT_EQ(installedSettingsFile("/home/me/zelm/build/app/zelm-shaft"), "");
    EXPECT_EQ(installedSettingsFile("zelm-shaft"), "");
}

// A folder tree with an installation, a build tree and a user's home, and the program's place in it.
class SettingsSearch : public ::testing::Test {
protected:
    TestFolder root;
    SettingsLookup lookup{"", "", root.string() + "/home", {}, {}};

    std::filesystem::path found() const { return findSettingsFile(lookup); }
    std::filesystem::path at(const std::string& relative) const { return root.path() / relative; }
    void makeBuildTree(const std::string& folder) const {
        root.write(folder + "/CMakeCache.txt", "");
        root.write(folder + "/data/ZELM.conf", "DataPath=materials\n");
    }
};

TEST_F(SettingsSearch, EachPlaceWinsOverTheOnesAfterIt) {
    makeBuildTree("build");
    lookup.program = at("build/app/zelm-shaft");
    EXPECT_EQ(found(), at("build/data/ZELM.conf"));

    // The same program copied into an installation with its settings file.
    root.write("usr/local/etc/xdg/ZELM/ZELM.conf", "");
    lookup.program = at("usr/local/bin/zelm-shaft");
    EXPECT_EQ(found(), at("usr/local/etc/xdg/ZELM/ZELM.conf"));

    root.write("home/.config/ZELM/ZELM.conf", "");
    EXPECT_EQ(found(), at("home/.config/ZELM/ZELM.conf"));
    lookup.configHome = at("config").string();
    EXPECT_EQ(found(), at("usr/local/etc/xdg/ZELM/ZELM.conf")); // XDG_CONFIG_HOME replaces ~/.config
    root.write("config/ZELM/ZELM.conf", "");
    EXPECT_EQ(found(), at("config/ZELM/ZELM.conf"));
    lookup.configHome = "relative/config"; // invalid, so ~/.config again
    EXPECT_EQ(found(), at("home/.config/ZELM/ZELM.conf"));

    lookup.named = at("missing.conf").string(); // named, even when missing
    EXPECT_EQ(found(), at("missing.conf"));
}

TEST_F(SettingsSearch, BuildTreeOnlyForProgramsThatRunInIt) {
    makeBuildTree("build");
    for (const char* program :
         {"build/zelm-shaft", "build/app/zelm-shaft", "build/tests/support/support_tests"}) {
        lookup.program = at(program);
        EXPECT_EQ(found(), at("build/data/ZELM.conf")) << program;
    }
    // An installation staged inside the build tree, one copied elsewhere, a program without a
    // known file: none of them reads the build tree's settings.
    for (const char* program :
         {"build/stage/usr/bin/zelm-shaft", "build/a/b/c/zelm-shaft", "usr/bin/zelm-shaft", ""}) {
        lookup.program = program[0] == '\0' ? std::filesystem::path() : at(program);
        EXPECT_EQ(found(), std::filesystem::path()) << program;
    }
    // A folder with data/ZELM.conf but no build is no build tree.
    root.write("opt/data/ZELM.conf", "");
    lookup.program = at("opt/app/zelm-shaft");
    EXPECT_EQ(found(), std::filesystem::path());
}

TEST_F(SettingsSearch, TheProductLibraryFindsItsBuildTreeInAnotherProgram) {
    makeBuildTree("build");
    // python3 loads the module built in the build tree; the interpreter's installation has no
    // settings of ours.
    lookup.program = at("usr/bin/python3");
    lookup.library = at("build/python/zelm_shaft.cpython-311-x86_64-linux-gnu.so");
    EXPECT_EQ(found(), at("build/data/ZELM.conf"));
    // An installation's settings still come first.
    lookup.program = at("usr/local/bin/python3");
    root.write("usr/local/etc/xdg/ZELM/ZELM.conf", "");
    EXPECT_EQ(found(), at("usr/local/etc/xdg/ZELM/ZELM.conf"));
    // A library installed outside a build tree reads none.
    lookup.program = at("opt/bin/python3");
    lookup.library = at("usr/lib/python3/dist-packages/zelm_shaft.so");
    EXPECT_EQ(found(), std::filesystem::path());
}

TEST(SettingsLookup, ThisBuildFindsItsOwnSettings) {
    SettingsLookup lookup = currentSettingsLookup();
    lookup.named.clear();
    lookup.configHome.clear();
    lookup.home.clear();
    const auto file = findSettingsFile(lookup);
    EXPECT_EQ(file, std::filesystem::path(ZELM_DATA_DIR) / "ZELM.conf");
    const FileSettingsReader settings(file);
    for (const char* name : {"DataPath", "ParPath", "ResourcePath"}) {
        const std::string folder = settings.readProductSetting(name);
        EXPECT_TRUE(std::filesystem::is_directory(folder)) << name << ": " << folder;
    }
    EXPECT_FALSE(settings.readProductSetting("DatabasePassword").empty());
}

} // namespace
} // namespace zelm
