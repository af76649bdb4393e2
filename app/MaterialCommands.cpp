// The materials subcommand: the eleven materials of a standard as the material dialog reads them.
#include "CommandSupport.h"
#include "Commands.h"
#include "materials/MaterialDatabase.h"
#include "support/EnvironmentLocale.h"
#include "support/LocalisedTexts.h"
#include "support/ZelmError.h"

#include <nlohmann/json.hpp>

#include <iostream>
#include <memory>
#include <string>

namespace zelm::cli {

namespace {

// Material ids run from 1 to this count. materialNames is indexed by the id itself, so it needs an
// entry at index 11.
constexpr int32_t kMaterialCount = 11;
// The text given as the exit message when the material database does not open.
constexpr int16_t kDatabaseFailureTextId = 125;

// A missing strength becomes JSON null rather than a missing key, so every material object has the
// same keys.
nlohmann::json optionalNumber(const std::optional<double>& value) {
    return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

// Every row is read before anything is printed, so a failure on any material ends the run with no
// partial list on standard output.
void listMaterials(int16_t standard, bool json) {
    // The material names and the failure message come from the installation's texts.
    const CommandTexts texts;
    MaterialDatabase database;
    database.openMaterialDatabase(standard, productSettings());
    if (!database.isOpen()) {
        throw CommandExit(kExitRefused, texts.text(kDatabaseFailureTextId));
    }
    const LocaleSource& locale = userLocale();
    nlohmann::json list = nlohmann::json::array();
    std::string table;
    for (int32_t id = 1; id <= kMaterialCount; ++id) {
        MaterialRow row;
        MaterialValues values;
        try {
            // The row holds the numbers used for JSON; the values are texts formatted for the
            // user's locale and are used for the table.
            row = database.readMaterialRow(id);
            values = database.readMaterialValues(id, locale);
        } catch (const ZelmError& error) {
            // Any ZelmError from reading a row ends the run with kExitRefused and its message.
            throw CommandExit(kExitRefused, error.what());
        }
        const std::string& name = texts.module().materialNames[static_cast<size_t>(id)];
        if (json) {
            list.push_back({{"id", id},
                            {"name", name},
                            {"designation", row.designation},
                            {"modulusOfElasticity", row.modulusOfElasticity},
                            {"modulusOfRigidity", row.modulusOfRigidity},
                            {"poissonRatio", row.poissonRatio},
                            {"specificMass", row.specificMass},
                            {"yieldStrength", optionalNumber(row.yieldStrength)},
                            {"tensileStrength", optionalNumber(row.tensileStrength)}});
        } else {
            // One tab-separated line per material, in the column order of the header printed
            // below.
            table += std::to_string(id) + '\t' + name + '\t' + row.designation + '\t' +
                     values.modulusOfElasticity + '\t' + values.modulusOfRigidity + '\t' +
                     values.specificMass + '\n';
        }
    }
    if (json) {
        std::cout << nlohmann::json{{"standard", standard}, {"materials", list}}.dump(2) << '\n';
    } else {
        std::cout << "ID\tMaterial\tDesignation\tE (N/mm²)\tG (N/mm²)\tSpecific mass (kg/m³)\n" << table;
    }
}

} // namespace

void registerMaterialCommands(CLI::App& app) {
    auto* materials = app.add_subcommand(
        "materials", "List the materials of a standard (1 ISO/EN, 2 ANSI/SAE/ASTM, 3 DIN, 4 JIS) with their "
                     "designation, moduli of elasticity and rigidity and specific mass");
    // The range check on the option keeps standard within kFirstStandard..kLastStandard before it
    // is cast to int16_t.
    auto standard = std::make_shared<int>(1);
    auto json = std::make_shared<bool>(false);
    materials->add_option("--standard", *standard, "Number of the material standard")
        ->check(CLI::Range(int{kFirstStandard}, int{kLastStandard}))
        ->capture_default_str();
    materials->add_flag("--json", *json, "Print JSON with every column of the table");
    // The lambda copies the shared_ptrs, so the parsed values outlive this registration function.
    materials->callback([standard, json] { listMaterials(static_cast<int16_t>(*standard), *json); });
}

} // namespace zelm::cli
