// Feature limits and the ring groove's place.
#include "model/SectionRules.h"

#include "support/MessageText.h"

#include <cmath>

namespace zelm {

namespace {

// Sections 1..upTo of type, and with side when given.
int countSections(const ZELMShafts& model, int32_t type, int16_t upTo, std::optional<int16_t> side) {
    int count = 0;
    for (int16_t i = 1; i <= upTo; ++i) {
        const ShaftsSections& s = model.Section1(i);
        if (s.SectionType() == type && (!side || s.FeatureSide() == *side)) {
            ++count;
        }
    }
    return count;
}

bool hasLimit(int32_t type) {
    return type == kRingGroove || type == kKeyway || type == kLocknutGroove;
}

const char* pluralName(int32_t type) {
    switch (type) {
    case kRingGroove:
        return "ring grooves";
    case kKeyway:
        return "keyways";
    default:
        return "locknut grooves";
    }
}

} // namespace

bool typeHasRoom(const ZELMShafts& model, int32_t type) {
    return !hasLimit(type) || countSections(model, type, model.Count(), std::nullopt) < kFeatureCapacity;
}

bool sideHasRoom(const ZELMShafts& model, int32_t type, int16_t side) {
    return !hasLimit(type) || countSections(model, type, model.Count(), side) < kFeatureCapacity;
}

std::optional<int16_t> locknutSideWithRoom(const ZELMShafts& model) {
    const int all = countSections(model, kLocknutGroove, model.Count(), std::nullopt);
    const int left = countSections(model, kLocknutGroove, model.Count(), int16_t{0});
    const int right = all - left;
    if (left >= kFeatureCapacity && right >= kFeatureCapacity) {
        return std::nullopt;
    }
    return left >= kFeatureCapacity ? kRightSide : int16_t{0};
}

std::string featureLimitBreach(const ZELMShafts& model, int16_t index) {
    const ShaftsSections& s = model.Section1(index);
    const int32_t type = s.SectionType();
    if (!hasLimit(type)) {
        return {};
    }
    const bool perSide = type == kLocknutGroove;
    const std::optional<int16_t> side = perSide ? std::optional<int16_t>(s.FeatureSide()) : std::nullopt;
    if (countSections(model, type, index, side) <= kFeatureCapacity) {
        return {};
    }
    std::string where;
    if (perSide) {
        where = s.FeatureSide() == 0 ? " at a left section end" : " at a right section end";
    }
    return "section " + std::to_string(index) + " is one more than a shaft holds: at most " +
           std::to_string(kFeatureCapacity) + " " + pluralName(type) + where;
}

std::string ringGrooveInconsistency(const ZELMShafts& model, int16_t index) {
    const ShaftsSections& s = model.Section1(index);
    if (s.SectionType() != kRingGroove) {
        return {};
    }
    const double sum = s.LengthN() + s.GrooveWidth() + s.ActiveLength();
    if (std::abs(sum - s.Length()) <= kFieldSumTolerance) {
        return {};
    }
    return "the ring groove of section " + std::to_string(index) + " is inconsistent: groove distance " +
           numberForMessage(s.LengthN()) + " m + groove width " + numberForMessage(s.GrooveWidth()) +
           " m + active length " + numberForMessage(s.ActiveLength()) + " m must equal the section length " +
           numberForMessage(s.Length()) + " m";
}

std::optional<double> ringGrooveOffset(const ShaftsSections& section) {
    if (section.FeatureSide() == 0) {
        return section.LengthN();
    }
    if (section.FeatureSide() == kRightSide) {
        return section.ActiveLength();
    }
    return std::nullopt;
}

} // namespace zelm
