// The material database of the chosen standard (modDatabase): one keyed database file per
// standard in the folder of the setting "DataPath", table Shafts_Material keyed by Material_ID,
// read through one connection that stays open while the designer window is loaded.
#pragma once

#include "support/LocaleSource.h"
#include "support/Settings.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

struct sqlite3;

namespace zelm {

// The database file of a standard: ZELMstd01.db to ZELMstd04.db.
std::string materialFileName(int16_t standard);

// The three values the material dialog shows, as texts in the user's locale.
struct MaterialValues {
    std::string modulusOfElasticity; // N/mm², position 2
    std::string modulusOfRigidity;   // N/mm², position 3
    std::string specificMass;        // kg/m³, position 5
};

// A whole row, for listings and later strength checks.
struct MaterialRow {
    int32_t materialId = 0;
    std::string designation;
    double modulusOfElasticity = 0.0; // N/mm²
    double modulusOfRigidity = 0.0;   // N/mm²
    double poissonRatio = 0.0;
    double specificMass = 0.0;             // kg/m³
    std::optional<double> yieldStrength;   // N/mm²; none where the material has no yield point
    std::optional<double> tensileStrength; // N/mm²
};

// The row a fatigue check by DIN 743 starts from (table Shafts_Material_Fatigue): only the
// steels of a DIN 743 material class have one.
struct MaterialFatigueRow {
    std::string materialClass;           // structural, quenched-tempered, case-hardening, ...
    double tensileStrength = 0.0;        // N/mm² at the reference diameter
    std::optional<double> yieldStrength; // N/mm²; none where the standard gives none
    double referenceDiameter = 0.0;      // mm
    std::string source;
};

class MaterialDatabase {
public:
    MaterialDatabase();
    ~MaterialDatabase();
    MaterialDatabase(const MaterialDatabase&) = delete;
    MaterialDatabase& operator=(const MaterialDatabase&) = delete;

    // Where the connection of a standard reads: DataPath + "/" + the standard's file; for a
    // standard outside 1 to 4 the bare folder (which cannot be opened). Empty without DataPath.
    // The key never travels in this text: openMaterialDatabase hands it to the engine directly.
    static std::string buildConnectionString(int16_t standard, const SettingsReader& settings);

    // Opens the connection when it is closed and a data source exists: read-only, keyed with the
    // setting "DatabasePassword", and checked with a first read of Shafts_Material (a wrong key
    // only shows then). Any failure leaves the connection closed; the caller tests isOpen().
    void openMaterialDatabase(int16_t standard, const SettingsReader& settings);
    // Closes the connection when it is open.
    void closeMaterialDatabase();
    // 1 open, 0 closed.
    int16_t state() const { return isOpen() ? 1 : 0; }
    bool isOpen() const { return connection_ != nullptr; }
    // The file of the open connection; empty when closed.
    const std::string& dataSource() const { return dataSource_; }

    // The values at positions 2, 3 and 5 of the row with that Material_ID, written with the
    // locale's decimal separator. Throws ZelmError(Database) when the connection is closed or no
    // row has that id.
    MaterialValues readMaterialValues(int32_t materialId, const LocaleSource& locale);
    // The whole row; the same failures.
    MaterialRow readMaterialRow(int32_t materialId);
    // The DIN 743 row of that Material_ID; none when the material has none (or the file predates
    // the table). Throws ZelmError(Database) when the connection is closed.
    std::optional<MaterialFatigueRow> readFatigueRow(int32_t materialId);

private:
    sqlite3* connection_ = nullptr;
    std::string dataSource_;
};

} // namespace zelm
