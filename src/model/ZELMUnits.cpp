// Filling the units record from the host's active document.
#include "model/ZELMUnits.h"

#include "support/Arithmetic.h"

namespace zelm {

void ZELMUnits::GetActiveDocumentUOM(UnitSettingSource& host) {
    constexpr int16_t kUnit = 2;
    constexpr int16_t kPrecision = 3;
    int16_t* const members[6][2] = {
        {&lengthUnit_, &lengthPrecision_}, {&angleUnit_, &anglePrecision_},
        {&areaUnit_, &areaPrecision_},     {&volumeUnit_, &volumePrecision_},
        {&massUnit_, &massPrecision_},     {&densityUnit_, &densityPrecision_},
    };
    for (int16_t unitType = 1; unitType <= 6; ++unitType) {
        *members[unitType - 1][0] = toInt16(static_cast<long long>(host.unitSetting(unitType, kUnit)));
        *members[unitType - 1][1] = toInt16(static_cast<long long>(host.unitSetting(unitType, kPrecision)));
    }
}

} // namespace zelm
