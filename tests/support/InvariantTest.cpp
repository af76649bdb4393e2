// The invariant check: silent while it holds, and in every build a stop that names where it broke.
#include "support/Invariant.h"

#include <gtest/gtest.h>

#include <string>

namespace zelm {
namespace {

constexpr int kCheckLine = __LINE__ + 3;

int checkedHalf(int even) {
    ZELM_INVARIANT(even % 2 == 0, "the number is even");
    return even / 2;
}

TEST(Invariant, HoldsSilentlyAndStopsNamingFileLineAndCondition) {
    EXPECT_EQ(checkedHalf(8), 4);
    EXPECT_DEATH(checkedHalf(7), "internal error at .*InvariantTest\\.cpp:" + std::to_string(kCheckLine) +
                                     ": the number is even \\(even % 2 == 0\\)");
}

} // namespace
} // namespace zelm
