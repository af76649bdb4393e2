// The calculation report: one self-contained HTML page (styles and SVG pictures inline) that a
// person prints or files, and the per-millimetre tables with the stresses as CSV. The command
// line and the designer's Report button both write it from here.
#pragma once

#include "calc/CalculationState.h"
#include "checks/ShaftChecks.h"
#include "checks/SignOffChecks.h"
#include "host/CadHost.h"
#include "model/RunState.h"
#include "results/ResultTables.h"
#include "support/LocaleSource.h"
#include "support/LocalisedTexts.h"
#include "support/Settings.h"

#include <string>

namespace zelm {

// Text IDs of the report (the Report button's are the designer's, designer/ReportFiles.h).
inline constexpr int16_t kReportTitleTextId = 136;
inline constexpr int16_t kReportDesignTextId = 142;
inline constexpr int16_t kReportResultsTextId = 143;
inline constexpr int16_t kReportLargestValuesTextId = 144;
inline constexpr int16_t kReportChecksTextId = 145;
inline constexpr int16_t kReportVerificationTextId = 146;
inline constexpr int16_t kReportSettingsTextId = 147;
inline constexpr int16_t kReportMaterialTextId = 148;

// What the report shows: a design whose calculation with two supports and tables is complete, its
// checks, and where the numbers are formatted (lengths and forces of the design table in the
// host's document units, the rest with the locale's decimal separator).
struct ReportContext {
    RunState& run;
    const CalculationState& calculation;
    const ResultTables& tables;
    const ShaftChecks& checks;
    const CheckSettings& settings;
    CadHost& host;
    const LocalisedTexts& texts;
    const LocaleSource& locale;
    std::string designName; // the design file's or part's name, shown under the title
    std::string date;       // shown as it is, e.g. "2026-12-13 08:15"
    // The sign-off checks (DIN 743 at every notch, ISO 281 lives) when they were run with a
    // check settings record; without them the report says how to run them.
    const FatigueCheck* fatigue = nullptr;
    const BearingLifeCheck* bearingLives = nullptr;
};

// The whole page. Throws ZelmError when a value cannot be formatted or a graph cannot be drawn.
std::string shaftReportHtml(const ReportContext& context);

// The page as the designer's Report button saves it after a calculation: the checks with their
// defaults (the strengths of the database material, deep-groove ball bearings, no operating
// speed), dated now. Throws ZelmError when a check or the page cannot be made.
std::string designerReportHtml(RunState& run, const CalculationState& calculation, const ResultTables& tables,
                               CadHost& host, const LocalisedTexts& texts, const LocaleSource& locale,
                               const SettingsReader& settingsReader, const std::string& designName);

// One row per whole millimetre: x, the nine tables (moment, slope, deflection: xy, xz, resultant)
// and the stresses at x (bending, axial, torsional, transverse shear, reduced), numbers with a
// point and as many digits as read back exactly, one header row with the units. A stress column
// is empty where the table reaches a millimetre beyond the shaft's end.
std::string shaftReportCsv(const ResultTables& tables, const StrengthCheck& strength);

// The current local date and time as "YYYY-MM-DD HH:MM".
std::string reportDateNow();

} // namespace zelm
