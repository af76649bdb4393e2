// Supports and loads that a calculation cannot describe: on a missing section, beyond their
// section, outside the shaft, out of order.
#include "calc/Placement.h"

#include "calc/TestShafts.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace zelm {
namespace {

using testing::buildShaft;
using testing::LoadData;
using testing::SectionData;
using testing::SupportData;
using Kind = PlacementProblem::Kind;

TEST(ValidatePlacement, EveryItemOnItsSectionWithinItsLength) {
    struct Case {
        const char* name;
        std::vector<SupportData> supports;
        std::vector<LoadData> loads;
        std::optional<Kind> kind;
        PlacedKind item = PlacedKind::Support;
        int16_t index = 0;
        int16_t section = 0;
    };
    const Case cases[] = {
        {"on their sections", {{1, 0}, {2, 50}}, {{2, 50}}, std::nullopt},
        {"support on a missing section",
         {{1, 0}, {3, 0}},
         {{1, 10}},
         Kind::NoSuchSection,
         PlacedKind::Support,
         2,
         3},
        {"support on section 0", {{0, 0}, {2, 0}}, {}, Kind::NoSuchSection, PlacedKind::Support, 1, 0},
        {"load beyond its section",
         {{1, 0}, {2, 50}},
         {{1, 5}, {1, 40.5}},
         Kind::BeyondSection,
         PlacedKind::Load,
         2,
         1},
        {"supports before loads",
         {{1, 0}, {2, 60}},
         {{5, 0}},
         Kind::BeyondSection,
         PlacedKind::Support,
         2,
         2},
    };
    for (const Case& c : cases) {
        ZELMShafts shaft;
        buildShaft(shaft, {{40, 30}, {50, 30}}, c.supports, c.loads);
        const std::optional<PlacementProblem> problem = validatePlacement(shaft);
        ASSERT_EQ(problem.has_value(), c.kind.has_value()) << c.name;
        if (!problem) {
            continue;
        }
        EXPECT_EQ(problem->kind, *c.kind) << c.name;
        EXPECT_EQ(problem->item, c.item) << c.name;
        EXPECT_EQ(problem->index, c.index) << c.name;
        EXPECT_EQ(problem->section, c.section) << c.name;
    }

    ZELMShafts shaft;
    buildShaft(shaft, {{40, 30}, {50, 30}}, {{1, 0}, {2, 60}}, {});
    const auto beyond = validatePlacement(shaft);
    ASSERT_TRUE(beyond);
    EXPECT_DOUBLE_EQ(beyond->distanceMm, 60.0);
    EXPECT_DOUBLE_EQ(beyond->sectionLengthMm, 50.0);
}

TEST(ValidatePositions, WithinTheShaftInAscendingOrder) {
    struct Case {
        const char* name;
        std::vector<double> supports, loads;
        std::optional<Kind> kind;
        PlacedKind item = PlacedKind::Support;
        int16_t index = 0;
    };
    const Case cases[] = {
        {"from start to end", {0, 0, 100}, {0, 0, 50, 100}, std::nullopt},
        {"a summing hair beyond the end", {0, 0, 100.0000000000001}, {0}, std::nullopt},
        {"before the start", {0, -0.5, 100}, {0}, Kind::BeyondShaft, PlacedKind::Support, 1},
        {"after the end", {0, 0, 100}, {0, 20, 100.5}, Kind::BeyondShaft, PlacedKind::Load, 2},
        {"out of order", {0, 0, 100}, {0, 60, 40}, Kind::OutOfOrder, PlacedKind::Load, 2},
        {"supports first", {0, 80, 20}, {0, 200}, Kind::OutOfOrder, PlacedKind::Support, 2},
    };
    for (const Case& c : cases) {
        CalculationState state;
        state.supportPosition = c.supports;
        state.loadPosition = c.loads;
        const std::optional<PlacementProblem> problem = validatePositions(state, 100.0);
        ASSERT_EQ(problem.has_value(), c.kind.has_value()) << c.name;
        if (problem) {
            EXPECT_EQ(problem->kind, *c.kind) << c.name;
            EXPECT_EQ(problem->item, c.item) << c.name;
            EXPECT_EQ(problem->index, c.index) << c.name;
            EXPECT_EQ(problem->positionMm, c.item == PlacedKind::Support
                                               ? c.supports[static_cast<size_t>(c.index)]
                                               : c.loads[static_cast<size_t>(c.index)])
                << c.name;
        }
    }
}

} // namespace
} // namespace zelm
