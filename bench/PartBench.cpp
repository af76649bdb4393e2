// What the user waits for after pressing Create: building the solid from the template, the
// shape check and the STEP file, for the default shaft and for the largest design the designer
// allows (25 sections, four ring grooves, four keyways, four locknut grooves at each end); the
// STL mesh; the growth of the build with the number of cut features; and reading a part's
// custom properties back.
#include "host/PartLists.h"
#include "model/ShaftGeometry.h"
#include "model/ZELMShafts.h"
#include "part/PartStore.h"
#include "part/StepText.h"
#include "support/Settings.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using namespace zelm;

const MapSettingsReader& settings() {
    static const MapSettingsReader reader{{"ParPath", ZELM_SOURCE_DIR "/data/templates"}};
    return reader;
}

std::string scratchFile(const std::string& name) {
    return (std::filesystem::temp_directory_path() /
            ("zelm-bench-" + std::to_string(::getpid()) + "-" + name))
        .string();
}

// 25 sections of 20 mm, radii stepping between 14 and 18 mm; keyways (and some extra features)
// on the sections: keywayCount keyways, the rest as the designer's maximum.
ShaftGeometry largestDesign(int keywayCount, bool allOtherFeatures) {
    ShaftGeometry g;
    for (int i = 0; i < 25; ++i) {
        const double radius = 14.0 + (i % 5);
        g.sections.push_back({"base_" + std::to_string(i + 1), 20.0 * i, 20.0, radius, radius});
    }
    int section = 0;
    const auto next = [&]() -> const SectionGeometry& {
        return g.sections[static_cast<size_t>(section++ % 25)];
    };
    for (int k = 0; k < keywayCount; ++k) {
        const SectionGeometry& s = next();
        g.keyways.push_back({"kw", s.start + 3, 14, 6, 3.5, s.startRadius});
    }
    if (allOtherFeatures) {
        for (int r = 0; r < 4; ++r) {
            const SectionGeometry& s = next();
            g.ringGrooves.push_back({"rw", s.start + 8, 1.2, s.startRadius - 1.5, s.startRadius});
        }
        for (int m = 0; m < 8; ++m) {
            const SectionGeometry& s = next();
            const bool right = m >= 4;
            g.locknutGrooves.push_back({"ln", right, right ? s.end() : s.start, 7, 5, 2, 2, s.startRadius});
        }
    }
    return g;
}

void BM_DefaultShaftBuildCheckStep(benchmark::State& state) {
    PartStore store(settings());
    const ZELMShafts shaft;
    const std::string file = scratchFile("default.step");
    for (auto _ : state) {
        PartLists lists = makePartLists(shaft);
        std::string text;
        std::string name = "Part2";
        int16_t number = 0;
        store.buildPart(text, lists.partVariables, lists.featureNames, name, number);
        store.savePart(name, file, {{"ZELM_Parameters", "ZELMSH1#ER#6"}});
        store.forget(file);
    }
    std::filesystem::remove(file);
}
BENCHMARK(BM_DefaultShaftBuildCheckStep)->Unit(benchmark::kMillisecond);

void BM_LargestShaftBuildCheckStep(benchmark::State& state) {
    PartStore store(settings());
    const ShaftGeometry geometry = largestDesign(4, true);
    const std::string file = scratchFile("largest.step");
    for (auto _ : state) {
        store.buildGeometry("Part2", geometry);
        store.savePart("Part2", file, {{"ZELM_Parameters", "ZELMSH1#ER#25"}});
        store.forget(file);
    }
    state.counters["features"] = static_cast<double>(geometry.featureCount());
    std::filesystem::remove(file);
}
BENCHMARK(BM_LargestShaftBuildCheckStep)->Unit(benchmark::kMillisecond);

// The same without saving: the modelling, the shape check and, alongside it, the STEP translation.
void BM_LargestShaftBuildCheck(benchmark::State& state) {
    PartStore store(settings());
    const ShaftGeometry geometry = largestDesign(4, true);
    for (auto _ : state) {
        store.buildGeometry("Part2", geometry);
    }
}
BENCHMARK(BM_LargestShaftBuildCheck)->Unit(benchmark::kMillisecond);

void BM_LargestShaftStlMesh(benchmark::State& state) {
    PartStore store(settings());
    const std::string file = scratchFile("largest.stl");
    for (auto _ : state) {
        state.PauseTiming();
        store.buildGeometry("Part2", largestDesign(4, true)); // a fresh solid: no mesh yet
        state.ResumeTiming();
        store.writeStl("Part2", file);
    }
    std::filesystem::remove(file);
}
BENCHMARK(BM_LargestShaftStlMesh)->Unit(benchmark::kMillisecond);

// Build and check only, by the number of keyways cut from the 25-section shaft.
void BM_BuildByKeywayCount(benchmark::State& state) {
    PartStore store(settings());
    const ShaftGeometry geometry = largestDesign(static_cast<int>(state.range(0)), false);
    for (auto _ : state) {
        store.buildGeometry("Part2", geometry);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BuildByKeywayCount)
    ->Arg(1)
    ->Arg(4)
    ->Arg(8)
    ->Arg(16)
    ->Arg(25)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// Reading the custom properties of a STEP text (read-design, update mode) by the number of
// property entities: linear in the entities.
void BM_ReadPropertiesByEntityCount(benchmark::State& state) {
    CustomProperties properties;
    for (int64_t i = 0; i < state.range(0); ++i) {
        properties.emplace_back("P" + std::to_string(i), "value " + std::to_string(i));
    }
    const std::string text = addPropertySet(
        "ISO-10303-21;\nHEADER;\nENDSEC;\nDATA;\n#1=PRODUCT('P','P','',(#2));\n"
        "#3=PRODUCT_DEFINITION_FORMATION('','',#1);\n#4=PRODUCT_DEFINITION('design','',#3,#5);\n"
        "ENDSEC;\nEND-ISO-10303-21;\n",
        "P", kCustomPropertySet, properties);
    for (auto _ : state) {
        benchmark::DoNotOptimize(readPropertySet(text, kCustomPropertySet));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadPropertiesByEntityCount)
    ->Arg(10000)
    ->Arg(40000)
    ->Arg(150000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

} // namespace
