// A design calculated and checked as the calc and check subcommands do it, and the JSON of the
// results. calc --json, check --json, batch and the Python module all make them here, so that
// every way of asking gives the same numbers.
#pragma once

#include "CommandSupport.h"
#include "Commands.h"
#include "calc/CalculationState.h"
#include "checks/CheckSettingsRecord.h"
#include "checks/ShaftChecks.h"
#include "checks/SignOffChecks.h"
#include "model/RunState.h"
#include "results/ResultSummary.h"
#include "results/ResultTables.h"

#include <nlohmann/json.hpp>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelm::cli {

using ResultJson = nlohmann::ordered_json;

// The names of the nine tables (kResultTableColumns, in its order) in JSON and in Python.
inline constexpr std::array<const char*, 9> kResultTableNames = {
    "moment_xy_Nm",  "moment_xz_Nm",     "moment_sum_Nm",    "slope_xy_rad",     "slope_xz_rad",
    "slope_sum_rad", "deflection_xy_mm", "deflection_xz_mm", "deflection_sum_mm"};

// A design with its calculation: the run state it was read into, the elastic line's method, the
// engine's state, the nine tables, the total length (mm) and the summary.
struct CalculatedDesign {
    RunState run;
    ElasticLineMethod method = ElasticLineMethod::Millimetre;
    CalculationState state;
    ResultTables tables;
    double lengthMm = 0.0;
    CalculationSummary summary;
};

// A position x (mm) on a shaft of the given length, within the margin of its end; any other
// throws CommandExit(kExitUnreadable, ...) naming it after name.
void requireOnShaft(double x, double lengthMm, std::string_view name);

// Calculates design.run as calc does (calculateDesign by design.method, then the summary with the values at
// the positions, in mm, and with the largest values when asked). A position off the shaft throws
// CommandExit(kExitUnreadable, ...) naming it after positionsName ("--at"); a failing evaluation
// CommandExit(kExitRefused, ...).
void calculateSummary(CalculatedDesign& design, const CommandTexts& texts,
                      const std::vector<double>& positions, bool withLargestValues,
                      std::string_view positionsName = "--at");

// The checks' settings as given by a person; empty values take the material's strengths, the
// check settings record's operating speed and bearing types, else no speed and deep-groove-ball.
struct CheckRequest {
    std::optional<double> yieldStrength, tensileStrength, speedRpm;
    std::optional<std::string> bearing1, bearing2;
};

// A setting of the checks that cannot be taken: CommandExit(kExitUnreadable, ...) with its name.
class SettingError : public CommandExit {
public:
    SettingError(const std::string& setting, const std::string& message)
        : CommandExit(kExitUnreadable, setting + ": " + message), setting_(setting) {}
    const std::string& setting() const noexcept { return setting_; }

private:
    std::string setting_;
};

// The settings of the checks for the design, with what the request leaves empty from record: a
// strength or speed that is not a number above 0 or
// an unknown bearing type throws SettingError naming the setting (the option
// names "--yield", "--tensile", "--speed", "--bearing1", "--bearing2" after namePrefix). The
// material's strengths are added with takeMaterialStrengths once the design is read.
CheckSettings checkSettingsFor(const CheckRequest& request, const CheckSettingsRecord& record,
                               std::string_view namePrefix = "--");

// The checks of a calculated design and its sign-off checks by record; a check that cannot be
// computed throws CommandExit(kExitRefused, ...).
struct DesignChecks {
    ShaftChecks checks;
    SignOff signOff;
};
DesignChecks checkDesign(CalculatedDesign& design, const CheckSettings& settings,
                         const CheckSettingsRecord& record);

// The calculation report of a checked design: the HTML page, and the tables as CSV with withCsv.
// designName is shown under the title; the sign-off sections with withSignOff (else the page says
// how to add the check settings). A page that cannot be made throws
// CommandExit(kExitRefused, ...).
struct ReportPages {
    std::string html, csv;
};
ReportPages makeReport(CalculatedDesign& design, const DesignChecks& checks, const CheckSettings& settings,
                       const CommandTexts& texts, const std::string& designName, bool withCsv,
                       bool withSignOff);

// The JSON of calc --json: the tables with withTables, the points when the summary has them.
ResultJson calcJson(const CalculationSummary& summary, const ResultTables& tables, bool withTables);

// The "strength" object of check --json.
ResultJson strengthJson(const StrengthCheck& strength, const CheckSettings& settings);

// The JSON of check --json for a design calculated by method.
ResultJson checksJson(const DesignChecks& checks, const CheckSettings& settings, ElasticLineMethod method);

} // namespace zelm::cli
