// One load station of the shaft: where it stands and what it carries. Forces in N, the bending
// moments and the torque in N·m; the rotation and deflection fields are cleared before every
// calculation and otherwise unused.
#pragma once

#include <cstdint>

namespace zelm {

class ShaftsLoads {
public:
    // 1-based index of the section the load stands on.
    int16_t ElementNumber() const { return elementNumber_; }
    void setElementNumber(int16_t value) { elementNumber_ = value; }

    // Distance in metres from the left end of that section; a negative value is refused.
    double loadDistance() const { return loadDistance_; }
    void setloadDistance(double value) {
        if (value >= 0.0) {
            loadDistance_ = value;
        }
    }
    // Same as setloadDistance, for callers that capitalise setter names.
    void setLoadDistance(double value) { setloadDistance(value); }

    double RadialForce_XYPlane() const { return radialForceXY_; }
    void setRadialForce_XYPlane(double value) { radialForceXY_ = value; }
    double RadialForce_XZPlane() const { return radialForceXZ_; }
    void setRadialForce_XZPlane(double value) { radialForceXZ_ = value; }
    double BendingMoment_XYPlane() const { return bendingMomentXY_; }
    void setBendingMoment_XYPlane(double value) { bendingMomentXY_ = value; }
    double BendingMoment_XZPlane() const { return bendingMomentXZ_; }
    void setBendingMoment_XZPlane(double value) { bendingMomentXZ_ = value; }
    double AxialForce() const { return axialForce_; }
    void setAxialForce(double value) { axialForce_ = value; }
    double Torque() const { return torque_; }
    void setTorque(double value) { torque_ = value; }

    double Rotation_XYPlane() const { return rotationXY_; }
    void setRotation_XYPlane(double value) { rotationXY_ = value; }
    double Rotation_XZPlane() const { return rotationXZ_; }
    void setRotation_XZPlane(double value) { rotationXZ_ = value; }
    double Deflection_XYPlane() const { return deflectionXY_; }
    void setDeflection_XYPlane(double value) { deflectionXY_ = value; }
    double Deflection_XZPlane() const { return deflectionXZ_; }
    void setDeflection_XZPlane(double value) { deflectionXZ_ = value; }

    friend bool operator==(const ShaftsLoads&, const ShaftsLoads&) = default;

private:
    int16_t elementNumber_ = 0;
    double loadDistance_ = 0.0;
    double radialForceXY_ = 0.0;
    double radialForceXZ_ = 0.0;
    double bendingMomentXY_ = 0.0;
    double bendingMomentXZ_ = 0.0;
    double axialForce_ = 0.0;
    double torque_ = 0.0;
    double rotationXY_ = 0.0;
    double rotationXZ_ = 0.0;
    double deflectionXY_ = 0.0;
    double deflectionXZ_ = 0.0;
};

} // namespace zelm
