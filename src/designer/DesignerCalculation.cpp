// The engine pieces behind the designer window.
#include "designer/DesignerCalculation.h"

#include "calc/mod2SupportsCalculation.h"
#include "support/ZelmError.h"

namespace zelm {

DesignerCalculation::DesignerCalculation(DesignerContext& context)
    : context(context), sketch(context.picShaft, context.pictCalRes) {}

DesignerCalculation::~DesignerCalculation() = default;

void DesignerCalculation::openMaterialDatabase() {}
bool DesignerCalculation::materialDatabaseOpen() const {
    return true;
}
void DesignerCalculation::closeMaterialDatabase() {}
MaterialValuesReader DesignerCalculation::materialDatabase() {
    return [](int16_t) -> std::array<std::string, 3> {
        throw ZelmError(ErrorKind::Database, "the material database is not connected yet");
    };
}

void DesignerCalculation::computeSupportPositions() {
    RunState& run = context.run;
    mod2SupportsCalculation(run.shaftModel(), run.modElasShaft, run.spMassShaft, state)
        .computeSupportPositions();
}

double DesignerCalculation::supportPosition(int16_t support) const {
    return element(state.supportPosition, support);
}

double DesignerCalculation::loadPosition(int16_t load) const {
    return element(state.loadPosition, load);
}

void DesignerCalculation::clearResults() {}

void DesignerCalculation::calculateShaft() {
    zelm::calculateShaft(context.run, state);
}

void DesignerCalculation::buildResultTables() {}

double DesignerCalculation::deflectionAt(bool xyPlane, double positionMm) const {
    (void)xyPlane;
    (void)positionMm;
    throw ZelmError(ErrorKind::IndexOutOfRange, "no result tables yet");
}

void DesignerCalculation::resetResultView() {}

void DesignerCalculation::placeCursorOnOpening() {}

void DesignerCalculation::drawSketch(double totalLengthMm, int16_t section, int16_t support, int16_t load) {
    sketch.drawShaft(context.run.shaftModel(), totalLengthMm, section, support, load);
}

} // namespace zelm
