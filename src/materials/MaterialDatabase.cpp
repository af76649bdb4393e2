// Reading the keyed material database files through SQLCipher.
#include "materials/MaterialDatabase.h"

#include "support/PlainNumber.h"
#include "support/ZelmError.h"

#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <system_error>

namespace zelm {

namespace {

constexpr int kColumnId = 0;
constexpr int kColumnDesignation = 1;
constexpr int kColumnElasticity = 2;
constexpr int kColumnRigidity = 3;
constexpr int kColumnPoisson = 4;
constexpr int kColumnSpecificMass = 5;
constexpr int kColumnYield = 6;
constexpr int kColumnTensile = 7;

// A prepared statement that finalizes itself.
class Statement {
public:
    Statement(sqlite3* connection, const char* sql) {
        if (sqlite3_prepare_v2(connection, sql, -1, &statement_, nullptr) != SQLITE_OK) {
            const std::string message = sqlite3_errmsg(connection);
            sqlite3_finalize(statement_);
            statement_ = nullptr;
            throw ZelmError(ErrorKind::Database, "material database: " + message);
        }
    }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return statement_; }

private:
    sqlite3_stmt* statement_ = nullptr;
};

double numberAt(sqlite3_stmt* statement, int column) {
    const int type = sqlite3_column_type(statement, column);
    if (type != SQLITE_INTEGER && type != SQLITE_FLOAT) {
        throw ZelmError(ErrorKind::Database,
                        "material database: column " + std::to_string(column) + " holds no number");
    }
    const double value = sqlite3_column_double(statement, column);
    if (!std::isfinite(value)) {
        throw ZelmError(ErrorKind::Database, "material database: a value is not finite");
    }
    return value;
}

std::optional<double> optionalNumberAt(sqlite3_stmt* statement, int column) {
    if (sqlite3_column_type(statement, column) == SQLITE_NULL) {
        return std::nullopt;
    }
    return numberAt(statement, column);
}

} // namespace

std::string materialFileName(int16_t standard) {
    if (standard < 1 || standard > 4) {
        return {};
    }
    return "ZELMstd0" + std::to_string(standard) + ".db";
}

MaterialDatabase::MaterialDatabase() = default;

MaterialDatabase::~MaterialDatabase() {
    closeMaterialDatabase();
}

std::string MaterialDatabase::buildConnectionString(int16_t standard, const SettingsReader& settings) {
    try {
        const std::string folder = settings.readProductSetting("DataPath");
        if (folder.empty()) {
            return {};
        }
        const std::string file = materialFileName(standard);
        return file.empty() ? folder : folder + "/" + file;
    } catch (const std::exception&) {
        return {};
    }
}

