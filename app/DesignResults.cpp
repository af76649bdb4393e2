// Calculating and checking a design for the subcommands and the Python module, and the JSON of
// the results.
#include "DesignResults.h"

#include "CheckCommandsSignOff.h"
#include "Commands.h"
#include "checks/CheckText.h"
#include "report/ShaftReport.h"
#include "host/EmbeddedHost.h"
#include "support/Arithmetic.h"
#include "support/EnvironmentLocale.h"
#include "support/MessageText.h"
#include "support/PlainNumber.h"
#include "support/Settings.h"
#include "support/ZelmError.h"

#include <cmath>

namespace zelm::cli {

void requireOnShaft(double x, double lengthMm, std::string_view name) {
    if (!std::isfinite(x) || x < 0.0 || x > lengthMm + lengthMargin(lengthMm)) {
        throw CommandExit(kExitUnreadable, std::string(name) + ": " + numberForMessage(x) +
                                               " mm lies beyond the shaft (0 to " +
                                               trimmedDecimalText(lengthMm, 3) + " mm)");
    }
}

void calculateSummary(CalculatedDesign& design, const CommandTexts& texts,
                      const std::vector<double>& positions, bool withLargestValues,
                      std::string_view positionsName) {
    design.lengthMm = calculateDesign(design.run, design.state, design.tables, texts, design.method);
    const double length = design.lengthMm;
    for (double x : positions) {
        requireOnShaft(x, length, positionsName);
    }
    try {
        design.summary = summarizeCalculation(design.run, design.state, design.tables, length, positions,
                                              withLargestValues);
    } catch (const ZelmError&) {
        throw CommandExit(kExitRefused,
                          "the calculation could not be completed: " + texts.text(kGeneralErrorId));
    }
}

namespace {

BearingType bearingNamed(const std::string& name, const std::string& option) {
    if (const auto type = bearingTypeNamed(name)) {
        return *type;
    }
    std::string known;
    for (const auto& row : bearingSlopeLimits()) {
        known += std::string(known.empty() ? "" : ", ") + row.key;
    }
    throw SettingError(option, "\"" + name + "\" is not a bearing type (" + known + ")");
}

void requirePositive(const std::optional<double>& value, const std::string& option, const char* what) {
    if (value && !(*value > 0.0 && std::isfinite(*value))) {
        throw SettingError(option, std::string(what) + " must be a number above 0");
    }
}

ResultJson optionalJson(const std::optional<double>& value) {
    return value ? ResultJson(*value) : ResultJson();
}

} // namespace

CheckSettings checkSettingsFor(const CheckRequest& request, const CheckSettingsRecord& record,
                               std::string_view namePrefix) {
    const std::string prefix(namePrefix);
    requirePositive(request.yieldStrength, prefix + "yield", "a yield strength (N/mm²)");
    requirePositive(request.tensileStrength, prefix + "tensile", "a tensile strength (N/mm²)");
    requirePositive(request.speedRpm, prefix + "speed", "an operating speed (rpm)");
    CheckSettings settings;
    // A bearing type asked for wins over the record's bearing, which wins over the default.
    auto bearingType = [&](const std::optional<std::string>& name, const std::string& option, std::size_t j) {
        if (name) {
            return bearingNamed(*name, option);
        }
        return record.bearings[j] ? record.bearings[j]->bearing.type : BearingType::DeepGrooveBall;
    };
    settings.bearings = {bearingType(request.bearing1, prefix + "bearing1", 0),
                         bearingType(request.bearing2, prefix + "bearing2", 1)};
    settings.yieldStrength = request.yieldStrength;
    settings.tensileStrength = request.tensileStrength;
    settings.speedRpm = request.speedRpm ? request.speedRpm : record.speed;
    return settings;
}

DesignChecks checkDesign(CalculatedDesign& design, const CheckSettings& settings,
                         const CheckSettingsRecord& record) {
    try {
        DesignChecks checks;
        checks.checks = runShaftChecks(design.run.shaftModel(), design.state, design.tables,
                                       design.run.modElasShaft, design.run.spMassShaft, settings);
        checks.signOff = runSignOffChecks(design.run, design.state, record, settings.speedRpm);
        return checks;
    } catch (const ZelmError& error) {
        throw CommandExit(kExitRefused, std::string("the checks cannot be computed: ") + error.what());
    }
}

ReportPages makeReport(CalculatedDesign& design, const DesignChecks& checks, const CheckSettings& settings,
                       const CommandTexts& texts, const std::string& designName, bool withCsv,
                       bool withSignOff) {
    EmbeddedHost host(productSettings(), userLocale());
    ReportPages pages;
    try {
        pages.html = shaftReportHtml(ReportContext{
            design.run, design.state, design.tables, checks.checks, settings, host, texts.texts(),
            userLocale(), designName, reportDateNow(), withSignOff ? &checks.signOff.fatigue : nullptr,
            withSignOff ? &checks.signOff.lives : nullptr});
        if (withCsv) {
            pages.csv = shaftReportCsv(design.tables, checks.checks.strength);
        }
    } catch (const ZelmError& error) {
        throw CommandExit(kExitRefused, std::string("the report cannot be made: ") + error.what());
    }
    return pages;
}

ResultJson calcJson(const CalculationSummary& summary, const ResultTables& tables, bool withTables) {
    ResultJson out;
    out["total_length_mm"] = summary.lengthMm;
    out["shaft_weight_N"] = summary.shaftWeight;
    out["material"] = {{"E_N_per_mm2", summary.modElasShaft},
                       {"G_N_per_mm2", summary.modRigidity},
                       {"density_kg_per_m3", summary.spMassShaft}};
    out["method"] = methodName(summary.method);
    ResultJson supports = ResultJson::array();
    for (const SupportResult& s : summary.supports) {
        supports.push_back({{"position_mm", s.positionMm},
                            {"reaction_xy_N", s.reactionXY},
                            {"reaction_xz_N", s.reactionXZ},
                            {"rotation_xy_rad", s.rotationXY},
                            {"rotation_xz_rad", s.rotationXZ},
                            {"engine_rotation_xy_rad", s.engineRotationXY},
                            {"engine_rotation_xz_rad", s.engineRotationXZ}});
    }
    out["supports"] = supports;
    ResultJson loads = ResultJson::array();
    for (const ResultRow& row : summary.rows) {
        if (row.kind == ResultRowKind::LoadDeflection) {
            loads.push_back(
                {{"position_mm", summary.loadPositions.at(static_cast<std::size_t>(row.number - 1))},
                 {"deflection_xy_mm", optionalJson(row.xy)},
                 {"deflection_xz_mm", optionalJson(row.xz)}});
        }
    }
    out["loads"] = loads;
    if (withTables) {
        out["tables"] = {
            {"moment_xy_Nm", tables.momentXY},          {"moment_xz_Nm", tables.momentXZ},
            {"moment_sum_Nm", tables.momentSum},        {"slope_xy_rad", tables.slopeXY},
            {"slope_xz_rad", tables.slopeXZ},           {"slope_sum_rad", tables.slopeSum},
            {"deflection_xy_mm", tables.deflectionXY},  {"deflection_xz_mm", tables.deflectionXZ},
            {"deflection_sum_mm", tables.deflectionSum}};
    }
    if (!summary.points.empty()) {
        ResultJson array = ResultJson::array();
        for (const PointValues& v : summary.points) {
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
    return out;
}

ResultJson strengthJson(const StrengthCheck& strength, const CheckSettings& settings) {
    const StressPoint& p = strength.largest;
    return {{"hypothesis", kReducedStressRule},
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
            {"safety_yield", optionalJson(strength.safetyYield)},
            {"safety_tensile", optionalJson(strength.safetyTensile)},
            {"verdict", verdictText(strength.verdict)}};
}

ResultJson checksJson(const DesignChecks& checks, const CheckSettings& settings, ElasticLineMethod method) {
    const ShaftChecks& c = checks.checks;
    ResultJson out;
    out["strength"] = strengthJson(c.strength, settings);
    out["critical_speed"] = {{"scope", kCriticalSpeedScope},
                             {"rayleigh_rpm", c.criticalSpeed.speed.rayleighRpm},
                             {"finite_element_rpm", c.criticalSpeed.speed.finiteElementRpm},
                             {"finite_elements", c.criticalSpeed.speed.elements},
                             {"operating_rpm", optionalJson(settings.speedRpm)},
                             {"speed_ratio", optionalJson(c.criticalSpeed.ratio)},
                             {"resonance_band", {kResonanceBandLow, kResonanceBandHigh}},
                             {"verdict", verdictText(c.criticalSpeed.verdict)}};
    ResultJson bearings = ResultJson::array();
    for (const auto& s : c.bearings.supports) {
        const BearingSlopeLimit& limit = bearingSlopeLimit(s.type);
        bearings.push_back({{"position_mm", s.position},
                            {"type", limit.key},
                            {"slope_rad", s.slope},
                            {"limit_rad", s.limit},
                            {"verdict", verdictText(s.verdict)}});
    }
    out["bearing_slopes"] = {{"supports", bearings}, {"verdict", verdictText(c.bearings.verdict)}};
    ResultJson deviations = ResultJson::array();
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
    out["method"] = methodName(method);
    out["fatigue"] = fatigueJson(checks.signOff.fatigue);
    out["bearings"] = bearingLivesJson(checks.signOff.lives);
    return out;
}

} // namespace zelm::cli
