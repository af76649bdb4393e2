// The shaft's geometry in millimetres from the model.
#include "model/ShaftGeometry.h"

#include "model/SectionRules.h"
#include "model/ShaftLayout.h"
#include "support/Arithmetic.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace zelm {

namespace {

// A template name: a prefix and a number, e.g. "rw_2".
std::string numbered(const char* prefix, int number) {
    return prefix + std::to_string(number);
}

} // namespace

double LocknutGrooveGeometry::runoutLength() const {
    if (runoutRadius >= depth) {
        const double rise = runoutRadius - depth;
        return std::sqrt(runoutRadius * runoutRadius - rise * rise);
    }
    return runoutRadius;
}

double ShaftGeometry::largestRadius() const {
    double largest = 0.0;
    for (const SectionGeometry& section : sections) {
        largest = std::max({largest, section.startRadius, section.endRadius});
    }
    return largest;
}

SectionGeometry sectionGeometry(const ZELMShafts& model, const ShaftLayout& layout, int16_t i) {
    const ShaftsSections& s = model.Section1(i);
    const double radius = toMillimetres(s.Diameter()) / 2.0;
    const double endRadius = s.SectionType() == kCone ? toMillimetres(s.SecondConeDiameter()) / 2.0 : radius;
    return {numbered("base_", i), layout.sectionStart(i), toMillimetres(s.Length()), radius, endRadius};
}

PartDesign partDesign(const ZELMShafts& model) {
    PartDesign design;
    ShaftGeometry& geometry = design.geometry;
    const ShaftLayout layout(model);
    const int16_t n = std::max<int16_t>(model.Count(), 0);
    std::vector<LocknutGrooveGeometry> rightEnds;
    std::vector<std::size_t> sectionsWithRightEnds; // entries of additions
    design.additions.resize(static_cast<std::size_t>(n));

    for (int16_t i = 1; i <= n; ++i) {
        geometry.sections.push_back(sectionGeometry(model, layout, i));
    }
    for (int16_t i = 1; i <= n; ++i) {
        const ShaftsSections& s = model.Section1(i);
        const SectionGeometry& section = geometry.sections[static_cast<std::size_t>(i - 1)];
        ListedAddition& addition = design.additions[static_cast<std::size_t>(i - 1)];
        const int16_t side = s.FeatureSide();
        switch (s.SectionType()) {
        case kRingGroove: {
            const std::optional<double> offset = ringGrooveOffset(s);
            const double position = offset ? section.start + toMillimetres(*offset) : 0.0;
            const int number = static_cast<int>(geometry.ringGrooves.size()) + 1;
            addition = {SectionAddition::RingGroove, geometry.ringGrooves.size(), number};
            geometry.ringGrooves.push_back({numbered("rw_", number), position, toMillimetres(s.GrooveWidth()),
                                            toMillimetres(s.GrooveDiameter()) / 2.0, section.startRadius});
            break;
        }
        case kKeyway: {
            double position = 0.0;
            if (side == -1) {
                position = layout.sectionEnd(i) - toMillimetres(s.DistanceFromEdge()) -
                           toMillimetres(s.KeywayLength());
            } else if (side == 0) {
                position = section.start + toMillimetres(s.DistanceFromEdge());
            }
            const int number = static_cast<int>(geometry.keyways.size()) + 1;
            addition = {SectionAddition::Keyway, geometry.keyways.size(), number};
            geometry.keyways.push_back({numbered("kw_", number), position, toMillimetres(s.KeywayLength()),
                                        toMillimetres(s.KeywayWidth()), toMillimetres(s.KeywayDepth()),
                                        section.startRadius});
            break;
        }
        case kLocknutGroove: {
            if (side != 0 && side != -1) {
                break;
            }
            const bool right = side == -1;
            std::vector<LocknutGrooveGeometry>& grooves = right ? rightEnds : geometry.locknutGrooves;
            const int number = static_cast<int>(grooves.size()) + 1;
            addition = {SectionAddition::LocknutGroove, grooves.size(), number};
            if (right) {
                sectionsWithRightEnds.push_back(static_cast<std::size_t>(i - 1));
            }
            grooves.push_back({numbered(right ? "lockwayr_" : "lockway_", number), right,
                               right ? layout.sectionEnd(i) : section.start,
                               toMillimetres(s.ActiveGrooveLength()), toMillimetres(s.GrooveWidth()),
                               toMillimetres(s.GrooveDepth()), toMillimetres(s.Radius()),
                               section.startRadius});
            break;
        }
        case kCone:
            addition = {SectionAddition::ConeEnd, static_cast<std::size_t>(i - 1), i};
            break;
        default:
            break;
        }
    }
    // The grooves at a right end follow those at a left end.
    for (const std::size_t entry : sectionsWithRightEnds) {
        design.additions[entry].index += geometry.locknutGrooves.size();
    }
    geometry.locknutGrooves.insert(geometry.locknutGrooves.end(), rightEnds.begin(), rightEnds.end());
    return design;
}

} // namespace zelm