void MaterialDatabase::openMaterialDatabase(int16_t standard, const SettingsReader& settings) {
    if (isOpen()) {
        return;
    }
    const std::string source = buildConnectionString(standard, settings);
    if (source.empty()) {
        return;
    }
    const std::string key = settings.readProductSetting("DatabasePassword");
    std::error_code error;
    if (key.empty() || !std::filesystem::is_regular_file(source, error)) {
        return;
    }
    sqlite3* connection = nullptr;
    if (sqlite3_open_v2(source.c_str(), &connection, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(connection);
        return;
    }
    bool usable = sqlite3_key(connection, key.data(), static_cast<int>(key.size())) == SQLITE_OK;
    if (usable) {
        // A wrong key shows only at the first read.
        sqlite3_stmt* probe = nullptr;
        usable = sqlite3_prepare_v2(connection, "SELECT count(*) FROM Shafts_Material", -1, &probe,
                                    nullptr) == SQLITE_OK &&
                 sqlite3_step(probe) == SQLITE_ROW;
        sqlite3_finalize(probe);
    }
    if (!usable) {
        sqlite3_close(connection);
        return;
    }
    connection_ = connection;
    dataSource_ = source;
}

void MaterialDatabase::closeMaterialDatabase() {
    if (connection_ != nullptr) {
        sqlite3_close(connection_);
        connection_ = nullptr;
        dataSource_.clear();
    }
}

MaterialRow MaterialDatabase::readMaterialRow(int32_t materialId) {
    if (!isOpen()) {
        throw ZelmError(ErrorKind::Database, "material database: the connection is closed");
    }
    Statement statement(connection_, "SELECT * FROM Shafts_Material WHERE Material_ID = ?1");
    sqlite3_bind_int(statement.get(), 1, materialId);
    const int step = sqlite3_step(statement.get());
    if (step != SQLITE_ROW) {
        if (step == SQLITE_DONE) {
            throw ZelmError(ErrorKind::Database,
                            "material database: no material with id " + std::to_string(materialId));
        }
        throw ZelmError(ErrorKind::Database,
                        std::string("material database: ") + sqlite3_errmsg(connection_));
    }
    if (sqlite3_column_count(statement.get()) <= kColumnTensile) {
        throw ZelmError(ErrorKind::Database, "material database: the table has too few columns");
    }
    MaterialRow row;
    row.materialId = sqlite3_column_int(statement.get(), kColumnId);
    if (const unsigned char* text = sqlite3_column_text(statement.get(), kColumnDesignation)) {
        row.designation = reinterpret_cast<const char*>(text);
    }
    row.modulusOfElasticity = numberAt(statement.get(), kColumnElasticity);
    row.modulusOfRigidity = numberAt(statement.get(), kColumnRigidity);
    row.poissonRatio = numberAt(statement.get(), kColumnPoisson);
    row.specificMass = numberAt(statement.get(), kColumnSpecificMass);
    row.yieldStrength = optionalNumberAt(statement.get(), kColumnYield);
    row.tensileStrength = optionalNumberAt(statement.get(), kColumnTensile);
    return row;
}

std::optional<MaterialFatigueRow> MaterialDatabase::readFatigueRow(int32_t materialId) {
    if (!isOpen()) {
        throw ZelmError(ErrorKind::Database, "material database: the connection is closed");
    }
    {
        Statement table(connection_, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND "
                                     "name = 'Shafts_Material_Fatigue'");
        if (sqlite3_step(table.get()) != SQLITE_ROW) {
            return std::nullopt; // a file without the table
        }
    }
    Statement statement(connection_,
                        "SELECT MaterialClass, TensileStrength, YieldStrength, ReferenceDiameter, "
                        "Source FROM Shafts_Material_Fatigue WHERE Material_ID = ?1");
    sqlite3_bind_int(statement.get(), 1, materialId);
    const int step = sqlite3_step(statement.get());
    if (step == SQLITE_DONE) {
        return std::nullopt;
    }
    if (step != SQLITE_ROW) {
        throw ZelmError(ErrorKind::Database,
                        std::string("material database: ") + sqlite3_errmsg(connection_));
    }
    MaterialFatigueRow row;
    if (const unsigned char* text = sqlite3_column_text(statement.get(), 0)) {
        row.materialClass = reinterpret_cast<const char*>(text);
    }
    row.tensileStrength = numberAt(statement.get(), 1);
    row.yieldStrength = optionalNumberAt(statement.get(), 2);
    row.referenceDiameter = numberAt(statement.get(), 3);
    if (const unsigned char* text = sqlite3_column_text(statement.get(), 4)) {
        row.source = reinterpret_cast<const char*>(text);
    }
    return row;
}

MaterialValues MaterialDatabase::readMaterialValues(int32_t materialId, const LocaleSource& locale) {
    const MaterialRow row = readMaterialRow(materialId);
    const std::string separator = locale.decimalSeparator();
    return MaterialValues{formatPlainDouble(row.modulusOfElasticity, separator),
                          formatPlainDouble(row.modulusOfRigidity, separator),
                          formatPlainDouble(row.specificMass, separator)};
}

} // namespace zelm
