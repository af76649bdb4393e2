// The calc subcommand: the Calculate command on a design file, reported as text or as JSON.
#include "CommandSupport.h"
#include "Commands.h"
#include "DesignInput.h"
#include "calc/CalculationState.h"
#include "results/PointForces.h"
#include "results/ResultTables.h"
#include "support/Arithmetic.h"
#include "support/DecimalCharacter.h"
#include "support/EnvironmentLocale.h"
#include "support/LocalisedTexts.h"
#include "support/MessageText.h"
#include "support/ZelmError.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zelm::cli {

namespace {

using Json = nlohmann::ordered_json;

// A number for people: significant digits, no locale, "0" for zero.
std::string formatNumber(double value, int significant = 6) {
    if (value == 0.0) {
        return "0";
    }
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, significant);
    return std::string(buffer, result.ptr);
}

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

// The quantities at one position, as the results page evaluates them.
struct PointValues {
    double x;
    double shearForce[3], bendingMoment[3], bendingStress[3], shearStress[3];
    double torsionalStress, axialStress;
};

using PlaneGetter = double (PointForces::*)(double, GraphKind) const;

// One quantity in the xy and xz planes and as their resultant.
void evaluatePlanes(const PointForces& forces, double x, GraphKind kind, PlaneGetter xy, PlaneGetter xz,
                    PlaneGetter sum, double (&values)[3]) {
    values[0] = (forces.*xy)(x, kind);
    values[1] = (forces.*xz)(x, kind);
    values[2] = (forces.*sum)(x, kind);
}

PointValues evaluatePoint(const PointForces& forces, double x) {
    PointValues v{};
    v.x = x;
    evaluatePlanes(forces, x, GraphKind::Force, &PointForces::getForceValue_XY,
                   &PointForces::getForceValue_XZ, &PointForces::getForceValue_Sum, v.shearForce);
    evaluatePlanes(forces, x, GraphKind::Moment, &PointForces::getMomentValue_XY,
                   &PointForces::getMomentValue_XZ, &PointForces::getMomentValue_Sum, v.bendingMoment);
    evaluatePlanes(forces, x, GraphKind::Bend, &PointForces::getMomentValue_XY,
                   &PointForces::getMomentValue_XZ, &PointForces::getMomentValue_Sum, v.bendingStress);
    evaluatePlanes(forces, x, GraphKind::Shear, &PointForces::getForceValue_XY,
                   &PointForces::getForceValue_XZ, &PointForces::getForceValue_Sum, v.shearStress);
    v.torsionalStress = forces.getTorsionValue(x);
    v.axialStress = forces.getTensionValue(x);
    return v;
}

// The largest magnitude of a quantity along the shaft and where it occurs.
struct Extreme {
    double value = 0.0;
    double x = 0.0;
    void consider(double candidate, double position) {
        if (std::fabs(candidate) > std::fabs(value)) {
            value = candidate;
            x = position;
        }
    }
};

struct Extremes {
    Extreme moment, deflection, bendingStress, shearStress, torsionalStress, axialStress;
};

// Every whole millimetre, and every section end, support and load with a point just right of it,
// where the values jump.
Extremes findExtremes(const PointForceInputs& inputs, const ResultTables& tables, double length) {
    std::vector<double> positions;
    for (long long k = 0; static_cast<double>(k) <= length; ++k) {
        positions.push_back(static_cast<double>(k));
    }
    auto addJump = [&](double x) {
        for (double p : {x, x + 1e-6}) {
            if (p >= 0.0 && p <= length) {
                positions.push_back(p);
            }
        }
    };
    for (const auto& s : inputs.sections) {
        addJump(s.end);
    }
    for (const auto& s : inputs.supports) {
        addJump(s.position);
    }
    for (const auto& l : inputs.loads) {
        addJump(l.position);
    }
    std::sort(positions.begin(), positions.end());

    Extremes e;
    for (double x : positions) {
        const double mxy = bendingMomentAt(inputs, x, Plane::XY), mxz = bendingMomentAt(inputs, x, Plane::XZ);
        e.moment.consider(std::hypot(mxy, mxz), x);
        e.bendingStress.consider(
            std::hypot(bendingStressAt(inputs, x, Plane::XY), bendingStressAt(inputs, x, Plane::XZ)), x);
        e.shearStress.consider(
            std::hypot(shearStressAt(inputs, x, Plane::XY), shearStressAt(inputs, x, Plane::XZ)), x);
        e.torsionalStress.consider(torsionalStressAt(inputs, x), x);
        e.axialStress.consider(axialStressAt(inputs, x), x);
    }
    for (std::size_t k = 0; k < tables.deflectionSum.size(); ++k) {
        e.deflection.consider(tables.deflectionSum[k], static_cast<double>(k));
    }
    return e;
}

