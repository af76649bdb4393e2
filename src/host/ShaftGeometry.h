// The shaft as the part builder makes it: sections and features with their dimensions in
// millimetres, the x axis along the shaft from x = 0, keyways and locknut slots on the +y side.
// Whether every feature fits its section is decided here, so that the builder only models.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zelm {

// The numbers a failed part build reports (PartBuildError::number).
namespace PartFailure {
inline constexpr int16_t Template = 1;          // the template cannot be read or is malformed
inline constexpr int16_t UnknownVariable = 2;   // a listed variable the template does not declare
inline constexpr int16_t UnknownFeature = 3;    // a listed feature the template does not declare
inline constexpr int16_t BadSection = 4;        // no section, or a section dimension not positive
inline constexpr int16_t FeatureDoesNotFit = 5; // a cut outside its section or deeper than it
inline constexpr int16_t InvalidSolid = 6;      // the shape checker refused the solid, or it fell apart
inline constexpr int16_t NoDocument = 7;        // no part document to build into
inline constexpr int16_t Modelling = 8;         // the modelling kernel failed
inline constexpr int16_t TooManyFeatures = 9;   // more features or variables than the lists hold
inline constexpr int16_t Host = 10;             // the host refused a step of the build
} // namespace PartFailure

// Two positions or radii closer than this (mm) are the same point: sums of millimetre values
// differ in their last bits. An absolute figure, so that a long shaft keeps its small features.
inline constexpr double kGeometryTolerance = 1e-6;

struct SectionGeometry {
    std::string name;
    double start = 0.0;
    double length = 0.0;
    double startRadius = 0.0; // at the left end
    double endRadius = 0.0;   // at the right end; equal to startRadius for a cylinder
    double end() const { return start + length; }
    friend bool operator==(const SectionGeometry&, const SectionGeometry&) = default;
};

// Everything outside bottomRadius between position and position + width is cut away.
struct RingGrooveGeometry {
    std::string name;
    double position = 0.0; // left edge
    double width = 0.0;
    double bottomRadius = 0.0;
    double radius = 0.0; // the section's radius
    friend bool operator==(const RingGrooveGeometry&, const RingGrooveGeometry&) = default;
};

// A closed slot with round ends, seen from +y a stadium from position to position + length.
struct KeywayGeometry {
    std::string name;
    double position = 0.0; // left edge
    double length = 0.0;
    double width = 0.0;
    double depth = 0.0;  // below the surface at radius: the bottom lies at y = radius - depth
    double radius = 0.0; // the section's radius
    double bottom() const { return radius - depth; }
    friend bool operator==(const KeywayGeometry&, const KeywayGeometry&) = default;
};

// A lock washer's tab slot, open at the section end `end` and running length into the section;
// its bottom rises to the surface on an arc of runoutRadius at the closed end.
struct LocknutGrooveGeometry {
    std::string name;
    bool atRightEnd = false; // true: open at the section's right end, running towards -x
    double end = 0.0;        // x of the section end where the slot opens
    double length = 0.0;     // along the surface, from the end to where the slot meets it
    double width = 0.0;
    double depth = 0.0;
    double runoutRadius = 0.0;
    double radius = 0.0; // the section's radius
    double bottom() const { return radius - depth; }
    // Length along x of the run-out arc (and wall) at the closed end.
    double runoutLength() const;
    // x of the slot's closed end at the surface, and the slot's x range.
    double closedEnd() const { return atRightEnd ? end - length : end + length; }
    friend bool operator==(const LocknutGrooveGeometry&, const LocknutGrooveGeometry&) = default;
};

struct ShaftGeometry {
    std::vector<SectionGeometry> sections;
    std::vector<RingGrooveGeometry> ringGrooves;
    std::vector<KeywayGeometry> keyways;
    std::vector<LocknutGrooveGeometry> locknutGrooves;

    double totalLength() const { return sections.empty() ? 0.0 : sections.back().end(); }
    double largestRadius() const;
    std::size_t featureCount() const {
        return sections.size() + ringGrooves.size() + keyways.size() + locknutGrooves.size();
    }
    friend bool operator==(const ShaftGeometry&, const ShaftGeometry&) = default;
};

// Refuses, with PartBuildError, a shaft that cannot be one valid solid: no section or a section
// without positive length or radii (BadSection); a feature that does not lie inside one section,
// a groove bottom not below the section's surface, a keyway shorter than wide, a cut as deep or
// as wide as the section's diameter, dimensions not positive (FeatureDoesNotFit).
void checkShaftGeometry(const ShaftGeometry& geometry);

} // namespace zelm
