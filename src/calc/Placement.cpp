// The placement checks of supports and loads.
#include "calc/Placement.h"

#include "support/Arithmetic.h"

#include <vector>

namespace zelm {

std::optional<PlacementProblem> validatePlacement(const ZELMShafts& shaft) {
    // Returns the first problem found: supports are checked before loads, each in index order.
    auto check = [&](PlacedKind item, int16_t index, int16_t section,
                     double distance) -> std::optional<PlacementProblem> {
        PlacementProblem problem;
        problem.item = item;
        problem.index = index;
        problem.section = section;
        // Checked first, so that Section1 is never read with a section number outside 1..Count.
        if (section < 1 || section > shaft.Count()) {
            problem.kind = PlacementProblem::Kind::NoSuchSection;
            return problem;
        }
        // A distance equal to the section's length is accepted. The report multiplies both values
        // by 1000, giving mm.
        if (distance > shaft.Section1(section).Length()) {
            problem.kind = PlacementProblem::Kind::BeyondSection;
            problem.distanceMm = distance * 1000.0;
            problem.sectionLengthMm = shaft.Section1(section).Length() * 1000.0;
            return problem;
        }
        return std::nullopt;
    };
    for (int16_t j = 1; j <= shaft.SupportCount(); ++j) {
        const ShaftsSupports& support = shaft.Supports(j);
        if (auto problem =
                check(PlacedKind::Support, j, support.ElementNumber(), support.SupportDistance())) {
            return problem;
        }
    }
    for (int16_t j = 1; j <= shaft.LoadCount(); ++j) {
        const ShaftsLoads& load = shaft.Loads(j);
        if (auto problem = check(PlacedKind::Load, j, load.ElementNumber(), load.loadDistance())) {
            return problem;
        }
    }
    return std::nullopt;
}

std::optional<PlacementProblem> validatePositions(const CalculationState& state, double lengthMm) {
    auto check = [&](PlacedKind item,
                     const std::vector<double>& positions) -> std::optional<PlacementProblem> {
        // The arrays are 1-based, so element 0 is skipped. Only the first problem of an array is
        // reported.
        for (std::size_t j = 1; j < positions.size(); ++j) {
            PlacementProblem problem;
            problem.item = item;
            problem.index = static_cast<int16_t>(j);
            problem.positionMm = positions[j];
            // The same margin that fromShaft allows beyond the end applies here; a negative
            // position is always refused.
            if (positions[j] < 0.0 || positions[j] > lengthMm + lengthMargin(lengthMm)) {
                problem.kind = PlacementProblem::Kind::BeyondShaft;
                return problem;
            }
            // Equal neighbouring positions pass: only a strict decrease is reported as out of
            // order.
            if (j > 1 && positions[j] < positions[j - 1]) {
                problem.kind = PlacementProblem::Kind::OutOfOrder;
                return problem;
            }
        }
        return std::nullopt;
    };
    // Supports are checked before loads, so a support problem hides any load problem.
    if (auto problem = check(PlacedKind::Support, state.supportPosition)) {
        return problem;
    }
    return check(PlacedKind::Load, state.loadPosition);
}

} // namespace zelm