struct CalcOptions {
    std::string file;
    bool json = false;
    bool tables = false;
    std::vector<std::string> at;
};

void runCalc(const CalcOptions& options) {
    const std::vector<double> atPositions = parsePositions(options.at);
    RunState run = readDesignFile(options.file);
    const CommandTexts texts;
    CalculationState state;
    ResultTables tables;
    CollectedMessages messages;
    const double length = calculateDesign(run, state, tables, messages, texts);
    ZELMShafts& shaft = run.shaftModel();
    for (double x : atPositions) {
        if (x < 0.0 || x > length + lengthMargin(length)) {
            throw CommandExit(kExitUnreadable, "--at: " + numberForMessage(x) +
                                                   " mm lies beyond the shaft (0 to " +
                                                   formatMillimetres(length) + " mm)");
        }
    }

    const PointForces forces(shaft, state, messages);
    std::vector<PointValues> points;
    for (double x : atPositions) {
        points.push_back(evaluatePoint(forces, x));
    }
    std::optional<Extremes> extremes;
    if (!options.json) {
        try {
            extremes = findExtremes(PointForceInputs::capture(shaft, state), tables, length);
        } catch (const ZelmError&) {
            messages.shown.push_back(kGeneralErrorId);
        }
    }
    if (!messages.shown.empty()) {
        throw CommandExit(kExitRefused,
                          "the calculation could not be completed: " + texts.text(kGeneralErrorId));
    }

    // As in the result list, a load whose rounded position has no table entry (a load at the
    // end of a shaft summing a hair below half a millimetre) shows no deflection.
    auto deflection = [&](int16_t load, Plane plane) -> std::optional<double> {
        try {
            return deflectionUnderLoad(tables, state, load, plane);
        } catch (const ZelmError&) {
            return std::nullopt;
        }
    };
    std::vector<std::optional<double>> loadDeflectionXY, loadDeflectionXZ;
    for (int16_t j = 1; j <= shaft.LoadCount(); ++j) {
        loadDeflectionXY.push_back(deflection(j, Plane::XY));
        loadDeflectionXZ.push_back(deflection(j, Plane::XZ));
    }

    if (options.json) {
        Json out;
        out["total_length_mm"] = length;
        out["shaft_weight_N"] = state.shaftWeight;
        out["material"] = {{"E_N_per_mm2", run.modElasShaft},
                           {"G_N_per_mm2", run.modRigidity},
                           {"density_kg_per_m3", run.spMassShaft}};
        Json supports = Json::array();
        for (int16_t j = 1; j <= 2; ++j) {
            const ShaftsSupports& s = shaft.Supports(j);
            supports.push_back(
                {{"position_mm", element(state.supportPosition, j)},
                 {"reaction_xy_N", s.Reaction_XYPlane()},
                 {"reaction_xz_N", s.Reaction_XZPlane()},
                 {"rotation_xy_rad", s.Rotation_XYPlane()},
                 {"rotation_xz_rad", s.Rotation_XZPlane()},
                 {"engine_rotation_xy_rad", j == 2 ? tables.calculatedRotationXY : s.Rotation_XYPlane()},
                 {"engine_rotation_xz_rad", j == 2 ? tables.calculatedRotationXZ : s.Rotation_XZPlane()}});
        }
        out["supports"] = supports;
        Json loads = Json::array();
        auto optionalNumber = [](const std::optional<double>& value) {
            return value ? Json(*value) : Json();
        };
        for (int16_t j = 1; j <= shaft.LoadCount(); ++j) {
            const auto i = static_cast<std::size_t>(j - 1);
            loads.push_back({{"position_mm", element(state.loadPosition, j)},
                             {"deflection_xy_mm", optionalNumber(loadDeflectionXY[i])},
                             {"deflection_xz_mm", optionalNumber(loadDeflectionXZ[i])}});
        }
        out["loads"] = loads;
        if (options.tables) {
            out["tables"] = {
                {"moment_xy_Nm", tables.momentXY},          {"moment_xz_Nm", tables.momentXZ},
                {"moment_sum_Nm", tables.momentSum},        {"slope_xy_rad", tables.slopeXY},
                {"slope_xz_rad", tables.slopeXZ},           {"slope_sum_rad", tables.slopeSum},
                {"deflection_xy_mm", tables.deflectionXY},  {"deflection_xz_mm", tables.deflectionXZ},
                {"deflection_sum_mm", tables.deflectionSum}};
        }
        if (!options.at.empty()) {
            Json array = Json::array();
            for (const PointValues& v : points) {
                array.push_back({{"x_mm", v.x},
                                 {"shear_force_xy_N", v.shearForce[0]},
                                 {"shear_force_xz_N", v.shearForce[1]},
                                 {"shear_force_sum_N", v.shearForce[2]},
                                 {"bending_moment_xy_Nm", v.bendingMoment[0]},
                                 {"bending_moment_xz_Nm", v.bendingMoment[1]},
                                 {"bending_moment_sum_Nm", v.bendingMoment[2]},
                                 {"bending_stress_xy_MPa", v.bendingStress[0]},
                                 {"bending_stress_xz_MPa", v.bendingStress[1]},
                                 {"bending_stress_sum_MPa", v.bendingStress[2]},
                                 {"shear_stress_xy_MPa", v.shearStress[0]},
                                 {"shear_stress_xz_MPa", v.shearStress[1]},
                                 {"shear_stress_sum_MPa", v.shearStress[2]},
                                 {"torsional_stress_MPa", v.torsionalStress},
                                 {"axial_stress_MPa", v.axialStress}});
            }
            out["points"] = array;
        }
        printJson(out);
        return;
    }

    // The report, in the manner of the result lists, with the user's decimal separator.
    const LocaleSource& locale = userLocale();
    auto reportNumber = [&](double value, int significant = 6) {
        return toLocaleDecimal(formatNumber(value, significant), locale);
    };
    auto reportMillimetres = [&](double value) { return toLocaleDecimal(formatMillimetres(value), locale); };
    const std::string mm = texts.text(95), stress = texts.text(96), newton = texts.text(97),
                      rad = texts.text(98), newtonMetre = texts.text(99);
    constexpr std::size_t kLabel = 26, kValue = 22;
    std::cout << "Shaft " << reportMillimetres(length) << ' ' << mm << ", weight "
              << reportNumber(state.shaftWeight) << ' ' << newton << '\n';
    std::cout << "Material: E " << reportNumber(run.modElasShaft, 15) << ' ' << stress << ", G "
              << reportNumber(run.modRigidity, 15) << ' ' << stress << ", density "
              << reportNumber(run.spMassShaft, 15) << ' ' << texts.text(108) << "\n\n";
    std::cout << padded("", kLabel) << padded(texts.text(81), kValue) << texts.text(82) << '\n';
    auto row = [&](const std::string& label, std::optional<double> xy, std::optional<double> xz,
                   const std::string& unit) {
        auto value = [&](const std::optional<double>& v) { return v ? reportNumber(*v) + ' ' + unit : "-"; };
        std::cout << padded(label, kLabel) << padded(value(xy), kValue) << value(xz) << '\n';
    };
    for (int16_t j = 1; j <= 2; ++j) {
        const ShaftsSupports& s = shaft.Supports(j);
        row(texts.text(87) + ' ' + std::to_string(j), s.Reaction_XYPlane(), s.Reaction_XZPlane(), newton);
    }
    for (int16_t j = 1; j <= 2; ++j) {
        const ShaftsSupports& s = shaft.Supports(j);
        row(texts.text(88) + ' ' + std::to_string(j), s.Rotation_XYPlane(), s.Rotation_XZPlane(), rad);
    }
    for (int16_t j = 1; j <= shaft.LoadCount(); ++j) {
        const auto i = static_cast<std::size_t>(j - 1);
        row(texts.text(89) + ' ' + std::to_string(j), loadDeflectionXY[i], loadDeflectionXZ[i], mm);
    }

    std::cout << '\n'
              << padded("Largest values", kLabel) << padded(texts.text(83), kValue) << texts.text(85) << '\n';
    auto extremeRow = [&](int16_t labelId, const Extreme& e, const std::string& unit) {
        std::cout << padded(texts.text(labelId), kLabel) << padded(reportNumber(e.value) + ' ' + unit, kValue)
                  << reportMillimetres(e.x) << ' ' << mm << '\n';
    };
    extremeRow(74, extremes->moment, newtonMetre);
    extremeRow(76, extremes->deflection, mm);
    extremeRow(77, extremes->bendingStress, stress);
    extremeRow(78, extremes->shearStress, stress);
    extremeRow(79, extremes->torsionalStress, stress);
    extremeRow(80, extremes->axialStress, stress);

    for (const PointValues& v : points) {
        std::cout << '\n'
                  << padded(texts.text(85) + " = " + reportMillimetres(v.x) + ' ' + mm, kLabel)
                  << padded(texts.text(81), kValue) << padded(texts.text(82), kValue) << texts.text(83)
                  << '\n';
        auto pointRow = [&](const std::string& label, const double* values, const std::string& unit) {
            std::cout << padded(label, kLabel) << padded(reportNumber(values[0]) + ' ' + unit, kValue)
                      << padded(reportNumber(values[1]) + ' ' + unit, kValue) << reportNumber(values[2])
                      << ' ' << unit << '\n';
        };
        pointRow(texts.text(73), v.shearForce, newton);
        pointRow(texts.text(74), v.bendingMoment, newtonMetre);
        pointRow(texts.text(77), v.bendingStress, stress);
        pointRow(texts.text(78), v.shearStress, stress);
        std::cout << padded(texts.text(79), kLabel) << reportNumber(v.torsionalStress) << ' ' << stress
                  << '\n';
        std::cout << padded(texts.text(80), kLabel) << reportNumber(v.axialStress) << ' ' << stress << '\n';
    }
}

} // namespace

