// The rules every section of a design follows, whoever changes or reads it: how many sections of
// each feature type one shaft holds, and where a ring groove lies. The designer's editing, the
// strict reading of design files and the part all ask here.
#pragma once

#include "model/ZELMShafts.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zelm {

// One shaft holds at most four ring grooves, four keyways, and four locknut grooves at a left
// section end and four at a right one. Simple shafts and cones are held only by the section
// capacity (ZELMShafts::kSectionCapacity).
inline constexpr int16_t kFeatureCapacity = 4;

// The feature side of a locknut groove at a section's right end (0: at its left end).
inline constexpr int16_t kRightSide = -1;

// Whether another section of type fits under its type's limit, counting every section of the
// shaft (the one being changed included). Always true for a simple shaft or a cone.
bool typeHasRoom(const ZELMShafts& model, int32_t type);
// The same for sections of type whose FeatureSide is side.
bool sideHasRoom(const ZELMShafts& model, int32_t type, int16_t side);
// The side a new locknut groove goes to: 0 (left) while the left end has room, else -1 (right);
// none when both are full. A groove whose side is not 0 counts as a right one.
std::optional<int16_t> locknutSideWithRoom(const ZELMShafts& model);

// Why section index (1-based) is one feature too many: it is the fifth ring groove or keyway, or
// the fifth locknut groove on its side, counting the sections up to it. Empty when it is within
// the limits (or its type has none).
std::string featureLimitBreach(const ZELMShafts& model, int16_t index);

// A ring groove's fields: LengthN is its distance from the end given by FeatureSide, and
// ActiveLength the rest of the section beyond it, so LengthN + GrooveWidth + ActiveLength is the
// section's length. Sums of metre values may differ from it in the last bits; this much more is
// an inconsistent design.
inline constexpr double kFieldSumTolerance = 1e-9; // m

// Why the ring groove of section index is inconsistent, naming its fields; empty when it is
// consistent (or the section is no ring groove).
std::string ringGrooveInconsistency(const ZELMShafts& model, int16_t index);

// The distance (m) of a ring groove's left edge from its section's left end: LengthN when the
// groove is measured from the left end, ActiveLength (the length left of it) when measured from
// the right end; empty for any other side.
std::optional<double> ringGrooveOffset(const ShaftsSections& section);

} // namespace zelm
