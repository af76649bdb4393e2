// Shafts for the calculation and result tests, described in millimetres.
#pragma once

#include "model/ZELMShafts.h"
#include "support/Arithmetic.h"

#include <cstdint>
#include <vector>

namespace zelm::testing {

struct SectionData {
    double lengthMm;
    double diameterMm;
    int32_t type = kSimpleShaft;
    double secondDiameterMm = 0.0; // cones only
};

struct SupportData {
    int16_t section;
    double distanceMm;
    bool rigid = false;
};

struct LoadData {
    int16_t section;
    double distanceMm;
    double forceXY = 0.0;
    double forceXZ = 0.0;
    double momentXY = 0.0; // N*m
    double momentXZ = 0.0; // N*m
    double axialForce = 0.0;
    double torque = 0.0; // N*m
};

// Replaces the shaft's sections, supports and loads (slots beyond the counts become empty
// records).
inline void buildShaft(ZELMShafts& shaft, const std::vector<SectionData>& sections,
                       const std::vector<SupportData>& supports, const std::vector<LoadData>& loads) {
    for (int16_t i = 1; i <= ZELMShafts::kSectionCapacity; ++i) {
        shaft.Section1(i) = ShaftsSections{};
    }
    for (int16_t i = 1; i <= ZELMShafts::kSupportCapacity; ++i) {
        shaft.Supports(i) = ShaftsSupports{};
    }
    for (int16_t i = 1; i <= ZELMShafts::kLoadCapacity; ++i) {
        shaft.Loads(i) = ShaftsLoads{};
    }
    shaft.setCount(static_cast<int16_t>(sections.size()));
    shaft.setSupportCount(static_cast<int16_t>(supports.size()));
    shaft.setLoadCount(static_cast<int16_t>(loads.size()));
    for (std::size_t i = 0; i < sections.size(); ++i) {
        ShaftsSections& s = shaft.Section1(static_cast<int16_t>(i + 1));
        s.setSectionType(sections[i].type);
        s.setLength(sections[i].lengthMm / 1000.0);
        s.setDiameter(sections[i].diameterMm / 1000.0);
        s.setSecondConeDiameter(sections[i].secondDiameterMm / 1000.0);
    }
    for (std::size_t i = 0; i < supports.size(); ++i) {
        ShaftsSupports& s = shaft.Supports(static_cast<int16_t>(i + 1));
        s.setElementNumber(supports[i].section);
        s.setSupportDistance(supports[i].distanceMm / 1000.0);
        s.setAxiallyRigid(supports[i].rigid ? kTrue : kFalse);
    }
    for (std::size_t i = 0; i < loads.size(); ++i) {
        ShaftsLoads& l = shaft.Loads(static_cast<int16_t>(i + 1));
        l.setElementNumber(loads[i].section);
        l.setloadDistance(loads[i].distanceMm / 1000.0);
        l.setRadialForce_XYPlane(loads[i].forceXY);
        l.setRadialForce_XZPlane(loads[i].forceXZ);
        l.setBendingMoment_XYPlane(loads[i].momentXY);
        l.setBendingMoment_XZPlane(loads[i].momentXZ);
        l.setAxialForce(loads[i].axialForce);
        l.setTorque(loads[i].torque);
    }
}

// Second moment of area (mm^4) of a round section of diameter d (mm), with the product's pi.
inline double roundInertia(double d) {
    return kPi * d * d * d * d / 64.0;
}

// Weight per millimetre (N/mm) of a round steel section of diameter d (mm).
inline double steelWeightPerMm(double d) {
    return 7850.0 * (kPi * d * d / 4.0) * 9.81e-9;
}

} // namespace zelm::testing
