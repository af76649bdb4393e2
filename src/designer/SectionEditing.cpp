// The section parameters list, the section type with its feature limits and defaults, the
// diameter and length follow-ups, the feature dimension rules and the section commands.
#include "designer/HostSession.h"
#include "designer/PlacedItem.h"
#include "designer/frmShaft.h"
#include "model/SectionRules.h"
#include "support/Arithmetic.h"
#include "support/Guarded.h"
#include "support/ZelmError.h"

namespace zelm {

namespace {

struct FeatureRow {
    int16_t tag;
    int16_t labelId;
    double (ShaftsSections::*value)() const;
};

// The feature rows of each section type, top to bottom.
std::vector<FeatureRow> featureRows(int32_t type) {
    using S = ShaftsSections;
    switch (type) {
    case kRingGroove:
        return {{4, 29, &S::LengthN},
                {5, 30, &S::GrooveWidth},
                {6, 31, &S::GrooveDiameter},
                {7, 32, &S::ActiveLength}};
    case kKeyway:
        return {{4, 33, &S::KeywayWidth},
                {5, 34, &S::KeywayDepth},
                {6, 35, &S::KeywayLength},
                {7, 36, &S::DistanceFromEdge}};
    case kLocknutGroove:
        return {{4, 37, &S::GrooveWidth}, {5, 38, &S::GrooveDepth},  {6, 39, &S::ActiveGrooveLength},
                {7, 40, &S::Radius},      {8, 41, &S::ActiveLength}, {9, 42, &S::ThreadLength}};
    case kCone:
        return {{4, 43, &S::SecondConeDiameter}};
    default:
        return {};
    }
}

} // namespace

void frmShaft::fillSectionParameters(int16_t section) {
    trapped([&] {
        ListControl& list = context_.surface.CVLShaftParameters;
        HostSessionGuard session(context_.host);
        list.setStyleFlag(true);
        const ShaftsSections& sec = context_.run.shaftModel().Section1(section);
        const bool sideless = sec.SectionType() == kSimpleShaft || sec.SectionType() == kCone;
        optFeatureSide[0].enabled = !sideless;
        optFeatureSide[1].enabled = !sideless;
        selectFeatureSide(sec.FeatureSide() == -1 ? 1 : 0);

        // The option's Click may have changed the section; read it again.
        const ShaftsSections& shown = context_.run.shaftModel().Section1(section);
        startListFill(list, 18, 155, 19, 95);

        CellContent typeCell;
        typeCell.editKind = EditKind::Choice;
        typeCell.choices.assign(sectionTypeNames.begin(), sectionTypeNames.end());
        typeCell.choiceIndex = static_cast<int16_t>(shown.SectionType());
        typeCell.rowTag = 1;
        addValueRow(list, 26, typeCell);

        auto addLengthRow = [&](int16_t tag, int16_t labelId, double value) {
            addValueRow(list, labelId, CellContent{EditKind::FreeText, lengthText(value), {}, 0, false, tag});
        };
        addLengthRow(2, 27, shown.Diameter());
        addLengthRow(3, 28, shown.Length());
        for (const FeatureRow& row : featureRows(shown.SectionType())) {
            addLengthRow(row.tag, row.labelId, (shown.*row.value)());
        }
    });
}

void frmShaft::sectionCellChanged(RowHandle row) {
    trapped([&] {
        std::optional<HostSessionGuard> session;
        skipped([&] { session.emplace(context_.host); });
        const int16_t s = shownSection();
        const CellContent cell = context_.surface.CVLShaftParameters.getCell(row, 1);
        switch (cell.rowTag) {
        case 1:
            skipped([&] { changeSectionType(s, cell.choiceIndex); });
            break;
        case 2:
            skipped([&] { changeDiameter(s, readLength(cell.text)); });
            break;
        case 3:
            skipped([&] { changeLength(s, readLength(cell.text)); });
            break;
        default:
            if (cell.rowTag >= 4) {
                skipped([&] { changeFeature(s, cell.rowTag, readLength(cell.text)); });
            }
            break;
        }
        session.reset();
        fillSectionParameters(s);
        redrawSketch(s, selectedSupport, selectedLoad);
    });
}

bool frmShaft::typeHasRoom(int32_t type) {
    return guardedValue(StaySilent{}, false,
                        [&] { return zelm::typeHasRoom(context_.run.shaftModel(), type); });
}

bool frmShaft::sideHasRoom(int32_t type, int16_t side) {
    return guardedValue(StaySilent{}, false,
                        [&] { return zelm::sideHasRoom(context_.run.shaftModel(), type, side); });
}

std::optional<int16_t> frmShaft::locknutSideWithRoom() {
    return guardedValue(StaySilent{}, std::optional<int16_t>{0},
                        [&] { return zelm::locknutSideWithRoom(context_.run.shaftModel()); });
}

void frmShaft::changeSectionType(int16_t s, int16_t t) {
    ShaftsSections& sec = context_.run.shaftModel().Section1(s);
    if (t == kLocknutGroove) {
        const std::optional<int16_t> side = locknutSideWithRoom();
        if (!side) {
            sec.setSectionType(kSimpleShaft);
        } else {
            selectFeatureSide(*side == -1 ? 1 : 0);
            ShaftsSections& after = context_.run.shaftModel().Section1(s);
            after.setSectionType(sideHasRoom(kLocknutGroove, after.FeatureSide()) ? kLocknutGroove
                                                                                  : kSimpleShaft);
        }
    } else if (typeHasRoom(t)) {
        sec.setSectionType(t);
    } else {
        if (t == kRingGroove) {
            showMessage(132, MessageIcon::Error);
        } else if (t == kKeyway) {
            showMessage(131, MessageIcon::Error);
        }
        sec.setSectionType(kSimpleShaft);
    }
    applyFeatureDefaults(s);
    showSectionTypePicture(s);
}

void frmShaft::applyFeatureDefaults(int16_t section) {
    skipped([&] {
        ShaftsSections& sec = context_.run.shaftModel().Section1(section);
        const double D = sec.Diameter();
        const double L = sec.Length();
        switch (sec.SectionType()) {
        case kRingGroove:
            sec.setLengthN(0.15 * L);
            sec.setGrooveWidth(0.15 * L);
            sec.setGrooveDiameter(0.92 * D);
            sec.setActiveLength(L - (sec.LengthN() + sec.GrooveWidth()));
            break;
        case kKeyway:
            sec.setKeywayWidth(0.25 * D);
            sec.setKeywayDepth(0.3 * D);
            sec.setKeywayLength(0.25 * L);
            if (sec.KeywayWidth() > sec.KeywayLength()) {
                sec.setKeywayWidth(0.75 * sec.KeywayLength());
            }
            sec.setDistanceFromEdge(0.1 * sec.KeywayLength());
            break;
        case kLocknutGroove:
            sec.setGrooveWidth(0.25 * D);
            sec.setGrooveDepth(0.3 * D);
            sec.setActiveGrooveLength(0.4 * L);
            sec.setRadius(sec.GrooveDepth());
            sec.setActiveLength(L - sec.ActiveGrooveLength());
            sec.setThreadLength(0.3 * L);
            break;
        case kCone:
            // A diameter near the largest double would make the default infinite: it stays as it is.
            sec.setSecondConeDiameter(checkedResult(1.2 * D));
            break;
        default:
            break;
        }
    });
}

void frmShaft::changeDiameter(int16_t s, std::optional<double> v) {
    ShaftsSections& sec = context_.run.shaftModel().Section1(s);
    if (v) {
        sec.setDiameter(*v);
    }
    const double D = sec.Diameter();
    switch (sec.SectionType()) {
    case kKeyway:
        if (!(sec.KeywayDepth() < D)) {
            sec.setKeywayDepth(0.3 * D);
        }
        if (!(sec.KeywayWidth() < D)) {
            sec.setKeywayWidth(0.3 * D);
        }
        break;
    case kRingGroove:
        if (sec.GrooveDiameter() >= D) {
            sec.setGrooveDiameter(0.9 * D);
        }
        break;
    case kLocknutGroove:
        if (sec.GrooveDepth() > D) {
            sec.setGrooveDepth(0.3 * D);
        }
        if (sec.GrooveWidth() > D) {
            sec.setGrooveWidth(0.3 * D);
        }
        break;
    default:
        break;
    }
}

void frmShaft::changeLength(int16_t s, std::optional<double> v) {
    ZELMShafts& model = context_.run.shaftModel();
    if (v) {
        model.Section1(s).setLength(*v);
    }
    // Every support and load station keeps within its own section.
    for (int16_t i = 1; i <= model.SupportCount(); ++i) {
        skipped([&] {
            if (keepWithinSection(model, model.Supports(i))) {
                fillSupportList(i);
            }
        });
    }
    for (int16_t j = 1; j <= model.LoadCount(); ++j) {
        skipped([&] {
            if (keepWithinSection(model, model.Loads(j))) {
                fillLoadList(j);
            }
        });
    }
    ShaftsSections& sec = model.Section1(s);
    const double L = sec.Length();
    switch (sec.SectionType()) {
    case kRingGroove: {
        const double a = L - (sec.GrooveWidth() + sec.LengthN());
        if (a > 0) {
            sec.setActiveLength(a);
        } else {
            sec.setLengthN(0.05 * L);
            sec.setGrooveWidth(0.05 * L);
            sec.setActiveLength(L - (sec.GrooveWidth() + sec.LengthN()));
        }
        break;
    }
    case kKeyway:
        if (!(L > sec.DistanceFromEdge() + sec.KeywayLength())) {
            sec.setKeywayLength(0.5 * L);
            sec.setDistanceFromEdge(0.2 * L);
            if (!(sec.KeywayWidth() < sec.KeywayLength())) {
                sec.setKeywayWidth(0.9 * sec.KeywayLength());
            }
        }
        break;
    case kLocknutGroove:
        if (sec.ActiveGrooveLength() >= L) {
            sec.setActiveGrooveLength(0.5 * L);
            if (sec.ThreadLength() > sec.ActiveGrooveLength()) {
                sec.setThreadLength(0.9 * sec.ActiveGrooveLength());
            }
        }
        sec.setActiveLength(L - sec.ActiveGrooveLength());
        break;
    default:
        break;
    }
}

void frmShaft::changeFeature(int16_t s, int16_t tag, std::optional<double> entered) {
    ShaftsSections& sec = context_.run.shaftModel().Section1(s);
    // Every test is strict as written; an entry the host could not read skips only its own step.
    switch (sec.SectionType()) {
    case kRingGroove:
        if (entered) {
            const double v = *entered;
            const double L = sec.Length();
            const double D = sec.Diameter();
            if (tag == 4 && v < L && L > sec.GrooveWidth() + v) {
                sec.setLengthN(v);
            } else if (tag == 5 && v < L && L > v + sec.LengthN()) {
                sec.setGrooveWidth(v);
            } else if (tag == 6 && 0.15 * D <= v && v < D) {
                sec.setGrooveDiameter(v);
            } else if (tag == 7) {
                sec.setActiveLength(v);
            }
        }
        if (sec.LengthN() + sec.GrooveWidth() + sec.ActiveLength() != sec.Length()) {
            sec.setActiveLength(sec.Length() - (sec.LengthN() + sec.GrooveWidth()));
        }
        break;
    case kKeyway: {
        const double L = sec.Length();
        const double D = sec.Diameter();
        if (tag == 4 && entered) {
            const double v = *entered;
            if (!(v >= L || v >= D)) {
                const double k = 1.05 * v;
                const double e = (L - k) * 0.5;
                if (k > v && L > k + e) {
                    sec.setKeywayWidth(v);
                    sec.setKeywayLength(k);
                    sec.setDistanceFromEdge(e);
                }
            }
        } else if (tag == 5 && entered) {
            if (*entered < D) {
                sec.setKeywayDepth(*entered);
            }
        } else if (tag == 6) {
            if (entered && L > sec.DistanceFromEdge() + *entered) {
                sec.setKeywayLength(*entered);
            }
            if (!(sec.KeywayWidth() < sec.KeywayLength())) {
                sec.setKeywayWidth(0.5 * sec.KeywayLength());
            }
            if (!(sec.KeywayWidth() < D)) {
                sec.setKeywayWidth(0.25 * D);
            }
        } else if (tag == 7 && entered) {
            if (L > *entered + sec.KeywayLength()) {
                sec.setDistanceFromEdge(*entered);
            }
        }
        break;
    }
    case kLocknutGroove: {
        const double L = sec.Length();
        const double D = sec.Diameter();
        if (tag == 4 && entered) {
            if (*entered < D) {
                sec.setGrooveWidth(*entered);
            }
        } else if (tag == 5) {
            if (entered && *entered < D) {
                sec.setGrooveDepth(*entered);
            }
            if (!(sec.Radius() >= sec.GrooveDepth())) {
                sec.setRadius(sec.GrooveDepth());
            }
        } else if (tag == 6 && entered) {
            if (*entered < L) {
                sec.setActiveGrooveLength(*entered);
                sec.setActiveLength(L - sec.ActiveGrooveLength());
                if (sec.ActiveGrooveLength() < sec.ThreadLength()) {
                    sec.setThreadLength(0.9 * sec.ActiveGrooveLength());
                }
            }
        } else if (tag == 7 && entered) {
            if (*entered >= sec.GrooveDepth()) {
                sec.setRadius(*entered);
            }
        } else if (tag == 8 && entered) {
            if (*entered == L - sec.ActiveGrooveLength()) {
                sec.setActiveLength(*entered);
            }
        } else if (tag == 9 && entered) {
            if (*entered < sec.ActiveGrooveLength()) {
                sec.setThreadLength(*entered);
            }
        }
        break;
    }
    case kCone:
        if (entered) {
            sec.setSecondConeDiameter(*entered);
        }
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// Section commands

void frmShaft::insertSection(int16_t side) {
    trapped([&] {
        const int16_t s = shownSection();
        const int16_t r = context_.run.shaftModel().AddSection(s, side);
        if (r > 0) {
            fillSectionSelector();
            buildSelectorLists();
            fillSupportList(selectedSupport);
            fillLoadList(selectedLoad);
        }
        enableSectionButtons();
    });
}

void frmShaft::btnAddBefore_Click() {
    insertSection(0);
}

void frmShaft::btnAddAfter_Click() {
    insertSection(1);
}

void frmShaft::btnDelete_Click() {
    trapped([&] {
        ZELMShafts& model = context_.run.shaftModel();
        const int16_t s = shownSection();
        const int16_t n = model.Count();
        const int16_t r = model.RemoveSection(s);
        if (r > 0) {
            fillSectionSelector();
            buildSelectorLists();
            for (int16_t i = 1; i <= model.SupportCount(); ++i) {
                relocateAfterRemoval(model, model.Supports(i), n);
            }
            for (int16_t j = 1; j <= model.LoadCount(); ++j) {
                relocateAfterRemoval(model, model.Loads(j), n);
            }
            fillSupportList(selectedSupport);
            fillLoadList(selectedLoad);
        }
        enableSectionButtons();
        clearResultPicture();
        redrawSketch(int16_t{1}, selectedSupport, selectedLoad);
    });
}

void frmShaft::selectFeatureSide(int16_t index) {
    if (index != 0 && index != 1) {
        throw ZelmError(ErrorKind::IndexOutOfRange, "no such feature side option");
    }
    if (optFeatureSide[index].value) {
        return;
    }
    optFeatureSide[index].value = true;
    optFeatureSide[1 - index].value = false;
    optFeatureSide_Click(index);
}

void frmShaft::optFeatureSide_Click(int16_t index) {
    trapped([&] {
        const int16_t s = shownSection();
        const int16_t f = index == 0 ? int16_t{0} : int16_t{-1};
        ShaftsSections& sec = context_.run.shaftModel().Section1(s);
        if (sectionSwitching != kFalse) {
            sec.setFeatureSide(f);
            fillSectionParameters(s);
        } else if (sec.SectionType() == kLocknutGroove) {
            if (sideHasRoom(kLocknutGroove, f)) {
                sec.setFeatureSide(f);
            } else {
                showMessage(optFeatureSide[0].value ? 133 : 134, MessageIcon::Error);
                sec.setSectionType(kSimpleShaft);
                fillSectionParameters(s);
            }
        } else {
            sec.setFeatureSide(f);
        }
    });
}

} // namespace zelm
