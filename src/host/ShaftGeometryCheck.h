// Whether the shaft's geometry can be one valid solid, decided before the builder models it, and
// the numbers a failed part build reports.
#pragma once

#include "model/ShaftGeometry.h"

#include <cstdint>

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

// Refuses, with PartBuildError, a shaft that cannot be one valid solid: no section or a section
// without positive length or radii (BadSection); a feature that does not lie inside one section,
// a groove bottom not below the section's surface, a keyway shorter than wide, a cut as deep or
// as wide as the section's diameter, dimensions not positive (FeatureDoesNotFit).
void checkShaftGeometry(const ShaftGeometry& geometry);

} // namespace zelm
