// The engine pieces behind the designer window.
#include "designer/DesignerCalculation.h"

#include "designer/SketchAnnotationSource.h"
#include "support/PlainNumber.h"

namespace zelm {

// The members are built in their declared order, and view comes last, so the state, tables and
// sketch it refers to already exist when it takes them.
DesignerCalculation::DesignerCalculation(DesignerContext& designer)
    : context(designer), sketch(designer.surface.picShaft, designer.surface.pictCalRes),
      view(ResultViewContext{designer.run, state, tables, sketch, designer.surface.pictCalRes, designer.host,
                             designer.messages, designer.texts.texts, designer.locale}) {
    // Any value other than "no", an empty or unset setting included, shows the annotations, and
    // the graph's axes follow the same setting.
    annotationsShown = designer.settings.readProductSetting(kAnnotationsSetting) != "no";
    view.axesShown = annotationsShown;
}

DesignerCalculation::~DesignerCalculation() = default;

void DesignerCalculation::openMaterialDatabase() {
    database.openMaterialDatabase(context.run.standardChoosen, context.settings);
}

bool DesignerCalculation::materialDatabaseOpen() const {
    return database.isOpen();
}

void DesignerCalculation::closeMaterialDatabase() {
    database.closeMaterialDatabase();
}

MaterialValuesReader DesignerCalculation::materialDatabase() {
    // The reader captures this, so it may only be called while this object lives and its database
    // is open. It returns modulus of elasticity, modulus of rigidity and specific mass, in that
    // order.
    return [this](int16_t materialId) -> std::array<std::string, 3> {
        const MaterialValues values = database.readMaterialValues(materialId, context.locale);
        return {values.modulusOfElasticity, values.modulusOfRigidity, values.specificMass};
    };
}

MaterialDetailsReader DesignerCalculation::materialDetails() {
    return [this](int16_t materialId) -> MaterialDescription {
        const MaterialRow row = database.readMaterialRow(materialId);
        const LocalisedTexts& texts = context.texts.texts;
        const std::string separator(context.locale.decimalSeparator());
        // Each strength reads as its label, then the number with text 96 after it; when the value
        // is missing, text 170 stands in its place. Yield strength comes first, tensile strength
        // second.
        const auto strength = [&](int16_t label, const std::optional<double>& value) {
            return texts.text(label) + " " +
                   (value ? formatPlainDouble(*value, separator) + " " + texts.text(96) : texts.text(170));
        };
        return {row.designation,
                strength(171, row.yieldStrength) + ", " + strength(172, row.tensileStrength)};
    };
}

void DesignerCalculation::placeCursorOnOpening() {
    view.showResultsPageCursor();
}

void DesignerCalculation::clearShownResults() {
    context.surface.pictCalRes.Cls();
    view.txtValue.clear();
    view.txtXCoordinate.clear();
    view.plottedRange.reset();
}

void DesignerCalculation::drawSketch(double totalLengthMm, int16_t section, int16_t support, int16_t load) {
    const ZELMShafts& shaft = context.run.shaftModel();
    // Annotations are switched off first so the sketch drops them when annotationsShown is false.
    // When shown, the notches come from a default CheckSettingsRecord, not from the Checks page's
    // record.
    sketch.annotations.shown = false;
    if (annotationsShown) {
        // The notches the check evaluates with its defaults, as `check` without settings finds them.
        sketch.annotations = sketchAnnotationOptions(context.texts.texts, context.locale.decimalSeparator(),
                                                     sketchNotchMarks(shaft, CheckSettingsRecord{}));
    }
    sketch.drawShaft(context.run.shaftModel(), totalLengthMm, section, support, load);
}

} // namespace zelm
