// What the checks and the report cost on the 14 m line shaft of 25 sections and 15 loads: the
// exact second method alone, all four checks, and the whole report.
#include "BenchShafts.h"
#include "calc/CalculationState.h"
#include "calc/ElasticLine.h"
#include "checks/ShaftChecks.h"
#include "designer/ShaftReport.h"
#include "host/EmbeddedHost.h"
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
