// The check subcommand: strength, critical speed, bearing slopes and the verification against the
// exact elastic line, fatigue by DIN 743 at every notch and the bearings' rating life by ISO 281,
// as text or JSON.
#include "CheckCommandsSignOff.h"
#include "CommandSupport.h"
#include "Commands.h"
#include "DesignInput.h"
#include "DesignResults.h"
#include "checks/CheckText.h"
#include "checks/ShaftChecks.h"
#include "support/DecimalCharacter.h"
#include "support/EnvironmentLocale.h"
#include "support/PlainNumber.h"

#include <cmath>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

namespace zelm::cli {

namespace {

struct CheckOptions {
    std::string file;
    bool json = false;
    std::optional<double> yield, tensile, speed;
    std::optional<std::string> bearing1, bearing2;
    std::string settings;
    std::optional<double> defaultRadius;
    ElasticLineMethod method = ElasticLineMethod::Millimetre;
};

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
    CalculatedDesign design;
    CommandTexts texts;
    CheckSettings settings;
    CheckSettingsRecord record;
    DesignChecks checks;
};

void checkDesign(const CheckOptions& options, CheckedDesign& d) {
    d.record = readCheckSettings(options.settings, options.defaultRadius);
    const CheckRequest request{options.yield, options.tensile, options.speed, options.bearing1,
                               options.bearing2};
    d.settings = checkSettingsFor(request, d.record);
    d.design.run = readDesignFile(options.file);
    d.design.method = options.method;
    d.design.lengthMm =
        calculateDesign(d.design.run, d.design.state, d.design.tables, d.texts, d.design.method);
    takeMaterialStrengths(d.design.run, productSettings(), d.settings);
    d.checks = checkDesign(d.design, d.settings, d.record);
}

void runCheck(const CheckOptions& options) {
    CheckedDesign d;
    checkDesign(options, d);
    if (options.json) {
        printJson(checksJson(d.checks, d.settings, d.design.tables.method));
    } else {
        printChecks(d.checks.checks, d.settings, d.design.tables.method, d.checks.signOff);
    }
}

struct ReportOptions : CheckOptions {
    std::string html, csv;
};

void runReport(const ReportOptions& options) {
    CheckedDesign d;
    checkDesign(options, d);
    const std::string name = options.file == "-" ? std::string("standard input")
                                                 : std::filesystem::path(options.file).filename().string();
    // The sign-off sections need the check settings; without them the page is the designer's,
    // which says how to add them.
    const bool signOff = !options.settings.empty() || options.defaultRadius.has_value();
    const ReportPages pages =
        makeReport(d.design, d.checks, d.settings, d.texts, name, !options.csv.empty(), signOff);
    std::vector<std::pair<std::string, std::string>> outputs{{options.html, pages.html}};
    if (!options.csv.empty()) {
        outputs.emplace_back(options.csv, pages.csv);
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
