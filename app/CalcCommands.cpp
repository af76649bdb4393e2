// The calc subcommand: the Calculate command on a design file, reported as text or as JSON.
#include "CommandSupport.h"
#include "Commands.h"
#include "DesignInput.h"
#include "DesignResults.h"
#include "results/LinearRange.h"
#include "results/ResultSummary.h"
#include "results/ResultTables.h"
#include "support/DecimalCharacter.h"
#include "support/EnvironmentLocale.h"
#include "support/LocalisedTexts.h"
#include "support/MessageText.h"
#include "support/PlainNumber.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iostream>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace zelm::cli {

namespace {

std::string padded(std::string text, std::size_t width) {
    // Width in characters, counting a UTF-8 sequence as one.
    std::size_t characters = 0;
    for (unsigned char c : text) {
        characters += (c & 0xC0) != 0x80 ? 1 : 0;
    }
    if (characters < width) {
        text.append(width - characters, ' ');
    }
    return text;
}

// Each --at value is a list of positions in mm separated by ";" (or by "," under a locale whose
// decimal separator is the point); an empty item ("1;;2") is an error, not skipped. Positions are
// always written with a point. Under a decimal-comma locale a comma is ambiguous ("125,5" could be
// 125.5 or two positions) and is refused with the ways to write it.
std::vector<double> parsePositions(const std::vector<std::string>& lists) {
    const bool commaLocale = userLocale().decimalSeparator() == ",";
    std::vector<std::string> texts;
    for (const std::string& list : lists) {
        if (commaLocale && list.find(',') != std::string::npos) {
            throw CommandExit(kExitUnreadable,
                              "--at: " + quotedForMessage(list) +
                                  " is ambiguous under a decimal-comma locale; write positions in mm with a "
                                  "point and separate them with ';' or repeat --at (--at '12.5;30' or "
                                  "--at 12.5 --at 30)");
        }
        std::size_t start = 0;
        while (true) {
            const std::size_t separator = list.find_first_of(commaLocale ? ";" : ";,", start);
            texts.push_back(
                list.substr(start, separator == std::string::npos ? std::string::npos : separator - start));
            if (separator == std::string::npos) {
                break;
            }
            start = separator + 1;
        }
    }
    std::vector<double> positions;
    for (const std::string& text : texts) {
        double value = 0.0;
        const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
        if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size() ||
            !std::isfinite(value)) {
            throw CommandExit(kExitUnreadable,
                              "--at: " + quotedForMessage(text) +
                                  " is not a position in mm (write 12.5; several: '12.5;30')");
        }
        positions.push_back(value);
    }
    return positions;
}

struct CalcOptions {
    std::string file;
    bool json = false;
    bool tables = false;
    std::vector<std::string> at;
    ElasticLineMethod method = ElasticLineMethod::Millimetre;
};

// The report, in the manner of the result lists, with the user's decimal separator.
void writeReport(std::ostream& out, const CalculationSummary& summary, const CommandTexts& texts) {
    const LocaleSource& locale = userLocale();
    auto reportNumber = [&](double value, int significant = 6) {
        return toLocaleDecimal(significantText(value, significant), locale);
    };
    auto reportMillimetres = [&](double value) {
        return toLocaleDecimal(trimmedDecimalText(value, 3), locale);
    };
    const std::string mm = texts.text(95), stress = texts.text(96), newton = texts.text(97),
                      rad = texts.text(98), newtonMetre = texts.text(99);
    constexpr std::size_t kLabel = 26, kValue = 22;
    if (summary.method == ElasticLineMethod::Exact) {
        out << "Slopes and deflections: the exact elastic line (--method exact)\n";
    }
    out << "Shaft " << reportMillimetres(summary.lengthMm) << ' ' << mm << ", weight "
        << reportNumber(summary.shaftWeight) << ' ' << newton << '\n';
    out << "Material: E " << reportNumber(summary.modElasShaft, 15) << ' ' << stress << ", G "
        << reportNumber(summary.modRigidity, 15) << ' ' << stress << ", density "
        << reportNumber(summary.spMassShaft, 15) << ' ' << texts.text(108) << "\n\n";
    out << padded("", kLabel) << padded(texts.text(81), kValue) << texts.text(82) << '\n';
    for (const ResultRow& row : summary.rows) {
        const std::string& unit = row.kind == ResultRowKind::Reaction       ? newton
                                  : row.kind == ResultRowKind::SupportSlope ? rad
                                                                            : mm;
        auto value = [&](const std::optional<double>& v) { return v ? reportNumber(*v) + ' ' + unit : "-"; };
        out << padded(texts.text(row.labelId()) + ' ' + std::to_string(row.number), kLabel)
            << padded(value(row.xy), kValue) << value(row.xz) << '\n';
    }

    out << '\n'
        << padded("Largest values", kLabel) << padded(texts.text(83), kValue) << texts.text(85) << '\n';
    auto extremeRow = [&](int16_t labelId, const Extreme& e, const std::string& unit) {
        out << padded(texts.text(labelId), kLabel) << padded(reportNumber(e.value) + ' ' + unit, kValue)
            << reportMillimetres(e.x) << ' ' << mm << '\n';
    };
    const LargestValues& largest = summary.largest.value();
    extremeRow(74, largest.moment, newtonMetre);
    extremeRow(76, largest.deflection, mm);
    extremeRow(77, largest.bendingStress, stress);
    extremeRow(78, largest.shearStress, stress);
    extremeRow(79, largest.torsionalStress, stress);
    extremeRow(80, largest.axialStress, stress);

    for (const PointValues& v : summary.points) {
        out << '\n'
            << padded(texts.text(85) + " = " + reportMillimetres(v.x) + ' ' + mm, kLabel)
            << padded(texts.text(81), kValue) << padded(texts.text(82), kValue) << texts.text(83) << '\n';
        auto pointRow = [&](const std::string& label, const double* values, const std::string& unit) {
            out << padded(label, kLabel) << padded(reportNumber(values[0]) + ' ' + unit, kValue)
                << padded(reportNumber(values[1]) + ' ' + unit, kValue) << reportNumber(values[2]) << ' '
                << unit << '\n';
        };
        pointRow(texts.text(73), v.shearForce, newton);
        pointRow(texts.text(74), v.bendingMoment, newtonMetre);
        pointRow(texts.text(77), v.bendingStress, stress);
        pointRow(texts.text(78), v.shearStress, stress);
        out << padded(texts.text(79), kLabel) << reportNumber(v.torsionalStress) << ' ' << stress << '\n';
        out << padded(texts.text(80), kLabel) << reportNumber(v.axialStress) << ' ' << stress << '\n';
    }
}

