// One support (bearing) of the shaft: where it stands, whether it takes the axial force, and the
// reactions (N) and slopes (rad) that the calculation writes into it.
#pragma once

#include "support/Arithmetic.h"

#include <cstdint>

namespace zelm {

class ShaftsSupports {
public:
    // 1-based index of the section the support stands on.
    int16_t ElementNumber() const { return elementNumber_; }
    void setElementNumber(int16_t value) { elementNumber_ = value; }

    // Distance in metres from the left end of that section; a negative value is refused.
    double SupportDistance() const { return supportDistance_; }
    void setSupportDistance(double value) {
        if (value >= 0.0) {
            supportDistance_ = value;
        }
    }

    // -1: this support takes the axial force; 0: it does not.
    Flag AxiallyRigid() const { return axiallyRigid_; }
    void setAxiallyRigid(Flag value) { axiallyRigid_ = value; }

    double Reaction_XYPlane() const { return reactionXY_; }
    void setReaction_XYPlane(double value) { reactionXY_ = value; }
    double Reaction_XZPlane() const { return reactionXZ_; }
    void setReaction_XZPlane(double value) { reactionXZ_ = value; }
    double Rotation_XYPlane() const { return rotationXY_; }
    void setRotation_XYPlane(double value) { rotationXY_ = value; }
    double Rotation_XZPlane() const { return rotationXZ_; }
    void setRotation_XZPlane(double value) { rotationXZ_ = value; }

    friend bool operator==(const ShaftsSupports&, const ShaftsSupports&) = default;

private:
    int16_t elementNumber_ = 0;
    double supportDistance_ = 0.0;
    Flag axiallyRigid_ = kFalse;
    double reactionXY_ = 0.0;
    double reactionXZ_ = 0.0;
    double rotationXY_ = 0.0;
    double rotationXZ_ = 0.0;
};

} // namespace zelm
