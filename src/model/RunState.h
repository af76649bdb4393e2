// The values that the component's modules share while it is loaded: the shaft being designed,
// the material standard, update mode and the material values. One object, passed explicitly.
#pragma once

#include "model/ZELMShafts.h"
#include "support/Arithmetic.h"

#include <cstdint>
#include <memory>
#include <string>

namespace zelm {

// The material values of steel, which a shaft without a chosen material is calculated with.
inline constexpr double kDefaultModElasShaft = 210000.0; // N/mm²
inline constexpr double kDefaultModRigidity = 81000.0;   // N/mm²
inline constexpr double kDefaultSpMassShaft = 7850.0;    // kg/m³

// The material standards (1 ISO/EN, 2 ANSI/SAE/ASTM, 3 DIN, 4 JIS) and the last material entry
// of a standard's list (entry 0 holds values typed by the user).
inline constexpr int16_t kFirstStandard = 1;
inline constexpr int16_t kLastStandard = 4;
inline constexpr int16_t kLastMaterialIndex = 11;

class RunState {
public:
    // The shaft being designed; the first access while none exists creates the default shaft.
    ZELMShafts& shaftModel();
    // True when a shaft model exists (never creates one).
    bool hasShaftModel() const { return shaftModel_ != nullptr; }
    // Empties shaftModel, so that the next access starts from a new default shaft.
    void releaseShaftModel();

    // Empty text and 0 for the five material values.
    void clearMaterialValues();
    // Steel's modulus of elasticity, modulus of rigidity and specific mass; the material text
    // and index stay.
    void setDefaultMaterialValues();

    // What the designer window's Unload does to the run state: releases the shaft model and
    // clears the material values. standardChoosen and updateMode stay until the next call.
    void resetOnUnload();

    // Number of the material standard of the last StartShaft / UpdateShaft (1 to 4; not checked).
    int16_t standardChoosen = 0;
    // False (0) after StartShaft, true (-1) after UpdateShaft.
    Flag updateMode = kFalse;

    // Text of the material entry last confirmed in the material dialog; empty until then.
    std::string selectedMaterial;
    // Index 0 to 11 of that entry; 0 means values typed by the user.
    int16_t materialIndex = 0;
    // Modulus of elasticity, N/mm².
    double modElasShaft = 0.0;
    // Modulus of rigidity, N/mm².
    double modRigidity = 0.0;
    // Specific mass, kg/m³.
    double spMassShaft = 0.0;

private:
    std::unique_ptr<ZELMShafts> shaftModel_;
};

} // namespace zelm
