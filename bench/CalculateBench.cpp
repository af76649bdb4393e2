// What the user waits for after pressing Calculate: the calculation run and the nine result
// tables, on the default shaft, a gearbox shaft and a long line shaft, and the growth of the cost
// with the shaft's length.
#include "BenchShafts.h"
#include "calc/CalculationState.h"
#include "calc/TestShafts.h"
#include "results/PointForces.h"
#include "results/ResultTables.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace {

using namespace zelm;
using zelm::bench::lineShaft;
using zelm::testing::buildShaft;
using zelm::testing::LoadData;
using zelm::testing::SectionData;
using zelm::testing::SupportData;

class IgnoredMessages : public MessageSink {
public:
    void showMessage(int16_t, MessageIcon, int16_t) override { ++count; }
    int count = 0;
};

// An 800 mm gearbox shaft: 10 sections (one cone, one keyway), two bearings, a coupling, two
// gears and a pulley.
void gearboxShaft(ZELMShafts& shaft) {
    buildShaft(shaft,
               {{40, 35},
                {60, 40},
                {20, 50},
                {150, 55, kCone, 60},
                {120, 60, kKeyway},
                {30, 70},
                {180, 60},
                {120, 55},
                {50, 45},
                {30, 40}},
               {{2, 30, true}, {9, 25}},
               {{1, 20, 300, 0, 0, 0, 0, 150},
                {5, 60, 4000, -1500, 0, 0, 800, 350},
                {7, 90, -2500, 3000, 0, 0, -800, -500},
                {10, 15, 0, 600, 12, 0, 0, 0}});
}

void measureCalculateWork(benchmark::State& benchState, RunState& run,
                          ElasticLineMethod method = ElasticLineMethod::Millimetre) {
    CalculationState state;
    ResultTables tables;
    IgnoredMessages messages;
    if (calculateWork(run, state, tables, messages, MaterialDefaults::Designer, method) !=
            CalculateOutcome::Calculated ||
        messages.count != 0) {
        benchState.SkipWithError("the shaft does not calculate");
        return;
    }
    for (auto _ : benchState) {
        benchmark::DoNotOptimize(
            calculateWork(run, state, tables, messages, MaterialDefaults::Designer, method));
        benchmark::DoNotOptimize(tables.deflectionSum.data());
    }
    benchState.counters["table_entries"] = static_cast<double>(tables.momentXY.size());
}

void DefaultShaft(benchmark::State& benchState) {
    RunState run;
    measureCalculateWork(benchState, run);
}
BENCHMARK(DefaultShaft);

void GearboxShaft800mm(benchmark::State& benchState) {
    RunState run;
    gearboxShaft(run.shaftModel());
    measureCalculateWork(benchState, run);
}
BENCHMARK(GearboxShaft800mm);

void LineShaft14m(benchmark::State& benchState) {
    RunState run;
    lineShaft(run.shaftModel(), 14000);
    measureCalculateWork(benchState, run);
}
BENCHMARK(LineShaft14m)->Unit(benchmark::kMicrosecond);

// The same with the exact elastic line (--method exact), side by side with the line above.
void LineShaft14mExact(benchmark::State& benchState) {
    RunState run;
    lineShaft(run.shaftModel(), 14000);
    measureCalculateWork(benchState, run, ElasticLineMethod::Exact);
}
BENCHMARK(LineShaft14mExact)->Unit(benchmark::kMicrosecond);

void GearboxShaft800mmExact(benchmark::State& benchState) {
    RunState run;
    gearboxShaft(run.shaftModel());
    measureCalculateWork(benchState, run, ElasticLineMethod::Exact);
}
BENCHMARK(GearboxShaft800mmExact);

// The same line shaft scaled from 1.75 m to 112 m: the cost should grow linearly with the length.
void LineShaftByLength(benchmark::State& benchState) {
    RunState run;
    lineShaft(run.shaftModel(), static_cast<double>(benchState.range(0)));
    measureCalculateWork(benchState, run);
    benchState.SetComplexityN(benchState.range(0));
}
BENCHMARK(LineShaftByLength)
    ->RangeMultiplier(2)
    ->Range(1750, 112000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

// A graph redraw of the gearbox shaft after the calculation: the resultant bending stress at
// every millimetre, each value a fresh direct evaluation as the graph and the cursor ask for it.
void GearboxBendingStressGraph(benchmark::State& benchState) {
    RunState run;
    gearboxShaft(run.shaftModel());
    CalculationState state;
    ResultTables tables;
    IgnoredMessages messages;
    calculateWork(run, state, tables, messages);
    const PointForces forces(run.shaftModel(), state, messages);
    for (auto _ : benchState) {
        double sum = 0.0;
        for (int x = 0; x <= 800; ++x) {
            sum += forces.getMomentValue_Sum(x, GraphKind::Bend);
        }
        benchmark::DoNotOptimize(sum);
    }
    if (messages.count != 0) {
        benchState.SkipWithError("an evaluation failed");
    }
}
BENCHMARK(GearboxBendingStressGraph)->Unit(benchmark::kMicrosecond);

} // namespace
