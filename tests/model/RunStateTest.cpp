// The run state: the shaft model on first access and what the designer's Unload resets.
#include "model/RunState.h"

#include <gtest/gtest.h>

using namespace zelm;

TEST(RunState, StartsEmpty) {
    const RunState state;
    EXPECT_FALSE(state.hasShaftModel());
    EXPECT_EQ(state.standardChoosen, 0);
    EXPECT_EQ(state.updateMode, kFalse);
    EXPECT_EQ(state.selectedMaterial, "");
    EXPECT_EQ(state.materialIndex, 0);
    EXPECT_EQ(state.modElasShaft, 0.0);
    EXPECT_EQ(state.modRigidity, 0.0);
    EXPECT_EQ(state.spMassShaft, 0.0);
}

TEST(RunState, FirstAccessCreatesTheDefaultShaftAndKeepsIt) {
    RunState state;
    ZELMShafts& model = state.shaftModel();
    EXPECT_TRUE(state.hasShaftModel());
    EXPECT_EQ(model.Count(), 6);
    model.AddLoad();
    EXPECT_EQ(&state.shaftModel(), &model);
    EXPECT_EQ(state.shaftModel().LoadCount(), 2);
}

TEST(RunState, UnloadStartsOverButKeepsTheCallersSettings) {
    RunState state;
    state.standardChoosen = 7;
    state.updateMode = kTrue;
    state.selectedMaterial = "C45";
    state.materialIndex = 3;
    state.modElasShaft = 210000;
    state.modRigidity = 81000;
    state.spMassShaft = 7850;
    state.shaftModel().RemoveSection(1);

    state.resetOnUnload();
    EXPECT_FALSE(state.hasShaftModel());
    EXPECT_EQ(state.selectedMaterial, "");
    EXPECT_EQ(state.materialIndex, 0);
    EXPECT_EQ(state.modElasShaft, 0.0);
    EXPECT_EQ(state.modRigidity, 0.0);
    EXPECT_EQ(state.spMassShaft, 0.0);
    EXPECT_EQ(state.standardChoosen, 7);
    EXPECT_EQ(state.updateMode, kTrue);
    EXPECT_EQ(state.shaftModel().Count(), 6) << "the next access starts from a new default shaft";
}
