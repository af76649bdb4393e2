// The check subcommand: strength, critical speed, bearing slopes and the verification against the
// exact elastic line, fatigue by DIN 743 at every notch and the bearings' rating life by ISO 281,
// as text or JSON.
#include "CheckCommandsSignOff.h"
#include "CommandSupport.h"
#include "Commands.h"
#include "DesignInput.h"
#include "checks/CheckText.h"
#include "checks/ShaftChecks.h"
#include "designer/ShaftReport.h"
#include "host/EmbeddedHost.h"
#include "support/DecimalCharacter.h"
#include "support/EnvironmentLocale.h"
#include "support/PlainNumber.h"
#include "support/Settings.h"
#include "support/ZelmError.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

namespace zelm::cli {

namespace {

using Json = nlohmann::ordered_json;

struct CheckOptions {
    std::string file;
    bool json = false;
    std::optional<double> yield, tensile, speed;
    std::optional<std::string> bearing1, bearing2;
    std::string settings;
    std::optional<double> defaultRadius;
    ElasticLineMethod method = ElasticLineMethod::Millimetre;
};

BearingType bearingOption(const std::string& name, const char* option) {
    if (const auto type = bearingTypeNamed(name)) {
        return *type;
    }
    std::string known;
    for (const auto& row : bearingSlopeLimits()) {
        known += std::string(known.empty() ? "" : ", ") + row.key;
    }
    throw CommandExit(kExitUnreadable,
                      std::string(option) + ": \"" + name + "\" is not a bearing type (" + known + ")");
}

void requirePositive(const std::optional<double>& value, const char* option, const char* what) {
    if (value && !(*value > 0.0 && std::isfinite(*value))) {
        throw CommandExit(kExitUnreadable, std::string(option) + ": " + what + " must be a number above 0");
    }
}

Json optionalJson(const std::optional<double>& value) {
    return value ? Json(*value) : Json();
}

Json checksJson(const ShaftChecks& c, const CheckSettings& settings) {
    Json out;
    const StressPoint& p = c.strength.largest;
    out["strength"] = {{"hypothesis", kReducedStressRule},
                       {"notch_factors", kNoNotchFactors},
                       {"largest_reduced_stress_MPa", p.reduced},
                       {"position_mm", p.x},
                       {"bending_stress_MPa", p.bending},
                       {"axial_stress_MPa", p.axial},
                       {"torsional_stress_MPa", p.torsional},
                       {"shear_stress_MPa", p.shear},
                       {"strength_source", settings.strengthSource},
                       {"yield_strength_MPa", optionalJson(settings.yieldStrength)},
                       {"tensile_strength_MPa", optionalJson(settings.tensileStrength)},
                       {"safety_yield", optionalJson(c.strength.safetyYield)},
                       {"safety_tensile", optionalJson(c.strength.safetyTensile)},
                       {"verdict", verdictText(c.strength.verdict)}};
    out["critical_speed"] = {{"scope", kCriticalSpeedScope},
                             {"rayleigh_rpm", c.criticalSpeed.speed.rayleighRpm},
                             {"finite_element_rpm", c.criticalSpeed.speed.finiteElementRpm},
                             {"finite_elements", c.criticalSpeed.speed.elements},
                             {"operating_rpm", optionalJson(settings.speedRpm)},
                             {"speed_ratio", optionalJson(c.criticalSpeed.ratio)},
                             {"resonance_band", {kResonanceBandLow, kResonanceBandHigh}},
                             {"verdict", verdictText(c.criticalSpeed.verdict)}};
    Json bearings = Json::array();
    for (const auto& s : c.bearings.supports) {
        const BearingSlopeLimit& limit = bearingSlopeLimit(s.type);
        bearings.push_back({{"position_mm", s.position},
                            {"type", limit.key},
                            {"slope_rad", s.slope},
                            {"limit_rad", s.limit},
                            {"verdict", verdictText(s.verdict)}});
    }
    out["bearing_slopes"] = {{"supports", bearings}, {"verdict", verdictText(c.bearings.verdict)}};
    Json deviations = Json::array();
    for (const auto& d : c.verification.deviations) {
        deviations.push_back({{"quantity", d.quantity},
                              {"position_mm", d.position},
                              {"exact_position_mm", d.exactPosition},
                              {"product", d.product},
                              {"exact", d.exact},
                              {"unit", d.unit},
                              {"deviation_percent", optionalJson(d.percent)}});
    }
    out["verification"] = {{"deviations", deviations},
                           {"largest_deviation_percent", c.verification.largestPercent},
                           {"force_residual_xy_N", c.verification.forceResidual[0]},
                           {"force_residual_xz_N", c.verification.forceResidual[1]},
                           {"moment_residual_xy_Nm", c.verification.momentResidual[0]},
                           {"moment_residual_xz_Nm", c.verification.momentResidual[1]}};
    return out;
}

void printChecks(const ShaftChecks& c, const CheckSettings& settings, ElasticLineMethod method,
                 const SignOff& signOff) {
    const LocaleSource& locale = userLocale();
    auto number = [&](double value, int significant = 6) {
        return toLocaleDecimal(significantText(value, significant), locale);
    };
    auto percent = [&](const std::optional<double>& value) {
        return toLocaleDecimal(percentText(value), locale);
    };
    auto millimetres = [&](double value) { return toLocaleDecimal(trimmedDecimalText(value, 3), locale); };
    // Written whole once complete: a failure on the way leaves standard output empty.
    std::ostringstream out;
    if (method == ElasticLineMethod::Exact) {
        out << "Slopes and deflections: the exact elastic line (--method exact)\n\n";
    }

    const StressPoint& p = c.strength.largest;
    out << "Static strength: " << verdictText(c.strength.verdict) << '\n'
        << "  largest reduced stress " << number(p.reduced) << " N/mm² at " << millimetres(p.x)
        << " mm (bending " << number(p.bending) << ", axial " << number(p.axial) << ", torsion "
        << number(p.torsional) << ", shear " << number(p.shear) << " N/mm²)\n"
        << "  strength values: " << settings.strengthSource << '\n';
    auto safety = [&](const char* name, const std::optional<double>& strength,
                      const std::optional<double>& factor) {
        out << "  " << name << ": ";
        if (!strength) {
            out << "not checked\n";
        } else if (!factor) {
            out << number(*strength) << " N/mm², no stress\n";
        } else {
            out << number(*strength) << " N/mm², safety factor " << number(*factor, 3) << '\n';
        }
    };
    safety("yield strength", settings.yieldStrength, c.strength.safetyYield);
    safety("tensile strength", settings.tensileStrength, c.strength.safetyTensile);
    out << "  " << kNoNotchFactors << "\n\n";

    out << "Bending critical speed: " << verdictText(c.criticalSpeed.verdict) << '\n'
        << "  Rayleigh on the self-weight line  " << number(c.criticalSpeed.speed.rayleighRpm) << " rpm\n"
        << "  finite elements (" << c.criticalSpeed.speed.elements << ")        "
        << number(c.criticalSpeed.speed.finiteElementRpm) << " rpm\n";
    if (c.criticalSpeed.ratio) {
        out << "  operating speed " << number(*settings.speedRpm)
            << " rpm: " << number(*c.criticalSpeed.ratio, 3) << " of the critical speed (resonance band "
            << number(kResonanceBandLow) << " to " << number(kResonanceBandHigh) << ")\n";
    } else {
        out << "  no operating speed given (--speed)\n";
    }
    out << "  " << kCriticalSpeedScope << "\n\n";

    out << "Bearing slopes: " << verdictText(c.bearings.verdict) << '\n';
    for (std::size_t j = 0; j < 2; ++j) {
        const auto& s = c.bearings.supports[j];
        out << "  support " << j + 1 << " at " << millimetres(s.position) << " mm, "
            << bearingSlopeLimit(s.type).name << ": slope " << number(s.slope, 4) << " rad, limit "
            << number(s.limit, 4) << " rad: " << verdictText(s.verdict) << '\n';
    }
    out << '\n';

    out << "Verification against the exact elastic line (largest deviation "
        << percent(c.verification.largestPercent) << ")\n";
    for (const auto& d : c.verification.deviations) {
        out << "  " << d.quantity << " at " << millimetres(d.position) << " mm: " << number(d.product) << " "
            << d.unit << ", exact " << number(d.exact);
        if (d.exactPosition != d.position) {
            out << " at " << millimetres(d.exactPosition) << " mm";
        }
        out << ", deviation " << percent(d.percent) << '\n';
    }
    out << "  equilibrium residuals: xy " << number(c.verification.forceResidual[0], 3) << " N, "
        << number(c.verification.momentResidual[0], 3) << " N·m about support 1; xz "
        << number(c.verification.forceResidual[1], 3) << " N, " << number(c.verification.momentResidual[1], 3)
        << " N·m\n\n";
    printSignOff(out, signOff);
    std::cout << out.str();
}

// A design read, calculated and checked.
struct CheckedDesign {
    RunState run;
    CommandTexts texts;
    CalculationState state;
    ResultTables tables;
    CheckSettings settings;
    ShaftChecks checks;
    CheckSettingsRecord record;
    SignOff signOff;
};

void checkDesign(const CheckOptions& options, CheckedDesign& d) {
    requirePositive(options.yield, "--yield", "a yield strength (N/mm²)");
    requirePositive(options.tensile, "--tensile", "a tensile strength (N/mm²)");
    requirePositive(options.speed, "--speed", "an operating speed (rpm)");
    d.record = readCheckSettings(options.settings, options.defaultRadius);
    // A bearing type on the command line wins over the settings' bearing, which wins over the
    // default.
    auto bearingType = [&](const std::optional<std::string>& option, const char* name, std::size_t j) {
        if (option) {
            return bearingOption(*option, name);
        }
        return d.record.bearings[j] ? d.record.bearings[j]->bearing.type : BearingType::DeepGrooveBall;
    };
    d.settings.bearings = {bearingType(options.bearing1, "--bearing1", 0),
                           bearingType(options.bearing2, "--bearing2", 1)};
    d.settings.yieldStrength = options.yield;
    d.settings.tensileStrength = options.tensile;
    d.settings.speedRpm = options.speed ? options.speed : d.record.speed;
    d.run = readDesignFile(options.file);
    calculateDesign(d.run, d.state, d.tables, d.texts, options.method);
    takeMaterialStrengths(d.run, productSettings(), d.settings);
    try {
        d.checks = runShaftChecks(d.run.shaftModel(), d.state, d.tables, d.run.modElasShaft,
                                  d.run.spMassShaft, d.settings);
        d.signOff = runSignOffChecks(d.run, d.state, d.record, d.settings.speedRpm);
    } catch (const ZelmError& error) {
        throw CommandExit(kExitRefused, std::string("the checks cannot be computed: ") + error.what());
    }
}

void runCheck(const CheckOptions& options) {
    CheckedDesign d;
    checkDesign(options, d);
    const ShaftChecks& checks = d.checks;
    const CheckSettings& settings = d.settings;
    if (options.json) {
        Json out = checksJson(checks, settings);
        out["method"] = methodName(d.tables.method);
        out["fatigue"] = fatigueJson(d.signOff.fatigue);
        out["bearings"] = bearingLivesJson(d.signOff.lives);
        printJson(out);
    } else {
        printChecks(checks, settings, d.tables.method, d.signOff);
    }
}

struct ReportOptions : CheckOptions {
    std::string html, csv;
};

void runReport(const ReportOptions& options) {
    CheckedDesign d;
    checkDesign(options, d);
    EmbeddedHost host(productSettings(), userLocale());
    std::string html, csv;
    try {
        const std::string name = options.file == "-"
                                     ? std::string("standard input")
                                     : std::filesystem::path(options.file).filename().string();
        // The sign-off sections need the check settings; without them the page is the designer's,
        // which says how to add them.
        const bool signOff = !options.settings.empty() || options.defaultRadius.has_value();
        html = shaftReportHtml(ReportContext{
            d.run, d.state, d.tables, d.checks, d.settings, host, d.texts.texts(), userLocale(), name,
            reportDateNow(), signOff ? &d.signOff.fatigue : nullptr, signOff ? &d.signOff.lives : nullptr});
        if (!options.csv.empty()) {
            csv = shaftReportCsv(d.tables, d.checks.strength);
        }
    } catch (const ZelmError& error) {
        throw CommandExit(kExitRefused, std::string("the report cannot be made: ") + error.what());
    }
    std::vector<std::pair<std::string, std::string>> outputs{{options.html, html}};
    if (!options.csv.empty()) {
        outputs.emplace_back(options.csv, csv);
    }
    writeOutputFiles(outputs);
}

// The options check and report share.
void addCheckOptions(CLI::App& command, CheckOptions& options) {
    command.add_option("FILE", options.file, kDesignFileHelp)->required();
    command.footer(std::string(kStressNote) + "\n" + kDeviationNote + "\n" + kDesignTextFooter);
    command.add_option("--yield", options.yield, "Yield strength in N/mm² (else the database material's)");
    command.add_option("--tensile", options.tensile,
                       "Tensile strength in N/mm² (else the database material's)");
    std::string types;
    for (const auto& row : bearingSlopeLimits()) {
        types += std::string(types.empty() ? "" : ", ") + row.key;
    }
    command.add_option("--bearing1", options.bearing1,
                       "Bearing type at support 1: " + types +
                           " (default: the check settings' bearing, else "
                           "deep-groove-ball)");
    command.add_option("--bearing2", options.bearing2, "Bearing type at support 2");
    command.add_option(
        "--speed", options.speed,
        "Operating speed in rpm, compared with the critical speed and taken for the bearing lives "
        "(else the check settings' speed)");
    command.add_option(
        "--settings", options.settings,
        "The check settings (JSON: fillet radii, roughness, treatment, press fits, material class "
        "and strengths, torsion kind, peak factor, S_min, bearings, speed, required life; see "
        "docs/checks.md)");
    command.add_option(
        "--default-radius", options.defaultRadius,
        "Fillet radius in mm for every shoulder the check settings give none (else such a shoulder "
        "is not checked)");
    addMethodOption(command, options.method);
}

} // namespace

void registerCheckCommands(CLI::App& app) {
    auto options = std::make_shared<CheckOptions>();
    CLI::App* check = app.add_subcommand(
        "check", "Check a design: static strength, critical speed, bearing slopes, and the results "
                 "against the exact elastic line (exit 0 also when a check is exceeded)");
    addCheckOptions(*check, *options);
    check->add_flag("--json", options->json, "Print the checks as one JSON object");
    check->callback([options] { runCheck(*options); });

    auto reportOptions = std::make_shared<ReportOptions>();
    CLI::App* report = app.add_subcommand(
        "report", "Write the calculation report: one self-contained HTML page with the design, the sketch, "
                  "every graph, the results, the checks and the verification; optionally the tables as CSV");
    addCheckOptions(*report, *reportOptions);
    report->add_option("--html", reportOptions->html, "The HTML file to write")->required();
    report->add_option("--csv", reportOptions->csv,
                       "Also write the per-millimetre tables and stresses to this CSV file");
    report->callback([reportOptions] { runReport(*reportOptions); });
}

} // namespace zelm::cli