// The nine per-millimetre tables for people: one line per whole millimetre, columns separated by
// tabs, numbers with the user's decimal separator.
void writeTables(std::ostream& out, const ResultTables& tables) {
    const LocaleSource& locale = userLocale();
    std::string text =
        "\nx (mm)\tM xy (N·m)\tM xz (N·m)\tM (N·m)\tslope xy (rad)\tslope xz (rad)\tslope (rad)"
        "\tdeflection xy (mm)\tdeflection xz (mm)\tdeflection (mm)\n";
    for (std::size_t k = 0; k < tables.momentXY.size(); ++k) {
        text += std::to_string(k);
        for (auto column : kResultTableColumns) {
            text += '\t' + toLocaleDecimal(significantText((tables.*column).at(k), 10), locale);
        }
        text += '\n';
    }
    out << text;
}

void runCalc(const CalcOptions& options) {
    const std::vector<double> atPositions = parsePositions(options.at);
    CalculatedDesign design;
    design.run = readDesignFile(options.file);
    const CommandTexts texts;
    design.method = options.method;
    calculateSummary(design, texts, atPositions, !options.json);
    if (options.json) {
        printJson(calcJson(design.summary, design.tables, options.tables));
    } else {
        // Written whole once complete: a failure on the way leaves standard output empty.
        std::ostringstream report;
        writeReport(report, design.summary, texts);
        const std::string warning = linearTheoryWarning(design.tables, texts.text(kLinearTheoryWarningTextId),
                                                        userLocale().decimalSeparator());
        if (!warning.empty()) {
            report << '\n' << warning << '\n';
        }
        if (options.tables) {
            writeTables(report, design.tables);
        }
        std::cout << report.str();
    }
}

} // namespace

void registerCalcCommands(CLI::App& app) {
    auto options = std::make_shared<CalcOptions>();
    CLI::App* calc = app.add_subcommand(
        "calc", "Calculate a design on its two supports: reactions, slopes, deflections and stresses");
    calc->footer(std::string(kStressNote) +
                 "\nThe slope shown at support 2 is the per-millimetre slope table's value there (JSON:\n"
                 "rotation_xy_rad, rotation_xz_rad); the engine's own moment-area value is\n"
                 "engine_rotation_xy_rad and engine_rotation_xz_rad. Every JSON key, with its unit:\n"
                 "docs/calc-json.schema.json.\n" +
                 kDesignTextFooter);
    calc->add_option("FILE", options->file, kDesignFileHelp)->required();
    addMethodOption(*calc, options->method);
    calc->add_flag("--json", options->json, "Print the results as one JSON object");
    calc->add_flag("--tables", options->tables,
                   "Add the nine per-millimetre tables of moment, slope and deflection (after the report, "
                   "one line per millimetre; with --json under \"tables\")");
    calc->add_option(
        "--at", options->at,
        "Positions in mm for forces and stresses, written with a point and separated by ';' "
        "(or ',' under a decimal-point locale), or --at repeated: --at '20;45.5' or --at 20 --at 45.5");
    calc->callback([options] { runCalc(*options); });
}

} // namespace zelm::cli
