// Whether the supports and loads of a design stand where a calculation can describe them: each on
// an existing section within its length, and along the shaft within its length, in ascending
// order. The designer window keeps them there; a design read from elsewhere is checked with these.
#pragma once

#include "calc/CalculationState.h"
#include "model/ZELMShafts.h"

#include <cstdint>
#include <optional>

namespace zelm {

enum class PlacedKind { Support, Load };

struct PlacementProblem {
    enum class Kind {
        NoSuchSection, // stands on a section the shaft does not have
        BeyondSection, // stands further into its section than the section is long
        BeyondShaft,   // its position lies before the shaft's start or after its end
        OutOfOrder,    // stands left of the item numbered before it
    };
    Kind kind = Kind::NoSuchSection;
    PlacedKind item = PlacedKind::Support;
    int16_t index = 0;            // 1-based number of the support or load
    int16_t section = 0;          // the section it names (NoSuchSection, BeyondSection)
    double distanceMm = 0.0;      // its distance into that section (BeyondSection)
    double sectionLengthMm = 0.0; // that section's length (BeyondSection)
    double positionMm = 0.0;      // its position along the shaft (BeyondShaft, OutOfOrder)
};

// The first support, then the first load, whose section does not exist or is shorter than the
// distance into it.
std::optional<PlacementProblem> validatePlacement(const ZELMShafts& shaft);

// After the positions are computed: the first support, then the first load, that lies outside
// 0..lengthMm (a summing hair beyond the end is allowed) or left of the one before it.
std::optional<PlacementProblem> validatePositions(const CalculationState& state, double lengthMm);

} // namespace zelm
