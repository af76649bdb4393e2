// What the checks and the report cost on the 14 m line shaft of 25 sections and 15 loads: the
// exact second method alone, all four checks, the sign-off checks (DIN 743 at every notch and
// ISO 281 at both bearings) and the whole report.
#include "BenchShafts.h"
#include "calc/CalculationState.h"
#include "calc/ElasticLine.h"
#include "checks/ShaftChecks.h"
#include "checks/SignOffChecks.h"
#include "report/ShaftReport.h"
#include "host/EmbeddedHost.h"
#include "model/ShaftGeometry.h"
#include "results/ResultTables.h"
#include "support/LocaleSource.h"
#include "support/Settings.h"

#include <benchmark/benchmark.h>

namespace {

using namespace zelm;

class IgnoredMessages : public MessageSink {
public:
    void showMessage(int16_t, MessageIcon, int16_t) override { ++count; }
    int count = 0;
};

struct CalculatedLineShaft {
    CalculatedLineShaft() {
        bench::lineShaft(run.shaftModel(), 14000);
        IgnoredMessages messages;
        calculated = calculateWork(run, state, tables, messages) == CalculateOutcome::Calculated &&
                     messages.count == 0;
    }
    RunState run;
    CalculationState state;
    ResultTables tables;
    bool calculated = false;
};

// The exact elastic line with everything the verification asks of it.
void ExactMethodLineShaft14m(benchmark::State& benchState) {
    CalculatedLineShaft shaft;
    if (!shaft.calculated) {
        benchState.SkipWithError("the shaft does not calculate");
        return;
    }
    const BeamModel beam =
        BeamModel::fromShaft(shaft.run.shaftModel(), shaft.run.modElasShaft, shaft.run.spMassShaft);
    for (auto _ : benchState) {
        const ElasticLine line(beam);
        benchmark::DoNotOptimize(
            verifyAgainstExact(shaft.run.shaftModel(), shaft.state, shaft.tables, line).largestPercent);
    }
}
BENCHMARK(ExactMethodLineShaft14m)->Unit(benchmark::kMillisecond);

void AllChecksLineShaft14m(benchmark::State& benchState) {
    CalculatedLineShaft shaft;
    if (!shaft.calculated) {
        benchState.SkipWithError("the shaft does not calculate");
        return;
    }
    CheckSettings settings;
    settings.yieldStrength = 355;
    settings.speedRpm = 300;
    for (auto _ : benchState) {
        benchmark::DoNotOptimize(runShaftChecks(shaft.run.shaftModel(), shaft.state, shaft.tables,
                                                shaft.run.modElasShaft, shaft.run.spMassShaft, settings)
                                     .strength.largest.reduced);
    }
}
BENCHMARK(AllChecksLineShaft14m)->Unit(benchmark::kMillisecond);

// The line shaft with one section of every feature kind (ring groove, keyway, locknut groove,
// cone), a fillet radius for every shoulder, press fits at both bearings and both bearings typed:
// every notch the fatigue check gathers, and both lives.
void SignOffChecksLineShaft14m(benchmark::State& benchState) {
    RunState run;
    bench::lineShaft(run.shaftModel(), 14000);
    ZELMShafts& model = run.shaftModel();
    ShaftsSections& groove = model.Section1(3);
    groove.setSectionType(kRingGroove);
    groove.setLengthN(0.1);
    groove.setGrooveWidth(0.00515);
    groove.setGrooveDiameter(groove.Diameter() - 0.008);
    ShaftsSections& key = model.Section1(8);
    key.setSectionType(kKeyway);
    key.setDistanceFromEdge(0.05);
    key.setKeywayLength(0.3);
    key.setKeywayWidth(0.056);
    key.setKeywayDepth(0.02);
    ShaftsSections& locknut = model.Section1(13);
    locknut.setSectionType(kLocknutGroove);
    locknut.setActiveGrooveLength(0.04);
    locknut.setGrooveWidth(0.012);
    locknut.setGrooveDepth(0.02);
    locknut.setRadius(0.005);
    ShaftsSections& cone = model.Section1(18);
    cone.setSectionType(kCone);
    cone.setSecondConeDiameter(cone.Diameter() + 0.02);
    CalculationState state;
    ResultTables tables;
    IgnoredMessages messages;
    if (calculateWork(run, state, tables, messages) != CalculateOutcome::Calculated) {
        benchState.SkipWithError("the shaft does not calculate");
        return;
    }
    CheckSettingsRecord record;
    record.materialClass = din743::MaterialClass::QuenchedTempered;
    record.tensileStrength = 1100.0;
    record.yieldStrength = 900.0;
    record.defaultRadius = 5.0;
    record.pressFit = {true, true};
    record.speed = 300.0;
    record.requiredHours = 50000.0;
    record.lubrication = iso281::Lubrication{150.0, 0.5};
    for (auto& bearing : record.bearings) {
        BearingSettings b;
        b.bearing.C = 1.2e6;
        b.bearing.C0 = 1.5e6;
        b.bearing.f0 = 15.0;
        b.bearing.Cu = 40000.0;
        b.bearing.dm = 330.0;
        bearing = b;
    }
    const FatigueMaterial material = fatigueMaterial(run, record);
    std::size_t notches = 0;
    for (auto _ : benchState) {
        const PointForceInputs inputs = PointForceInputs::capture(model, state);
        const PartDesign design = partDesign(model);
        const std::vector<NotchSite> sites = gatherNotches(
            design.geometry, {inputs.supports[0].position, inputs.supports[1].position}, record);
        const FatigueCheck fatigue =
            checkFatigue(inputs, sites, material, record, 2.0 * design.geometry.largestRadius());
        const BearingLifeCheck lives = checkBearingLives(inputs, record, std::nullopt);
        notches = fatigue.notches.size();
        benchmark::DoNotOptimize(lives.supports[0].life.L10);
    }
    benchState.counters["notches"] = static_cast<double>(notches);
}
BENCHMARK(SignOffChecksLineShaft14m)->Unit(benchmark::kMillisecond);

// What the report command does after the calculation: the checks, the HTML page with its sketch
// and 20 graphs, and the CSV.
void WholeReportLineShaft14m(benchmark::State& benchState) {
    CalculatedLineShaft shaft;
    if (!shaft.calculated) {
        benchState.SkipWithError("the shaft does not calculate");
        return;
    }
    const MapSettingsReader settings;
    const FixedLocaleSource locale(".");
    EmbeddedHost host(settings, locale);
    const LocalisedTexts texts;
    CheckSettings checkSettings;
    checkSettings.yieldStrength = 355;
    std::size_t bytes = 0;
    for (auto _ : benchState) {
        const ShaftChecks checks =
            runShaftChecks(shaft.run.shaftModel(), shaft.state, shaft.tables, shaft.run.modElasShaft,
                           shaft.run.spMassShaft, checkSettings);
        const std::string html =
            shaftReportHtml(ReportContext{shaft.run, shaft.state, shaft.tables, checks, checkSettings, host,
                                          texts, locale, "line shaft", "2026-01-01 00:00"});
        const std::string csv = shaftReportCsv(shaft.tables, checks.strength);
        bytes = html.size() + csv.size();
        benchmark::DoNotOptimize(bytes);
    }
    benchState.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(WholeReportLineShaft14m)->Unit(benchmark::kMillisecond);

} // namespace
