// Supports and load stations both stand on a section at a distance (m) from its left end. The
// section commands and the two lists move either kind of item through these few operations.
#pragma once

#include "model/ZELMShafts.h"

#include <cstdint>

namespace zelm {

inline double placedDistance(const ShaftsSupports& support) {
    return support.SupportDistance();
}
inline double placedDistance(const ShaftsLoads& load) {
    return load.loadDistance();
}
inline void setPlacedDistance(ShaftsSupports& support, double distance) {
    support.setSupportDistance(distance);
}
inline void setPlacedDistance(ShaftsLoads& load, double distance) {
    load.setloadDistance(distance);
}

// The item moves to the left end of section.
template <class Item> void placeAtSectionStart(Item& item, int16_t section) {
    item.setElementNumber(section);
    setPlacedDistance(item, 0.0);
}

// An item beyond the right end of its own section goes back to that end; true when it moved.
template <class Item> bool keepWithinSection(const ZELMShafts& model, Item& item) {
    const double length = model.Section1(item.ElementNumber()).Length();
    if (placedDistance(item) > length) {
        setPlacedDistance(item, length);
        return true;
    }
    return false;
}

// After a section was removed from a shaft of oldCount sections: an item on the number that no
// longer exists goes to the right end of the new last section, any other is kept within its own.
template <class Item> void relocateAfterRemoval(const ZELMShafts& model, Item& item, int16_t oldCount) {
    if (item.ElementNumber() == oldCount) {
        const int16_t last = model.Count();
        item.setElementNumber(last);
        setPlacedDistance(item, model.Section1(last).Length());
    } else {
        keepWithinSection(model, item);
    }
}

} // namespace zelm
