// The window's actions on its pictures beyond the mouse on the graph: the typed cursor position,
// a click on the sketch, and the annotation layers and the planes' common scale.
#include "designer/DesignerCalculation.h"
#include "designer/frmShaft.h"
#include "sketch/ShaftSketch.h"
#include "support/Guarded.h"

#include <cmath>

namespace zelm {

// Does nothing while no graph kind is chosen (graphKind 0). The typed text is read as metres and
// compared with the shaft's length in millimetres.
void frmShaft::typeCursorPosition(const std::string& typed) {
    ResultView& view = calculation_->view;
    if (view.graphKind == 0) {
        return;
    }
    const double length = totalShaftLength();
    const std::optional<double> metres = readLength(typed);
    // The tests are negated so that a reading that is not a number is refused too. On a 250 mm
    // shaft, "0.3" (300 mm) fails the upper test, and the refusal text gets the typed text for %1
    // and 0.25 m for %2.
    if (!metres || !(*metres >= 0) || !(*metres * 1000.0 <= length)) {
        statusText = text(kCursorPositionRefusedTextId);
        for (const auto& [mark, value] :
             {std::pair{"%1", typed}, std::pair{"%2", lengthText(length / 1000.0)}}) {
            if (const auto at = statusText.find(mark); at != std::string::npos) {
                // Replaces exactly the two characters of the mark, and only its first occurrence.
                statusText.replace(at, 2, value);
            }
        }
        return;
    }
    statusText.clear();
    // placeCursor works in millimetres, so the typed metres are scaled by 1000 before it clamps
    // and rounds them.
    view.placeCursor(*metres * 1000.0);
}

void frmShaft::picShaft_MouseDown(double X) {
    // Clicks count only while the design parameter picture is shown and the section box can be
    // changed.
    if (!picDesignParameterVisible || !cboSection.enabled) {
        return;
    }
    skipped([&] {
        const int16_t section =
            calculation_->sketch.sectionAt(context_.run.shaftModel(), totalShaftLength(), X);
        // A position outside every section (a number below 1) or on the section already shown
        // changes nothing; list entries count from 0 and sections from 1.
        if (section >= 1 && section != shownSection()) {
            selectSectionEntry(static_cast<int16_t>(section - 1));
        }
    });
}

void frmShaft::showSketchDimensions(bool shown) {
    // A redraw happens only when the setting changes; the selected support and load are passed on
    // to the redraw.
    if (calculation_->annotationsShown != shown) {
        calculation_->annotationsShown = shown;
        redrawSketch(std::nullopt, selectedSupport, selectedLoad);
    }
}

void frmShaft::showGraphAxes(bool shown) {
    ResultView& view = calculation_->view;
    // As with the sketch's annotations, an unchanged setting does not redraw the graph.
    if (view.axesShown != shown) {
        view.axesShown = shown;
        view.redrawGraph();
    }
}

void frmShaft::scalePlanesAlike(bool alike) {
    ResultView& view = calculation_->view;
    // The common scale takes effect in plot, where the other planes' ranges widen the curve's
    // range.
    if (view.planesAlike != alike) {
        view.planesAlike = alike;
        view.redrawGraph();
    }
}

} // namespace zelm
