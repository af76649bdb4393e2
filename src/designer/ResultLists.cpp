// The two result lists of the results page: reactions, slopes at the supports and the deflection
// under every load, one list per plane, each value formatted by the host in the document's units.
#include "designer/DesignerCalculation.h"
#include "designer/HostSession.h"
#include "designer/frmShaft.h"

namespace zelm {

void frmShaft::displayResults() {
    trapped([&] {
        fillResultList(context_.surface.CVLResultsXYPlane, true);
        fillResultList(context_.surface.CVLResultsXZPlane, false);
    });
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
    auto addRow = [&](int16_t labelId, int16_t number, int16_t tag,
                      const std::function<std::string()>& value) {
        std::optional<RowHandle> row;
        skipped([&] {
            const std::string numberText = std::to_string(number);
            row = list.addRow({text(labelId) + " " + numberText, labelId, numberText});
        });
        if (!row) {
            return;
        }
        skipped([&] {
            CellContent cell{EditKind::ReadOnly, value(), {}, 0, false, tag};
            list.setCell(*row, columnHandles[1], cell);
        });
    };
    const int16_t supports = model.SupportCount();
    for (int16_t i = 1; i <= supports; ++i) {
        addRow(87, i, i, [&] {
            const ShaftsSupports& s = model.Supports(i);
            return context_.host.formatUnit(UnitType::Force,
                                            xyPlane ? s.Reaction_XYPlane() : s.Reaction_XZPlane());
        });
    }
    for (int16_t i = 1; i <= supports; ++i) {
        addRow(88, i, i, [&] {
            const ShaftsSupports& s = model.Supports(i);
            return context_.host.formatUnit(UnitType::Angle,
                                            xyPlane ? s.Rotation_XYPlane() : s.Rotation_XZPlane(),
                                            model.UOM(context_.host).AnglePrecision());
        });
    }
    for (int16_t i = 1; i <= model.LoadCount(); ++i) {
        addRow(89, i, 0, [&] {
            const double deflection = deflectionUnderLoad(calculation_->tables, calculation_->state, i,
                                                          xyPlane ? Plane::XY : Plane::XZ) /
                                      1000.0;
            return context_.host.formatUnit(UnitType::Length, deflection,
                                            model.UOM(context_.host).LengthPrecision());
        });
    }
    skipped([&] { list.setVisible(true); });
}

} // namespace zelm
