// How the host's active document shows six kinds of quantity: the unit code and the number of
// decimals of each. The model keeps SI values; these only steer the host's own formatting.
#pragma once

#include "model/UnitSettingSource.h"

#include <cstdint>

namespace zelm {

class ZELMUnits {
public:
    // A record with every member 0; GetActiveDocumentUOM fills it.
    ZELMUnits() = default;

    // Reads the twelve members from the host in this order: for unit types 1 to 6, the unit
    // (setting 2) then the precision (setting 3). An answer beyond 16 bits is an Overflow error;
    // any error reaches the caller, and the members read before it keep their new values.
    void GetActiveDocumentUOM(UnitSettingSource& host);

    int16_t LengthUnit() const { return lengthUnit_; }
    void setLengthUnit(int16_t value) { lengthUnit_ = value; }
    int16_t LengthPrecision() const { return lengthPrecision_; }
    void setLengthPrecision(int16_t value) { lengthPrecision_ = value; }
    int16_t AngleUnit() const { return angleUnit_; }
    void setAngleUnit(int16_t value) { angleUnit_ = value; }
    int16_t AnglePrecision() const { return anglePrecision_; }
    void setAnglePrecision(int16_t value) { anglePrecision_ = value; }
    int16_t AreaUnit() const { return areaUnit_; }
    void setAreaUnit(int16_t value) { areaUnit_ = value; }
    int16_t AreaPrecision() const { return areaPrecision_; }
    void setAreaPrecision(int16_t value) { areaPrecision_ = value; }
    int16_t VolumeUnit() const { return volumeUnit_; }
    void setVolumeUnit(int16_t value) { volumeUnit_ = value; }
    int16_t VolumePrecision() const { return volumePrecision_; }
    void setVolumePrecision(int16_t value) { volumePrecision_ = value; }
    int16_t MassUnit() const { return massUnit_; }
    void setMassUnit(int16_t value) { massUnit_ = value; }
    int16_t MassPrecision() const { return massPrecision_; }
    void setMassPrecision(int16_t value) { massPrecision_ = value; }
    int16_t DensityUnit() const { return densityUnit_; }
    void setDensityUnit(int16_t value) { densityUnit_ = value; }
    int16_t DensityPrecision() const { return densityPrecision_; }
    void setDensityPrecision(int16_t value) { densityPrecision_ = value; }

    friend bool operator==(const ZELMUnits&, const ZELMUnits&) = default;

private:
    int16_t lengthUnit_ = 0;
    int16_t lengthPrecision_ = 0;
    int16_t angleUnit_ = 0;
    int16_t anglePrecision_ = 0;
    int16_t areaUnit_ = 0;
    int16_t areaPrecision_ = 0;
    int16_t volumeUnit_ = 0;
    int16_t volumePrecision_ = 0;
    int16_t massUnit_ = 0;
    int16_t massPrecision_ = 0;
    int16_t densityUnit_ = 0;
    int16_t densityPrecision_ = 0;
};

} // namespace zelm
