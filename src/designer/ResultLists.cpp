// The two result lists of the results page: reactions, slopes at the supports and the deflection
// under every load, one list per plane, each value formatted by the host in the document's units.
#include "designer/DesignerCalculation.h"
#include "designer/HostSession.h"
#include "designer/frmShaft.h"
#include "results/ResultSummary.h"
#include "support/Arithmetic.h"

namespace zelm {

void frmShaft::displayResults() {
    trapped([&] {
        fillResultList(context_.surface.CVLResultsXYPlane, true);
        fillResultList(context_.surface.CVLResultsXZPlane, false);
    });
}

void frmShaft::clearResultLists() {
    for (ListControl* list : {&context_.surface.CVLResultsXYPlane, &context_.surface.CVLResultsXZPlane}) {
        skipped([&] { list->clearList(); });
    }
}

// A result in the document's units: forces as they are, slopes and deflections (mm in the
// rows, m for the host) with the document's precision.
std::string frmShaft::formattedResult(ZELMShafts& model, ResultRowKind kind, double value) {
    switch (kind) {
    case ResultRowKind::Reaction:
        return context_.host.formatUnit(UnitType::Force, value);
    case ResultRowKind::SupportSlope:
        return context_.host.formatUnit(UnitType::Angle, value, model.UOM(context_.host).AnglePrecision());
    case ResultRowKind::LoadDeflection:
        break;
    }
    return context_.host.formatUnit(UnitType::Length, toMetres(value),
                                    model.UOM(context_.host).LengthPrecision());
}

void frmShaft::fillResultList(ListControl& list, bool xyPlane) {
    // Every step runs on its own: without a host the rows still get their labels.
    std::optional<HostSessionGuard> session;
    skipped([&] { session.emplace(context_.host); });
    skipped([&] { list.setStyleFlag(true); });
    skipped([&] { list.setVisible(false); });
    skipped([&] { list.clearList(); });
    skipped([&] { columnHandles[0] = list.addColumn(0, text(90), 130); });
    skipped([&] { columnHandles[1] = list.addColumn(1, text(91), 150); });
    skipped([&] { list.endColumns(); });

    ZELMShafts& model = context_.run.shaftModel();
    for (const ResultRow& result : resultRows(model, calculation_->state, calculation_->tables)) {
        std::optional<RowHandle> row;
        skipped([&] {
            const std::string numberText = std::to_string(result.number);
            row = list.addRow({text(result.labelId()) + " " + numberText, result.labelId(), numberText});
        });
        const std::optional<double>& value = xyPlane ? result.xy : result.xz;
        if (!row || !value) {
            continue;
        }
        skipped([&] {
            CellContent cell{EditKind::ReadOnly, formattedResult(model, result.kind, *value), {}, 0, false,
                             result.tag()};
            list.setCell(*row, columnHandles[1], cell);
        });
    }
    skipped([&] { list.setVisible(true); });
}

} // namespace zelm
