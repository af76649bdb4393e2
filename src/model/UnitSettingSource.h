// What the units record asks of the CAD host: the active document's unit code (setting 2) or
// precision (setting 3) for one quantity. The host adapter implements it.
#pragma once

#include <cstdint>

namespace zelm {

class UnitSettingSource {
public:
    virtual ~UnitSettingSource() = default;
    // unitType: 1 length, 2 angle, 3 area, 4 volume, 5 mass, 6 density, 26 force, 27 stress.
    // Throws ZelmError when there is no host or no active document.
    virtual int32_t unitSetting(int16_t unitType, int16_t setting) = 0;
};

} // namespace zelm
