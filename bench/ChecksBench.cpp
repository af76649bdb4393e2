// What the checks and the report cost on the 14 m line shaft of 25 sections and 15 loads: the
// exact second method alone, all four checks, and the whole report.
#include "BenchShafts.h"
#include "calc/CalculationState.h"
#include "checks/ElasticLine.h"
#include "checks/ShaftChecks.h"
#include "results/ResultTables.h"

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

} // namespace
