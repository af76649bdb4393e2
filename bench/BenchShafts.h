// Shafts that several benchmarks measure.
#pragma once

#include "calc/TestShafts.h"

#include <vector>

namespace zelm::bench {

// A line shaft of the given length (mm): 25 equal sections, two bearings near the ends and 15
// pulleys spread along it. At 14 m: bearings at 100 and 13900 mm, pulleys at 600, 1500, ... 13200 mm.
inline void lineShaft(ZELMShafts& shaft, double length) {
    const double scale = length / 14000;
    const double sectionLength = length / 25;
    std::vector<zelm::testing::SectionData> sections;
    for (int i = 0; i < 25; ++i) {
        sections.push_back({sectionLength, 240.0 + 10.0 * (i % 3)});
    }
    std::vector<zelm::testing::LoadData> loads;
    for (int i = 0; i < 15; ++i) {
        const double x = scale * (600 + 900 * i);
        const int section = static_cast<int>(x / sectionLength) + 1;
        loads.push_back({static_cast<int16_t>(section), x - (section - 1) * sectionLength, 1500,
                         i % 2 ? 500.0 : -500.0, 0, 0, 0, i == 0 ? 700.0 : -50.0});
    }
    zelm::testing::buildShaft(shaft, sections, {{1, scale * 100, true}, {25, sectionLength - scale * 100}},
                              loads);
}

} // namespace zelm::bench