void registerCalcCommands(CLI::App& app) {
    auto options = std::make_shared<CalcOptions>();
    CLI::App* calc = app.add_subcommand(
        "calc", "Calculate a design on its two supports: reactions, slopes, deflections and stresses");
    calc->footer(
        "Notes:\n"
        "  Shear stresses are the mean shear stress V/A over the full cross-section (the peak in a round\n"
        "  section is 4/3 of it). A cone counts with its mean diameter in areas, weights and stresses; a\n"
        "  groove or keyway section with its outer diameter.\n"
        "  The slope shown at support 2 is the per-millimetre slope table's value there (JSON:\n"
        "  rotation_xy_rad, rotation_xz_rad); the engine's own moment-area value is\n"
        "  engine_rotation_xy_rad and engine_rotation_xz_rad. Every JSON key, with its unit:\n"
        "  docs/calc-json.schema.json.\n"
        "The design text, field by field with an annotated example: docs/design-text.md");
    calc->add_option("FILE", options->file, kDesignFileHelp)->required();
    auto* json = calc->add_flag("--json", options->json, "Print the results as one JSON object");
    calc->add_flag("--tables", options->tables, "With --json: add the nine per-millimetre tables")
        ->needs(json);
    calc->add_option(
        "--at", options->at,
        "Positions in mm for forces and stresses, written with a point and separated by ';' "
        "(or ',' under a decimal-point locale), or --at repeated: --at '20;45.5' or --at 20 --at 45.5");
    calc->callback([options] { runCalc(*options); });
}

} // namespace zelm::cli
