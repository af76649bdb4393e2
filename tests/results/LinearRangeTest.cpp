// The linear beam theory's range: the largest slope of the tables against 0.1 rad.
#include "results/LinearRange.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace zelm {
namespace {

ResultTables withSlopes(std::vector<double> xy, std::vector<double> xz) {
    ResultTables tables;
    tables.slopeXY = std::move(xy);
    tables.slopeXZ = std::move(xz);
    for (size_t i = 0; i < tables.slopeXY.size(); ++i) {
        tables.slopeSum.push_back(std::hypot(tables.slopeXY[i], tables.slopeXZ[i]));
    }
    return tables;
}

TEST(LinearRange, TheLargestSlopeOfAnyPlaneDecides) {
    const struct {
        std::vector<double> xy, xz;
        bool beyond;
    } cases[] = {
        {{}, {}, false},
        {{0.0, -0.05, 0.02}, {0.0, 0.01, 0.0}, false},
        {{0.0, 0.1, 0.0}, {0.0, 0.0, 0.0}, false}, // the limit itself is within
        {{0.0, -0.0999, 0.0}, {0.0, 0.0, 0.0}, false},
        {{0.0, 0.08, 0.0}, {0.0, 0.08, 0.0}, true},  // resultant 0.113 rad
        {{0.0, -506.4, 0.0}, {0.0, 0.0, 0.0}, true}, // a 100 m shaft of 22 mm: -29015°
        {{0.0, std::numeric_limits<double>::quiet_NaN()}, {0.0, 0.0}, true},
        {{0.0, std::numeric_limits<double>::infinity()}, {0.0, 0.0}, true},
    };
    for (const auto& c : cases) {
        const ResultTables tables = withSlopes(c.xy, c.xz);
        EXPECT_EQ(beyondLinearTheory(tables), c.beyond) << (c.xy.empty() ? 0.0 : c.xy[1]);
        EXPECT_EQ(linearTheoryWarning(tables, "slope %1°", ",").empty(), !c.beyond);
    }
}

TEST(LinearRange, TheWarningNamesTheLargestSlopeInDegrees) {
    const ResultTables tables = withSlopes({0.0, -506.4}, {0.0, 0.0});
    EXPECT_EQ(linearTheoryWarning(tables, "the largest slope is %1°.", ","),
              "the largest slope is 29014,6°.");
    EXPECT_EQ(linearTheoryWarning(withSlopes({0.0, 0.2}, {0.0, 0.0}), "%1", "."), "11.5");
    EXPECT_EQ(linearTheoryWarning(withSlopes({std::numeric_limits<double>::infinity()}, {0.0}), "%1", "."),
              "∞");
}

} // namespace
} // namespace zelm
