// One section of the stepped shaft: its type, outer dimensions and the dimensions of its feature.
// Every length is in metres. A dimension setter keeps the old value when given 0 or less.
#pragma once

#include <cstdint>

namespace zelm {

// Section types as stored in SectionType.
inline constexpr int32_t kSimpleShaft = 0;
inline constexpr int32_t kRingGroove = 1;
inline constexpr int32_t kKeyway = 2;
inline constexpr int32_t kLocknutGroove = 3;
inline constexpr int32_t kCone = 4;

class ShaftsSections {
public:
    // 0 Simple Shaft, 1 Ring Groove, 2 Keyway, 3 Locknut Groove, 4 Cone; any value is taken.
    int32_t SectionType() const { return sectionType_; }
    void setSectionType(int32_t value) { sectionType_ = value; }

    // Outer diameter; for a cone the diameter at one end.
    double Diameter() const { return diameter_; }
    void setDiameter(double value) { setDimension(diameter_, value); }
    double Length() const { return length_; }
    void setLength(double value) { setDimension(length_, value); }

    // Ring groove: distance of the groove from the section end given by FeatureSide.
    double LengthN() const { return lengthN_; }
    void setLengthN(double value) { setDimension(lengthN_, value); }
    // Ring groove and locknut groove.
    double GrooveWidth() const { return grooveWidth_; }
    void setGrooveWidth(double value) { setDimension(grooveWidth_, value); }
    // Ring groove: diameter at the bottom of the groove.
    double GrooveDiameter() const { return grooveDiameter_; }
    void setGrooveDiameter(double value) { setDimension(grooveDiameter_, value); }
    // Ring groove: Length - (LengthN + GrooveWidth); locknut groove: Length - ActiveGrooveLength.
    double ActiveLength() const { return activeLength_; }
    void setActiveLength(double value) { setDimension(activeLength_, value); }

    double KeywayWidth() const { return keywayWidth_; }
    void setKeywayWidth(double value) { setDimension(keywayWidth_, value); }
    double KeywayDepth() const { return keywayDepth_; }
    void setKeywayDepth(double value) { setDimension(keywayDepth_, value); }
    double KeywayLength() const { return keywayLength_; }
    void setKeywayLength(double value) { setDimension(keywayLength_, value); }
    // Keyway: distance from the section end given by FeatureSide.
    double DistanceFromEdge() const { return distanceFromEdge_; }
    void setDistanceFromEdge(double value) { setDimension(distanceFromEdge_, value); }

    // Locknut groove.
    double GrooveDepth() const { return grooveDepth_; }
    void setGrooveDepth(double value) { setDimension(grooveDepth_, value); }
    double ActiveGrooveLength() const { return activeGrooveLength_; }
    void setActiveGrooveLength(double value) { setDimension(activeGrooveLength_, value); }
    double Radius() const { return radius_; }
    void setRadius(double value) { setDimension(radius_, value); }
    double ThreadLength() const { return threadLength_; }
    void setThreadLength(double value) { setDimension(threadLength_, value); }

    // Cone: diameter at the other end.
    double SecondConeDiameter() const { return secondConeDiameter_; }
    void setSecondConeDiameter(double value) { setDimension(secondConeDiameter_, value); }

    // 0: the feature is measured from the section's left end; -1: from its right end. Any value
    // is taken.
    int16_t FeatureSide() const { return featureSide_; }
    void setFeatureSide(int16_t value) { featureSide_ = value; }

    friend bool operator==(const ShaftsSections&, const ShaftsSections&) = default;

private:
    // A dimension must be greater than 0; anything else (NaN included) leaves the field alone.
    static void setDimension(double& field, double value) {
        if (value > 0.0) {
            field = value;
        }
    }

    int32_t sectionType_ = 0;
    double diameter_ = 0.0;
    double length_ = 0.0;
    double lengthN_ = 0.0;
    double grooveWidth_ = 0.0;
    double grooveDiameter_ = 0.0;
    double activeLength_ = 0.0;
    double keywayWidth_ = 0.0;
    double keywayDepth_ = 0.0;
    double keywayLength_ = 0.0;
    double distanceFromEdge_ = 0.0;
    double grooveDepth_ = 0.0;
    double activeGrooveLength_ = 0.0;
    double radius_ = 0.0;
    double threadLength_ = 0.0;
    double secondConeDiameter_ = 0.0;
    int16_t featureSide_ = 0;
};

} // namespace zelm
