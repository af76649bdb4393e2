// The shaft as typed geometry: sections and features with their dimensions in millimetres, the x
// axis along the shaft from x = 0, keyways and locknut slots on the +y side. Made from the model
// by partDesign; the part is built from it, and every layer that needs a section's radii or a
// feature's place reads them here.
#pragma once

#include "model/ShaftLayout.h"
#include "model/ZELMShafts.h"

#include <cstddef>
#include <string>
#include <vector>

namespace zelm {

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

// What a section of the design adds to the part after the base entries of every section.
enum class SectionAddition { None, ConeEnd, RingGroove, Keyway, LocknutGroove };

struct ListedAddition {
    SectionAddition kind = SectionAddition::None;
    // The feature's entry in the geometry's list of its kind (ConeEnd: the section's entry).
    std::size_t index = 0;
    // The template's number of the feature ("rw_<number>"; ConeEnd: the section's number).
    int number = 0;
};

// A design as its part is built: the shaft's geometry in millimetres, every position taken from
// ShaftLayout and every feature named as the template names it, and for each section (in order)
// what it adds to the part, which lists a design's features in section order.
struct PartDesign {
    ShaftGeometry geometry;
    std::vector<ListedAddition> additions; // one per section
};

// Section i (1-based) of model: its start (from layout, made from model), length and radii, a
// cone's second diameter at its right end. Reading a section beyond the model's capacity throws
// ZelmError(ErrorKind::IndexOutOfRange).
SectionGeometry sectionGeometry(const ZELMShafts& model, const ShaftLayout& layout, int16_t i);

// The diameter (mm) the calculation gives a section: the mean of its two end diameters, for a
// cylinder its diameter.
inline double effectiveDiameter(const SectionGeometry& section) {
    return section.startRadius + section.endRadius;
}

// The geometry of model: per section its start, length and radii (a cone's second diameter at
// its right end); a ring groove, keyway or locknut groove for each section of that type, placed
// from the side the section's feature is measured from (a ring groove or keyway of any other side
// stands at x = 0, a locknut groove of any other side is left out). The template's order of each
// kind: ring grooves, keyways, then the locknut grooves at a left end before those at a right
// end, each by its number. Values are not checked here (see checkShaftGeometry in host);
// reading a section beyond the model's capacity throws ZelmError(ErrorKind::IndexOutOfRange).
PartDesign partDesign(const ZELMShafts& model);

} // namespace zelm
