// The supports list and the loads list: filling them, the user's edits, and adding and removing
// load stations.
#include "designer/HostSession.h"
#include "designer/PlacedItem.h"
#include "designer/frmShaft.h"
#include "support/DecimalCharacter.h"
#include "support/Guarded.h"
#include "support/PlainNumber.h"
#include "support/ZelmError.h"

#include <algorithm>

namespace zelm {

namespace {

std::vector<std::string> numberTexts(const std::vector<int16_t>& numbers) {
    std::vector<std::string> texts;
    for (int16_t number : numbers) {
        texts.push_back(std::to_string(number));
    }
    return texts;
}

// Position of value in numbers, 0 when it is not there.
int16_t positionOf(const std::vector<int16_t>& numbers, int16_t value) {
    const auto found = std::find(numbers.begin(), numbers.end(), value);
    return found == numbers.end() ? int16_t{0} : static_cast<int16_t>(found - numbers.begin());
}

// The first two rows of both lists: a choice among numbers with value chosen.
CellContent numberChoice(const std::vector<int16_t>& numbers, int16_t value, int16_t tag) {
    return CellContent{EditKind::Choice, {}, numberTexts(numbers), positionOf(numbers, value), false, tag};
}

// The cell the user changed; none when the list cannot tell (the edit then changes nothing).
std::optional<CellContent> editedCell(const ListControl& list, RowHandle row) {
    return guardedValue(SkipSilently{}, std::optional<CellContent>{},
                        [&] { return std::optional<CellContent>{list.getCell(row, 1)}; });
}

} // namespace

template <class Item> void frmShaft::enterDistance(Item& item, const std::string& typed) {
    setPlacedDistance(item, acceptedDistance(item.ElementNumber(), readLength(typed), placedDistance(item)));
}

template <class ItemAt>
bool frmShaft::editPlacement(ListControl& list, RowHandle row, const CellContent& cell, ItemAt itemAt,
                             const std::function<void()>& arrange) {
    if (cell.rowTag == 2) {
        skipped([&] {
            const int16_t section = chosenNumber(list, row);
            placeAtSectionStart(itemAt(), section);
        });
    } else if (cell.rowTag == 3) {
        skipped([&] { enterDistance(itemAt(), cell.text); });
    } else {
        return false;
    }
    skipped(arrange);
    return true;
}

double frmShaft::acceptedDistance(int16_t section, std::optional<double> v, double current) {
    // An entry the host cannot read puts the item at the left end of its section.
    return guardedValue(StaySilent{}, 0.0, [&] {
        if (!v) {
            throw ZelmError(ErrorKind::InvalidValue, "no distance entered");
        }
        if (*v > context_.run.shaftModel().Section1(section).Length()) {
            showMessage(93, MessageIcon::Warning);
            return current;
        }
        return *v;
    });
}

// ---------------------------------------------------------------------------------------------
// Supports

void frmShaft::fillSupportList(int16_t k) {
    trapped([&] {
        ListControl& list = context_.surface.CVLSupports;
        HostSessionGuard session(context_.host);
        list.setStyleFlag(true);
        startListFill(list, 47, 125, 48, 75);
        const ShaftsSupports& support = context_.run.shaftModel().Supports(k);
        addValueRow(list, 50, numberChoice(supportNumbers, k, 1));
        addValueRow(list, 51, numberChoice(sectionNumbers, support.ElementNumber(), 2));
        addValueRow(list, 52,
                    CellContent{EditKind::FreeText, lengthText(support.SupportDistance()), {}, 0, false, 3});
        addValueRow(list, 53, CellContent{EditKind::CheckBox, {}, {}, 0, support.AxiallyRigid() == kTrue, 4});
    });
}

void frmShaft::CVLSupports_cellChanged(RowHandle row) {
    trapped([&] {
        ListControl& list = context_.surface.CVLSupports;
        const int16_t k = chosenNumber(list, list.firstRow());
        supportCellChanged(row, k);
        redrawSketch(std::nullopt, k, selectedLoad);
    });
}

void frmShaft::supportCellChanged(RowHandle row, int16_t k) {
    ListControl& list = context_.surface.CVLSupports;
    ZELMShafts& model = context_.run.shaftModel();
    const std::optional<CellContent> edited = editedCell(list, row);
    if (!edited) {
        return;
    }
    const CellContent& cell = *edited;
    if (editPlacement(
            list, row, cell, [&]() -> ShaftsSupports& { return model.Supports(k); },
            [&] { model.ArrangeSupportsAscendingOrder(); })) {
        fillSupportList(k);
        return;
    }
    switch (cell.rowTag) {
    case 1: {
        std::optional<int16_t> n;
        skipped([&] { n = chosenNumber(list, row); });
        if (n) {
            fillSupportList(*n);
            selectedSupport = *n;
        }
        break;
    }
    case 4:
        skipped([&] {
            model.Supports(k).setAxiallyRigid(cell.checked ? kTrue : kFalse);
            model.CheckSupportsAxiallyRigid(k);
        });
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// Loads

void frmShaft::fillLoadList(int16_t k) {
    trapped([&] {
        ListControl& list = context_.surface.CVLLoads;
        HostSessionGuard session(context_.host);
        list.setStyleFlag(true);
        startListFill(list, 57, 125, 58, 125);
        const ShaftsLoads& load = context_.run.shaftModel().Loads(k);
        addValueRow(list, 60, numberChoice(loadNumbers, k, 1));
        addValueRow(list, 61, numberChoice(sectionNumbers, load.ElementNumber(), 2));

        auto addTextRow = [&](int16_t tag, int16_t labelId, const std::string& value) {
            addValueRow(list, labelId, CellContent{EditKind::FreeText, value, {}, 0, false, tag});
        };
        addTextRow(3, 62, lengthText(load.loadDistance()));
        addTextRow(4, 63, context_.host.formatUnit(UnitType::Force, load.RadialForce_XYPlane()));
        addTextRow(5, 64, context_.host.formatUnit(UnitType::Force, load.RadialForce_XZPlane()));
        addTextRow(6, 65, momentText(load.BendingMoment_XYPlane()));
        addTextRow(7, 66, momentText(load.BendingMoment_XZPlane()));
        addTextRow(8, 67, context_.host.formatUnit(UnitType::Force, load.AxialForce()));
        addTextRow(9, 68, momentText(load.Torque()));
    });
}

void frmShaft::CVLLoads_cellChanged(RowHandle row) {
    trapped([&] {
        ListControl& list = context_.surface.CVLLoads;
        const int16_t k = chosenNumber(list, list.firstRow());
        loadCellChanged(row, k);
        fillLoadList(k);
        redrawSketch(std::nullopt, selectedSupport, selectedLoad);
    });
}

void frmShaft::loadCellChanged(RowHandle row, int16_t k) {
    ListControl& list = context_.surface.CVLLoads;
    ZELMShafts& model = context_.run.shaftModel();
    const std::optional<CellContent> edited = editedCell(list, row);
    if (!edited) {
        return;
    }
    const CellContent& cell = *edited;
    // A moment or torque: a number in N·m, optionally followed by the moment unit label.
    auto readMoment = [&](double (ShaftsLoads::*get)() const, void (ShaftsLoads::*set)(double)) {
        skipped([&] {
            ShaftsLoads& load = model.Loads(k);
            const std::string present = formatPlainDouble((load.*get)(), context_.locale.decimalSeparator());
            const std::string cleaned = cleanNumberText(present, cell.text, text(99), context_.locale);
            (load.*set)(parseSignedNumber(cleaned, context_.locale));
        });
        skipped([&] {
            ShaftsLoads& load = model.Loads(k);
            (load.*set)(roundForDisplay((load.*get)(), "", context_.locale));
        });
    };
    auto readForce = [&](void (ShaftsLoads::*set)(double)) {
        skipped([&] { (model.Loads(k).*set)(context_.host.parseUnit(UnitType::Force, cell.text)); });
    };
    if (editPlacement(
            list, row, cell, [&]() -> ShaftsLoads& { return model.Loads(k); },
            [&] { model.ArrangeLoadsAscendingOrder(); })) {
        return;
    }
    switch (cell.rowTag) {
    case 1:
        skipped([&] { selectedLoad = chosenNumber(list, row); });
        break;
    case 4:
        readForce(&ShaftsLoads::setRadialForce_XYPlane);
        break;
    case 5:
        readForce(&ShaftsLoads::setRadialForce_XZPlane);
        break;
    case 8:
        readForce(&ShaftsLoads::setAxialForce);
        break;
    case 6:
        readMoment(&ShaftsLoads::BendingMoment_XYPlane, &ShaftsLoads::setBendingMoment_XYPlane);
        break;
    case 7:
        readMoment(&ShaftsLoads::BendingMoment_XZPlane, &ShaftsLoads::setBendingMoment_XZPlane);
        break;
    case 9:
        readMoment(&ShaftsLoads::Torque, &ShaftsLoads::setTorque);
        break;
    default:
        break;
    }
}

void frmShaft::btnAddLoad_Click() {
    trapped([&] {
        ZELMShafts& model = context_.run.shaftModel();
        const int16_t r = model.AddLoad();
        if (r > 0) {
            // The list shows the new station under its number after the ordering, so that the
            // next edit lands on it.
            selectedLoad = model.ArrangeLoadsAscendingOrder(model.addedLoad());
            buildSelectorLists();
            fillLoadList(selectedLoad);
        }
        enableLoadButtons();
        redrawSketch(int16_t{1}, selectedSupport, selectedLoad);
    });
}

void frmShaft::btnRemoveLoad_Click() {
    trapped([&] {
        ZELMShafts& model = context_.run.shaftModel();
        ListControl& list = context_.surface.CVLLoads;
        const int16_t k = chosenNumber(list, list.firstRow());
        const int16_t r = model.RemoveLoad(k);
        if (r > 0) {
            model.ArrangeLoadsAscendingOrder();
            buildSelectorLists();
            // After the last station went, show the new last one instead of an empty station.
            fillLoadList(std::min(k, model.LoadCount()));
        }
        btnAddLoad.enabled = true;
        btnRemoveLoad.enabled = model.LoadCount() != 1;
        redrawSketch(int16_t{1}, selectedSupport, selectedLoad);
    });
}

} // namespace zelm
