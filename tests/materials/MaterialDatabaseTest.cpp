// The material database files: opening by standard, refusals that leave the connection closed,
// reading by id, and the shipped files' contents.
#include "materials/MaterialDatabase.h"
#include "support/LocalisedTexts.h"
#include "support/ZelmError.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <unistd.h>

namespace zelm {
namespace {

const std::string kMaterialsFolder = std::string(ZELM_DATA_DIR) + "/materials";

// The password as installed with the build's data.
std::string installedPassword() {
    return FileSettingsReader(std::filesystem::path(ZELM_DATA_DIR) / "ZELM.conf")
        .readProductSetting("DatabasePassword");
}

MapSettingsReader shippedSettings() {
    return MapSettingsReader{{"DataPath", kMaterialsFolder}, {"DatabasePassword", installedPassword()}};
}

TEST(MaterialDatabase, StandardTwoOpensItsFile) {
    MaterialDatabase database;
    EXPECT_EQ(MaterialDatabase::buildConnectionString(2, shippedSettings()),
              kMaterialsFolder + "/ZELMstd02.db");
    database.openMaterialDatabase(2, shippedSettings());
    ASSERT_TRUE(database.isOpen());
    EXPECT_EQ(database.state(), 1);
    EXPECT_EQ(database.dataSource(), kMaterialsFolder + "/ZELMstd02.db");
    EXPECT_EQ(database.readMaterialRow(2).designation, "SAE 1045, hot rolled");

    // Opening again changes nothing, even for another standard.
    database.openMaterialDatabase(3, shippedSettings());
    EXPECT_EQ(database.dataSource(), kMaterialsFolder + "/ZELMstd02.db");
    database.closeMaterialDatabase();
    EXPECT_EQ(database.state(), 0);
    database.closeMaterialDatabase(); // closing a closed connection does nothing
    EXPECT_THROW(database.readMaterialRow(1), ZelmError);
}

TEST(MaterialDatabase, RefusalsLeaveTheConnectionClosed) {
    const std::string folder =
        std::filesystem::temp_directory_path() / ("zelm-materials-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/ZELMstd01.db") << "not a database";
    const std::string password = installedPassword();
    const std::pair<const char*, MapSettingsReader> cases[] = {
        {"no DataPath", MapSettingsReader{{"DatabasePassword", password}}},
        {"missing file", MapSettingsReader{{"DataPath", folder + "/none"}, {"DatabasePassword", password}}},
        {"not a database", MapSettingsReader{{"DataPath", folder}, {"DatabasePassword", password}}},
        {"wrong password",
         MapSettingsReader{{"DataPath", kMaterialsFolder}, {"DatabasePassword", password + "x"}}},
        {"no password", MapSettingsReader{{"DataPath", kMaterialsFolder}}},
    };
    for (const auto& [name, settings] : cases) {
        MaterialDatabase database;
        database.openMaterialDatabase(1, settings);
        EXPECT_FALSE(database.isOpen()) << name;
    }
    MaterialDatabase database;
    EXPECT_EQ(MaterialDatabase::buildConnectionString(5, shippedSettings()),
              kMaterialsFolder); // the bare folder
    EXPECT_EQ(MaterialDatabase::buildConnectionString(1, MapSettingsReader{}), "");
    database.openMaterialDatabase(5, shippedSettings());
    EXPECT_FALSE(database.isOpen());
    database.openMaterialDatabase(0, shippedSettings());
    EXPECT_FALSE(database.isOpen());
    std::filesystem::remove_all(folder);
}

TEST(MaterialDatabase, ReadsValuesInTheLocaleAndFailsForAnUnknownId) {
    MaterialDatabase database;
    database.openMaterialDatabase(1, shippedSettings());
    ASSERT_TRUE(database.isOpen());
    const MaterialValues steel = database.readMaterialValues(1, FixedLocaleSource::comma());
    EXPECT_EQ(steel.modulusOfElasticity, "210000");
    EXPECT_EQ(steel.modulusOfRigidity, "81000");
    EXPECT_EQ(steel.specificMass, "7850");
    const MaterialRow iron = database.readMaterialRow(9);
    EXPECT_DOUBLE_EQ(iron.poissonRatio, 0.275);
    EXPECT_EQ(iron.yieldStrength, 250.0);
    EXPECT_FALSE(database.readMaterialRow(8).yieldStrength.has_value()); // grey cast iron
    for (int32_t id : {0, 12, -1}) {
        try {
            database.readMaterialValues(id, FixedLocaleSource::point());
            FAIL() << id;
        } catch (const ZelmError& error) {
            EXPECT_EQ(error.kind(), ErrorKind::Database);
            EXPECT_EQ(std::string(error.what()).find(installedPassword()), std::string::npos);
        }
    }
}

TEST(MaterialDatabase, EveryStandardHoldsElevenPlausibleMaterials) {
    for (int16_t standard = 1; standard <= 4; ++standard) {
        MaterialDatabase database;
        database.openMaterialDatabase(standard, shippedSettings());
        ASSERT_TRUE(database.isOpen()) << standard;
        for (int32_t id = 1; id <= 11; ++id) {
            const MaterialRow row = database.readMaterialRow(id);
            EXPECT_EQ(row.materialId, id);
            EXPECT_FALSE(row.designation.empty());
            EXPECT_GT(row.modulusOfElasticity, 60000.0) << standard << "/" << id;
            EXPECT_LT(row.modulusOfElasticity, 230000.0) << standard << "/" << id;
            // G = E / (2 (1 + nu)) within 5 %
            const double rigidity = row.modulusOfElasticity / (2.0 * (1.0 + row.poissonRatio));
            EXPECT_NEAR(row.modulusOfRigidity, rigidity, rigidity * 0.05) << standard << "/" << id;
            EXPECT_GT(row.specificMass, 2000.0);
            EXPECT_LT(row.specificMass, 8100.0);
            ASSERT_TRUE(row.tensileStrength.has_value());
            if (row.yieldStrength) {
                EXPECT_LT(*row.yieldStrength, *row.tensileStrength) << standard << "/" << id;
            }
        }
        EXPECT_THROW(database.readMaterialRow(12), ZelmError);
    }
}

// The class named in each row's comment of the SQL source is the material's name in the list.
TEST(MaterialDatabase, SourceClassesMatchTheMaterialNames) {
    const LocalisedTexts texts =
        readResourceFile(resourceFilePath(std::string(ZELM_SOURCE_DIR) + "/data/resources/en"));
    for (int standard = 1; standard <= 4; ++standard) {
        std::ifstream in(std::string(ZELM_SOURCE_DIR) + "/data/materials/ZELMstd0" +
                         std::to_string(standard) + ".sql");
        std::stringstream content;
        content << in.rdbuf();
        const std::string sql = content.str();
        const std::regex classLine(R"(-- (\d+): ([^\n]+)\nINSERT INTO Shafts_Material VALUES \((\d+),)");
        int rows = 0;
        for (auto it = std::sregex_iterator(sql.begin(), sql.end(), classLine); it != std::sregex_iterator();
             ++it) {
            const int id = std::stoi((*it)[1]);
            EXPECT_EQ(std::stoi((*it)[3]), id);
            EXPECT_EQ((*it)[2].str(), texts.text(static_cast<int16_t>(113 + id))) << standard << "/" << id;
            ++rows;
        }
        EXPECT_EQ(rows, 11) << standard;
        EXPECT_EQ(sql.find(installedPassword()), std::string::npos); // the key is never in the source
    }
}

// The steels of every standard carry the strengths a DIN 743 fatigue check starts from; the
// stainless steels, cast irons, aluminium and titanium carry none.
TEST(MaterialDatabase, EveryStandardHoldsTheDin743RowsOfItsSteels) {
    const std::set<std::string> classes{"structural", "quenched-tempered", "case-hardening",
                                        "case-hardening-crnimo", "nitriding"};
    for (int16_t standard = 1; standard <= 4; ++standard) {
        MaterialDatabase database;
        database.openMaterialDatabase(standard, shippedSettings());
        ASSERT_TRUE(database.isOpen()) << standard;
        for (int32_t id = 1; id <= 11; ++id) {
            SCOPED_TRACE(std::to_string(standard) + "/" + std::to_string(id));
            const auto row = database.readFatigueRow(id);
            ASSERT_EQ(row.has_value(), id <= 5);
            if (row) {
                EXPECT_EQ(classes.count(row->materialClass), 1u);
                EXPECT_GT(row->tensileStrength, 300.0);
                if (row->yieldStrength) {
                    EXPECT_LT(*row->yieldStrength, row->tensileStrength);
                }
                EXPECT_FALSE(row->source.empty());
            }
        }
    }
}

} // namespace
} // namespace zelm
