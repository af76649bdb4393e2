// The fit rules of the shaft's features.
#include "host/ShaftGeometryCheck.h"

#include "host/PartBuilder.h"

#include <algorithm>
#include <cmath>

namespace zelm {

namespace {

[[noreturn]] void doesNotFit(const std::string& feature, const std::string& why) {
    throw PartBuildError(PartFailure::FeatureDoesNotFit, "feature " + feature + ": " + why);
}

bool positive(double value) {
    return std::isfinite(value) && value > 0.0;
}

// The section holding [from, to], or nullptr.
const SectionGeometry* sectionHolding(const ShaftGeometry& geometry, double from, double to) {
    for (const SectionGeometry& section : geometry.sections) {
        if (from >= section.start - kGeometryTolerance && to <= section.end() + kGeometryTolerance) {
            return &section;
        }
    }
    return nullptr;
}

const SectionGeometry& inOneSection(const ShaftGeometry& geometry, const std::string& feature, double from,
                                    double to) {
    const SectionGeometry* section = sectionHolding(geometry, from, to);
    if (section == nullptr) {
        doesNotFit(feature, "it does not lie inside one section (x from " + std::to_string(from) + " to " +
                                std::to_string(to) + " mm)");
    }
    return *section;
}

void requirePositive(const std::string& feature, const char* dimension, double value) {
    if (!positive(value)) {
        doesNotFit(feature, std::string(dimension) + " must be greater than 0");
    }
}

void requireBelowDiameter(const std::string& feature, const char* dimension, double value, double radius) {
    if (!(value < 2.0 * radius)) {
        doesNotFit(feature, std::string(dimension) + " must be less than the diameter " +
                                std::to_string(2.0 * radius) + " mm");
    }
}

} // namespace

void checkShaftGeometry(const ShaftGeometry& geometry) {
    if (geometry.sections.empty()) {
        throw PartBuildError(PartFailure::BadSection, "the part has no section");
    }
    for (const SectionGeometry& section : geometry.sections) {
        if (!positive(section.length) || !positive(section.startRadius) || !positive(section.endRadius)) {
            throw PartBuildError(PartFailure::BadSection,
                                 "section " + section.name + ": length and radii must be greater than 0");
        }
    }
    for (const RingGrooveGeometry& groove : geometry.ringGrooves) {
        requirePositive(groove.name, "the width", groove.width);
        requirePositive(groove.name, "the bottom radius", groove.bottomRadius);
        const SectionGeometry& section =
            inOneSection(geometry, groove.name, groove.position, groove.position + groove.width);
        if (!(groove.bottomRadius < std::min(section.startRadius, section.endRadius))) {
            doesNotFit(groove.name, "its bottom radius is not below the surface of section " + section.name);
        }
    }
    for (size_t i = 0; i < geometry.ringGrooves.size(); ++i) {
        for (size_t j = i + 1; j < geometry.ringGrooves.size(); ++j) {
            const RingGrooveGeometry& a = geometry.ringGrooves[i];
            const RingGrooveGeometry& b = geometry.ringGrooves[j];
            if (a.position < b.position + b.width && b.position < a.position + a.width) {
                doesNotFit(b.name, "it overlaps " + a.name);
            }
        }
    }
    for (const KeywayGeometry& keyway : geometry.keyways) {
        requirePositive(keyway.name, "the width", keyway.width);
        requirePositive(keyway.name, "the depth", keyway.depth);
        requirePositive(keyway.name, "the surface radius", keyway.radius);
        if (!(keyway.length >= keyway.width)) {
            doesNotFit(keyway.name, "a keyway with round ends must be at least as long as it is wide");
        }
        inOneSection(geometry, keyway.name, keyway.position, keyway.position + keyway.length);
        requireBelowDiameter(keyway.name, "the depth", keyway.depth, keyway.radius);
        requireBelowDiameter(keyway.name, "the width", keyway.width, keyway.radius);
    }
    for (const LocknutGrooveGeometry& groove : geometry.locknutGrooves) {
        requirePositive(groove.name, "the length", groove.length);
        requirePositive(groove.name, "the width", groove.width);
        requirePositive(groove.name, "the depth", groove.depth);
        requirePositive(groove.name, "the run-out radius", groove.runoutRadius);
        requirePositive(groove.name, "the surface radius", groove.radius);
        const double from = std::min(groove.end, groove.closedEnd());
        const double to = std::max(groove.end, groove.closedEnd());
        const SectionGeometry& section = inOneSection(geometry, groove.name, from, to);
        const double sectionEnd = groove.atRightEnd ? section.end() : section.start;
        if (std::abs(sectionEnd - groove.end) > kGeometryTolerance) {
            doesNotFit(groove.name, "it does not open at an end of section " + section.name);
        }
        if (groove.runoutLength() > groove.length + kGeometryTolerance) {
            doesNotFit(groove.name, "it is shorter than the run-out of its bottom");
        }
        requireBelowDiameter(groove.name, "the depth", groove.depth, groove.radius);
        requireBelowDiameter(groove.name, "the width", groove.width, groove.radius);
    }
}

} // namespace zelm
