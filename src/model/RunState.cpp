// The run state's shaft model on first access and its reset on the designer's Unload.
#include "model/RunState.h"

namespace zelm {

ZELMShafts& RunState::shaftModel() {
    if (!shaftModel_) {
        shaftModel_ = std::make_unique<ZELMShafts>();
    }
    return *shaftModel_;
}

void RunState::releaseShaftModel() {
    shaftModel_.reset();
}

void RunState::clearMaterialValues() {
    selectedMaterial.clear();
    materialIndex = 0;
    modElasShaft = 0.0;
    modRigidity = 0.0;
    spMassShaft = 0.0;
}

void RunState::setDefaultMaterialValues() {
    modElasShaft = kDefaultModElasShaft;
    modRigidity = kDefaultModRigidity;
    spMassShaft = kDefaultSpMassShaft;
}

void RunState::resetOnUnload() {
    releaseShaftModel();
    clearMaterialValues();
}

} // namespace zelm
