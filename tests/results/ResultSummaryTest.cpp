// The result rows, the values at a point and the largest values of a calculated shaft.
#include "results/ResultSummary.h"

#include "support/RecordingMessages.h"
#include "support/ZelmError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace zelm {
namespace {

// The default shaft with a second load, calculated.
struct CalculatedDefaultShaft : ::testing::Test {
    RunState run;
    CalculationState state;
    ResultTables tables;
    testing::RecordingMessages sink;

    void SetUp() override {
        ZELMShafts& shaft = run.shaftModel();
        ASSERT_EQ(shaft.AddLoad(), 1);
        shaft.Loads(1).setRadialForce_XYPlane(300);
        shaft.Loads(2).setElementNumber(4);
        shaft.Loads(2).setRadialForce_XZPlane(-200);
        ASSERT_EQ(calculateWork(run, state, tables, sink), CalculateOutcome::Calculated);
        ASSERT_EQ(sink.shown.size(), 0u);
    }
};

TEST_F(CalculatedDefaultShaft, RowsAreReactionsThenSlopesThenDeflections) {
    const ZELMShafts& shaft = run.shaftModel();
    const std::vector<ResultRow> rows = resultRows(shaft, state, tables);
    ASSERT_EQ(rows.size(), 6u);
    const ResultRowKind kinds[] = {ResultRowKind::Reaction,       ResultRowKind::Reaction,
                                   ResultRowKind::SupportSlope,   ResultRowKind::SupportSlope,
                                   ResultRowKind::LoadDeflection, ResultRowKind::LoadDeflection};
    const int16_t numbers[] = {1, 2, 1, 2, 1, 2};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].kind, kinds[i]);
        EXPECT_EQ(rows[i].number, numbers[i]);
        EXPECT_EQ(rows[i].tag(), kinds[i] == ResultRowKind::LoadDeflection ? 0 : numbers[i]);
    }
    EXPECT_EQ(rows[0].labelId(), 87);
    EXPECT_EQ(rows[1].xy, shaft.Supports(2).Reaction_XYPlane());
    EXPECT_EQ(rows[3].xz, shaft.Supports(2).Rotation_XZPlane());
    EXPECT_EQ(rows[5].xz, deflectionUnderLoad(tables, state, 2, Plane::XZ));
    EXPECT_NE(*rows[5].xz, 0.0);
}

TEST_F(CalculatedDefaultShaft, ALoadWithoutTableEntryHasNoDeflection) {
    state.loadPosition[2] = 1e6; // far beyond the tables' last millimetre
    const std::vector<ResultRow> rows = resultRows(run.shaftModel(), state, tables);
    EXPECT_TRUE(rows[4].xy.has_value());
    EXPECT_FALSE(rows[5].xy.has_value());
    EXPECT_FALSE(rows[5].xz.has_value());
}

TEST_F(CalculatedDefaultShaft, PointValuesAreTheResultsPagesEvaluations) {
    const PointForces forces(run.shaftModel(), state, sink);
    for (double x : {0.0, 17.5, 60.0, 120.0}) {
        const PointValues v = pointValues(run.shaftModel(), state, x);
        EXPECT_EQ(v.shearForce[0], forces.getForceValue_XY(x, GraphKind::Force)) << x;
        EXPECT_EQ(v.shearForce[2], forces.getForceValue_Sum(x, GraphKind::Force)) << x;
        EXPECT_EQ(v.bendingMoment[1], forces.getMomentValue_XZ(x, GraphKind::Moment)) << x;
        EXPECT_EQ(v.bendingStress[2], forces.getMomentValue_Sum(x, GraphKind::Bend)) << x;
        EXPECT_EQ(v.shearStress[1], forces.getForceValue_XZ(x, GraphKind::Shear)) << x;
        EXPECT_EQ(v.torsionalStress, forces.getTorsionValue(x)) << x;
        EXPECT_EQ(v.axialStress, forces.getTensionValue(x)) << x;
    }
    EXPECT_EQ(sink.shown.size(), 0u);
}

TEST_F(CalculatedDefaultShaft, LargestValuesLieWhereTheirCurvesPeak) {
    const PointForceInputs inputs = PointForceInputs::capture(run.shaftModel(), state);
    const LargestValues largest = largestValues(inputs, tables, 120.0);
    // Nothing along the shaft exceeds them, and each is reached where it is reported.
    for (double x = 0.0; x <= 120.0; x += 0.25) {
        EXPECT_LE(std::hypot(bendingMomentAt(inputs, x, Plane::XY), bendingMomentAt(inputs, x, Plane::XZ)),
                  std::fabs(largest.moment.value) * (1 + 1e-12))
            << x;
    }
    EXPECT_EQ(largest.moment.value, std::hypot(bendingMomentAt(inputs, largest.moment.x, Plane::XY),
                                               bendingMomentAt(inputs, largest.moment.x, Plane::XZ)));
    EXPECT_EQ(largest.deflection.value, tables.deflectionSum[static_cast<std::size_t>(largest.deflection.x)]);
    EXPECT_GT(largest.deflection.value, 0.0);
}

TEST(ResultSummary, AFailingEvaluationFailsTheSummary) {
    RunState run;
    CalculationState state;
    ResultTables tables;
    testing::RecordingMessages sink;
    ASSERT_EQ(calculateWork(run, state, tables, sink), CalculateOutcome::Calculated);
    state.sectionModulus.assign(state.sectionModulus.size(), 0.0);
    EXPECT_THROW(summarizeCalculation(run, state, tables, 120.0, {30.0}, false), ZelmError);
    EXPECT_THROW(summarizeCalculation(run, state, tables, 120.0, {}, true), ZelmError);
    const CalculationSummary summary = summarizeCalculation(run, state, tables, 120.0, {}, false);
    EXPECT_EQ(summary.supports.size(), 2u);
    EXPECT_FALSE(summary.largest.has_value());
}

} // namespace
} // namespace zelm
