// What the designer window composes from the engine: the material database connection, the
// calculation state, the sketch, the result tables and the results page's graph and cursor.
#pragma once

#include "calc/CalculationState.h"
#include "designer/ResultView.h"
#include "designer/frmShaft.h"
#include "designer/frmShaftMaterial.h"
#include "materials/MaterialDatabase.h"
#include "results/ResultTables.h"
#include "sketch/ShaftSketch.h"

#include <cstdint>

namespace zelm {

// The setting that turns the annotation layers of the sketch and the graph off ("no").
inline constexpr const char* kAnnotationsSetting = "Designer/Annotations";
// The captions of the view options' check boxes.
inline constexpr int16_t kSketchDimensionsTextId = 278;
inline constexpr int16_t kPlanesAlikeTextId = 279;
inline constexpr int16_t kGraphAxesTextId = 280;

struct DesignerCalculation {
    explicit DesignerCalculation(DesignerContext& context);
    ~DesignerCalculation();

    // The material database of the run state's standard.
    void openMaterialDatabase();
    bool materialDatabaseOpen() const;
    void closeMaterialDatabase();
    MaterialValuesReader materialDatabase();
    // A material's designation, yield and tensile strength from the open material file.
    MaterialDetailsReader materialDetails();

    // The results page was opened: the cursor to the middle of the graph.
    void placeCursorOnOpening();
    // A calculation that could not be completed: the graph picture cleared, no readout, no range.
    void clearShownResults();

    // The sketch on the design page (and its grey copy behind the graph), with its annotation
    // layer while annotationsShown.
    void drawSketch(double totalLengthMm, int16_t section, int16_t support, int16_t load);
    // The sketch's annotation layer (and view.axesShown, the graph's): the setting
    // "Designer/Annotations" ("no" turns both off), then the user's choice.
    bool annotationsShown = true;

    DesignerContext& context;
    MaterialDatabase database;
    CalculationState state;
    ResultTables tables;
    ShaftSketch sketch;
    ResultView view;
};

} // namespace zelm
