// Subcommands on design texts: the default shaft, a design written back in the stored form, and
// the template lists that building the part needs.
#include "CommandSupport.h"
#include "Commands.h"
#include "DesignInput.h"
#include "host/DesignText.h"
#include "host/PartLists.h"
#include "support/EnvironmentLocale.h"
#include "support/PlainNumber.h"
#include "support/ZelmError.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <iostream>
#include <memory>
#include <string>

namespace zelm::cli {

namespace {

// Numbers in written design texts follow the user's decimal separator (LC_ALL, LC_NUMERIC, LANG).
const LocaleSource& writingLocale() {
    return userLocale();
}

// The value as the design text shows it (15 significant digits), so 0.0099 m gives 9.9 mm.
double tidy(double value) {
    return parsePlainDouble(formatPlainDouble(value)).value_or(value);
}

void printDesignText(RunState& state) {
    try {
        std::cout << buildParameterText(state, writingLocale()) << '\n';
    } catch (const ZelmError& error) {
        throw CommandExit(kExitRefused, std::string("the design cannot be written: ") + error.what());
    }
}

} // namespace

void registerDesignCommands(CLI::App& app) {
    auto* defaultCommand =
        app.add_subcommand("default", "Print the design text of the default shaft (material entry 0: " +
                                          formatPlainDouble(kDefaultModElasShaft) + " N/mm², " +
                                          formatPlainDouble(kDefaultModRigidity) + " N/mm², " +
                                          formatPlainDouble(kDefaultSpMassShaft) + " kg/m³)");
    auto standard = std::make_shared<int>(1);
    defaultCommand
        ->add_option("--standard", *standard, "Number of the material standard written in the prefix")
        ->check(CLI::Range(int{kFirstStandard}, int{kLastStandard}))
        ->capture_default_str();
    defaultCommand->footer(kDesignTextFooter);
    defaultCommand->callback([standard] {
        RunState state;
        state.standardChoosen = static_cast<int16_t>(*standard);
        state.materialIndex = 0;
        state.setDefaultMaterialValues();
        printDesignText(state);
    });

    auto* normalize =
        app.add_subcommand("normalize", "Read a design text and print it as it is written back");
    auto normalizeFile = std::make_shared<std::string>();
    normalize->add_option("FILE", *normalizeFile, kDesignFileHelp)->required();
    normalize->footer(kDesignTextFooter);
    normalize->callback([normalizeFile] {
        RunState state = readDesignFile(*normalizeFile);
        printDesignText(state);
    });

    auto* partLists = app.add_subcommand(
        "part-lists",
        "Print, as JSON, the feature names and variables that building the part from the template needs");
    auto partListsFile = std::make_shared<std::string>();
    partLists->add_option("FILE", *partListsFile, kDesignFileHelp)->required();
    partLists->footer(kDesignTextFooter);
    partLists->callback([partListsFile] {
        RunState state = readDesignFile(*partListsFile);
        PartLists lists;
        try {
            lists = makePartLists(state.shaftModel());
        } catch (const ZelmError& error) {
            throw CommandExit(kExitRefused, std::string("the part cannot be built: ") + error.what());
        }
        nlohmann::ordered_json out;
        out["features"] = nlohmann::json::array();
        for (int16_t i = 0; i < lists.featureCount; ++i) {
            out["features"].push_back(lists.featureNames[static_cast<std::size_t>(i)]);
        }
        out["variables"] = nlohmann::json::array();
        for (int16_t i = 0; i < lists.variableCount; ++i) {
            const PartVariable& variable = lists.partVariables[static_cast<std::size_t>(i)];
            if (!std::isfinite(variable.value)) {
                throw CommandExit(kExitRefused,
                                  "the part cannot be built: the value of " + variable.name + " overflows");
            }
            nlohmann::ordered_json entry;
            entry["name"] = variable.name;
            entry["value_mm"] = tidy(variable.value);
            out["variables"].push_back(entry);
        }
        printJson(out);
    });
}

} // namespace zelm::cli
