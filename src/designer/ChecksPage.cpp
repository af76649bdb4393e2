// The Checks page: the check settings in a property list, and the sign-off checks' tables.
#include "designer/ChecksPage.h"

#include "designer/TypedText.h"
#include "model/ShaftGeometry.h"
#include "support/DecimalCharacter.h"
#include "support/MessageText.h"
#include "support/PlainNumber.h"
#include "support/ZelmError.h"

#include <cmath>
#include <limits>
#include <utility>

namespace zelm {

namespace {

// The status texts shared with the design page's lists.
constexpr int16_t kNotANumber = 153;
constexpr int16_t kTooLarge = 154;
constexpr int16_t kBelowZero = 155;
constexpr int16_t kZero = 156;
constexpr int16_t kDoesNotFit = 157;
// Words the report and the static checks use too.
constexpr int16_t kTensileStrength = 172;
constexpr int16_t kYieldStrength = 171;
constexpr int16_t kVerdictOk = 187;
constexpr int16_t kRpm = 199;
constexpr int16_t kOperatingSpeed = 200;
constexpr int16_t kNotGiven = 202;
constexpr int16_t kBearingTypeLabel = 206;
constexpr int16_t kFirstBearingName = 210; // in the order of BearingType

constexpr int kBearingTypes = 6; // the rolling bearings; a plain bearing has no rating life

// The sections after which the diameter steps (1-based): the shoulders.
std::vector<int> shoulders(const ZELMShafts& shaft) {
    const ShaftGeometry geometry = partDesign(shaft).geometry;
    std::vector<int> out;
    for (std::size_t i = 0; i + 1 < geometry.sections.size(); ++i) {
        if (std::fabs(geometry.sections[i].endRadius - geometry.sections[i + 1].startRadius) > 1e-9) {
            out.push_back(static_cast<int>(i + 1));
        }
    }
    return out;
}

std::string filled(std::string pattern, const std::vector<std::string>& values) {
    for (std::size_t n = 0; n < values.size(); ++n) {
        const std::string mark = "%" + std::to_string(n + 1);
        if (const auto at = pattern.find(mark); at != std::string::npos) {
            pattern.replace(at, mark.size(), values[n]);
        }
    }
    return pattern;
}

// The smallest value allowed in a row and whether it may be left empty.
struct RowRange {
    double minimum;
    bool inclusive;
    bool optional;
};

RowRange rangeOf(int16_t tag) {
    using namespace checkrow;
    if (tag == PeakFactor) {
        return {1.0, true, false};
    }
    if (tag == Roughness) {
        return {0.0, true, false};
    }
    if (tag == RequiredSafety) {
        return {0.0, false, false};
    }
    const int16_t kind = tag >= Shoulder ? Shoulder : static_cast<int16_t>(tag / 10 * 10);
    if (kind == F0 || kind == E || kind == X || kind == Y || kind == Y1) {
        return {0.0, true, false};
    }
    return {0.0, false, true};
}

} // namespace

ChecksPage::ChecksPage(ListControl& list, const LocalisedTexts& texts, const LocaleSource& locale)
    : list_(list), texts_(texts), locale_(locale) {}

void ChecksPage::takeStored(const std::optional<std::string>& stored) {
    record = CheckSettingsRecord{};
    statusText.clear();
    if (!stored) {
        return;
    }
    try {
        record = parseCheckSettings(*stored);
    } catch (const ZelmError& error) {
        statusText = filled(text(kStoredChecksUnreadableTextId), {error.what()});
    }
}

std::vector<std::string> ChecksPage::choices(int16_t id) const {
    std::vector<std::string> out;
    const std::string& all = text(id);
    std::size_t from = 0;
    for (;;) {
        const std::size_t bar = all.find('|', from);
        out.push_back(all.substr(from, bar == std::string::npos ? std::string::npos : bar - from));
        if (bar == std::string::npos) {
            return out;
        }
        from = bar + 1;
    }
}

std::string ChecksPage::number(double value) const {
    return toLocaleDecimal(significantText(value, 6), locale_);
}

std::string ChecksPage::optionalNumber(const std::optional<double>& value) const {
    return value ? number(*value) : std::string();
}

std::string ChecksPage::atSupport(const std::string& quantity, int k) const {
    return filled(text(kAtSupportTextId), {quantity, std::to_string(k)});
}

void ChecksPage::addNumberRow(int16_t tag, const std::string& label, const std::string& value) {
    const RowHandle row = list_.addRow(RowLabel{label, 0, {}});
    list_.setCell(row, valueColumn_, CellContent{EditKind::FreeText, value, {}, 0, false, tag});
}

void ChecksPage::addChoiceRow(int16_t tag, const std::string& label, std::vector<std::string> entries,
                              int16_t index) {
    const RowHandle row = list_.addRow(RowLabel{label, 0, {}});
    list_.setCell(row, valueColumn_,
                  CellContent{EditKind::Choice, {}, std::move(entries), index, false, tag});
}

void ChecksPage::fillSettings(const ZELMShafts& shaft) {
    using namespace checkrow;
    const CheckSettingsRecord& r = record;
    list_.setStyleFlag(true);
    list_.clearList();
    list_.addColumn(0, text(kCheckSettingsTextId), 190);
    valueColumn_ = list_.addColumn(1, {}, 90);
    list_.endColumns();

    addNumberRow(Speed, text(kOperatingSpeed) + " (" + text(kRpm) + ")", optionalNumber(r.speed));
    addNumberRow(RequiredLife, text(kRequiredLifeTextId), optionalNumber(r.requiredHours));
    addNumberRow(RequiredSafety, text(kRequiredSafetyTextId), number(r.sMin));
    addChoiceRow(LoadCase, text(kLoadCaseTextId), {"1", "2"},
                 r.loadCase == din743::LoadCase::Constant ? int16_t{0} : int16_t{1});
    addChoiceRow(Torsion, text(kTorsionTextId), choices(kTorsionKindsTextId),
                 static_cast<int16_t>(r.torsion));
    addNumberRow(PeakFactor, text(kPeakFactorTextId), number(r.peakFactor));
    addNumberRow(Roughness, text(kRoughnessTextId), number(r.roughness));
    addChoiceRow(Treatment, text(kTreatmentTextId), choices(kTreatmentsTextId),
                 static_cast<int16_t>(r.treatment));
    for (const int n : shoulders(shaft)) {
        const auto own = r.filletRadii.find(n);
        addNumberRow(static_cast<int16_t>(Shoulder + n),
                     filled(text(kShoulderRadiusTextId), {std::to_string(n)}),
                     own == r.filletRadii.end() ? std::string() : number(own->second));
    }
    addNumberRow(OtherShoulders, text(kOtherShouldersRadiusTextId), optionalNumber(r.defaultRadius));
    addChoiceRow(MaterialClass, text(kMaterialClassTextId), choices(kMaterialClassesTextId),
                 r.materialClass ? static_cast<int16_t>(static_cast<int>(*r.materialClass) + 1) : int16_t{0});
    addNumberRow(TensileStrength, text(kTensileStrength) + " σB (N/mm²)", optionalNumber(r.tensileStrength));
    addNumberRow(YieldStrength, text(kYieldStrength) + " σS (N/mm²)", optionalNumber(r.yieldStrength));
    addNumberRow(HeatTreatment, text(kHeatTreatmentDiameterTextId), optionalNumber(r.dEff));

    std::vector<std::string> types{text(kNotGiven)};
    for (int t = 0; t < kBearingTypes; ++t) {
        types.push_back(text(static_cast<int16_t>(kFirstBearingName + t)));
    }
    for (int k = 1; k <= 2; ++k) {
        const auto& bearing = r.bearings[static_cast<std::size_t>(k - 1)];
        const int16_t plus = static_cast<int16_t>(k);
        const RowHandle fit = list_.addRow(RowLabel{atSupport(text(kPressFitTextId), k), 0, {}});
        list_.setCell(fit, valueColumn_,
                      CellContent{EditKind::CheckBox,
                                  {},
                                  {},
                                  0,
                                  r.pressFit[static_cast<std::size_t>(k - 1)],
                                  static_cast<int16_t>(PressFit + plus)});
        const bool rolling = bearing && bearing->bearing.type != BearingType::Plain;
        addChoiceRow(static_cast<int16_t>(Bearing + plus), atSupport(text(kBearingTypeLabel), k), types,
                     rolling ? static_cast<int16_t>(static_cast<int>(bearing->bearing.type) + 1)
                             : int16_t{0});
        if (!rolling) {
            continue;
        }
        const iso281::Bearing& b = bearing->bearing;
        addNumberRow(static_cast<int16_t>(C + plus), atSupport("C (N)", k), b.C > 0.0 ? number(b.C) : "");
        if (b.type == BearingType::DeepGrooveBall) {
            addNumberRow(static_cast<int16_t>(C0 + plus), atSupport("C0 (N)", k), number(b.C0));
            addNumberRow(static_cast<int16_t>(F0 + plus), atSupport("f0", k), number(b.f0));
        } else {
            addNumberRow(static_cast<int16_t>(E + plus), atSupport("e", k), number(b.e));
            addNumberRow(static_cast<int16_t>(X + plus), atSupport("X", k), number(b.X));
            addNumberRow(static_cast<int16_t>(Y + plus), atSupport("Y", k), number(b.Y));
            addNumberRow(static_cast<int16_t>(Y1 + plus), atSupport("Y1", k), number(b.Y1));
        }
    }
}

std::optional<double> ChecksPage::parsed(const std::string& typed) const {
    try {
        return parseSignedNumber(typed, locale_);
    } catch (const ZelmError&) {
        return std::nullopt;
    }
}

bool ChecksPage::takeNumber(int16_t tag, const std::string& typed) {
    using namespace checkrow;
    const RowRange range = rangeOf(tag);
    const bool empty = typed.find_first_not_of(' ') == std::string::npos;
    std::optional<double> value;
    if (!empty) {
        value = parsed(typed);
        int16_t reason = 0;
        if (!value) {
            reason = overflows(typed, locale_) ? kTooLarge : kNotANumber;
        } else if (*value < range.minimum || (!range.inclusive && *value == range.minimum)) {
            reason = *value < 0.0 ? kBelowZero : *value == 0.0 ? kZero : kDoesNotFit;
        }
        if (reason != 0) {
            statusText = filledText(text(reason), {typed}) + ' ' + text(kCheckRowsTakeTextId);
            return false;
        }
    } else if (!range.optional && tag < Shoulder) {
        statusText = text(kCheckRowsTakeTextId);
        return false;
    }
    statusText.clear();
    CheckSettingsRecord& r = record;
    const double v = value.value_or(0.0);
    if (tag >= Shoulder) {
        if (value) {
            r.filletRadii[tag - Shoulder] = v;
        } else {
            r.filletRadii.erase(tag - Shoulder);
        }
        return true;
    }
    switch (tag) {
    case Speed:
        r.speed = value;
        return true;
    case RequiredLife:
        r.requiredHours = value;
        return true;
    case RequiredSafety:
        r.sMin = v;
        return true;
    case PeakFactor:
        r.peakFactor = v;
        return true;
    case Roughness:
        r.roughness = v;
        return true;
    case OtherShoulders:
        r.defaultRadius = value;
        return true;
    case TensileStrength:
        r.tensileStrength = value;
        return true;
    case YieldStrength:
        r.yieldStrength = value;
        return true;
    case HeatTreatment:
        r.dEff = value;
        return true;
    default:
        break;
    }
    const std::size_t j = static_cast<std::size_t>(tag % 10 - 1);
    if (j > 1 || !r.bearings[j]) {
        return false;
    }
    iso281::Bearing& b = r.bearings[j]->bearing;
    double* target = nullptr;
    switch (tag / 10 * 10) {
    case C:
        target = &b.C;
        break;
    case C0:
        target = &b.C0;
        break;
    case F0:
        target = &b.f0;
        break;
    case E:
        target = &b.e;
        break;
    case X:
        target = &b.X;
        break;
    case Y:
        target = &b.Y;
        break;
    case Y1:
        target = &b.Y1;
        break;
    default:
        return false;
    }
    *target = v;
    return true;
}

bool ChecksPage::cellChanged(RowHandle row, const ZELMShafts& shaft) {
    using namespace checkrow;
    const CellContent cell = list_.getCell(row, 1);
    const int16_t tag = cell.rowTag;
    CheckSettingsRecord& r = record;
    bool changed = false;
    switch (cell.editKind) {
    case EditKind::FreeText:
        changed = takeNumber(tag, cell.text);
        break;
    case EditKind::CheckBox:
        if (tag == PressFit + 1 || tag == PressFit + 2) {
            r.pressFit[static_cast<std::size_t>(tag - PressFit - 1)] = cell.checked;
            changed = true;
        }
        break;
    case EditKind::Choice: {
        const int index = cell.choiceIndex;
        statusText.clear();
        if (tag == LoadCase) {
            r.loadCase = index == 0 ? din743::LoadCase::Constant : din743::LoadCase::Proportional;
        } else if (tag == Torsion) {
            r.torsion = static_cast<TorsionKind>(index);
        } else if (tag == Treatment) {
            r.treatment = static_cast<din743::Treatment>(index);
        } else if (tag == MaterialClass) {
            r.materialClass =
                index == 0
                    ? std::nullopt
                    : std::optional<din743::MaterialClass>(static_cast<din743::MaterialClass>(index - 1));
        } else if (tag == Bearing + 1 || tag == Bearing + 2) {
            auto& bearing = r.bearings[static_cast<std::size_t>(tag - Bearing - 1)];
            if (index == 0) {
                bearing.reset();
            } else {
                const auto type = static_cast<BearingType>(index - 1);
                if (!bearing) {
                    bearing = BearingSettings{};
                }
                bearing->bearing.type = type;
                bearing->fromFile.clear();
            }
        } else {
            break;
        }
        changed = true;
        break;
    }
    case EditKind::ReadOnly:
        break;
    }
    // The list shows the record as it is now: a refused value is shown as before, a new bearing
    // type brings its rows.
    fillSettings(shaft);
    return changed;
}

void ChecksPage::clearResults() {
    results_.reset();
    notchRows.clear();
    bearingRows.clear();
    summary.clear();
}

std::string ChecksPage::verdictName(Verdict verdict) const {
    return text(static_cast<int16_t>(kVerdictOk + static_cast<int>(verdict)));
}

std::vector<std::string> ChecksPage::notchHeaders() const {
    const std::vector<std::string> all = choices(kCheckColumnsTextId);
    return {all.at(0), all.at(1), all.at(2), "S_D", "S_F", all.at(3)};
}

std::vector<std::string> ChecksPage::bearingHeaders() const {
    const std::vector<std::string> all = choices(kCheckColumnsTextId);
    return {all.at(4), all.at(5), "Fr (N)", "Fa (N)", "P (N)", "L10h (h)", "Lnmh (h)", all.at(3)};
}

void ChecksPage::calculate(RunState& run, const CalculationState& state) {
    clearResults();
    results_ = runSignOffChecks(run, state, record, std::nullopt);
    const FatigueCheck& f = results_->fatigue;
    auto safety = [&](double s) {
        return std::isinf(s) ? std::string("∞") : toLocaleDecimal(trimmedDecimalText(s, 2), locale_);
    };
    for (const NotchCheck& n : f.notches) {
        CheckRow row;
        row.x = n.x;
        row.notChecked = n.verdict == Verdict::NotChecked;
        row.failing = n.verdict == Verdict::Exceeded;
        std::string name = n.site.feature;
        if (!n.site.model.empty()) {
            name += " *";
        }
        std::string verdict = verdictName(n.verdict);
        if (row.notChecked) {
            verdict += ": " + n.result.notCheckedReason;
            row.cells = {toLocaleDecimal(trimmedDecimalText(n.x, 1), locale_),
                         name,
                         toLocaleDecimal(trimmedDecimalText(n.d, 2), locale_),
                         "",
                         "",
                         verdict};
        } else {
            row.cells = {toLocaleDecimal(trimmedDecimalText(n.x, 1), locale_),
                         name,
                         toLocaleDecimal(trimmedDecimalText(n.d, 2), locale_),
                         safety(n.result.SD),
                         safety(n.result.SF),
                         verdict};
        }
        notchRows.push_back(std::move(row));
    }
    const BearingLifeCheck& lives = results_->lives;
    for (std::size_t j = 0; j < 2; ++j) {
        const BearingLifeCheck::Support& s = lives.supports[j];
        CheckRow row;
        row.x = s.position;
        row.notChecked = s.life.verdict == Verdict::NotChecked;
        row.failing = s.life.verdict == Verdict::Exceeded;
        const std::string type =
            s.bearing ? text(static_cast<int16_t>(kFirstBearingName + static_cast<int>(s.bearing->type)))
                      : text(kNotGiven);
        auto hours = [&](const std::optional<double>& h) { return h ? number(*h) : std::string(); };
        std::string verdict = verdictName(s.life.verdict);
        if (row.notChecked && !s.life.notCheckedReason.empty()) {
            verdict += ": " + s.life.notCheckedReason;
        }
        row.cells = {std::to_string(j + 1),
                     type,
                     number(s.Fr),
                     number(s.Fa),
                     s.life.checked ? number(s.life.P) : "",
                     s.life.checked ? hours(s.life.L10h) : "",
                     s.life.checked ? hours(s.life.Lnmh) : "",
                     verdict};
        bearingRows.push_back(std::move(row));
    }
    std::string line;
    if (f.smallestSD) {
        const NotchCheck& n = f.notches[*f.smallestSD];
        line += "S_D " + safety(n.result.SD) + " (" + n.site.feature + ")";
    }
    if (f.smallestSF) {
        const NotchCheck& n = f.notches[*f.smallestSF];
        line += std::string(line.empty() ? "" : ", ") + "S_F " + safety(n.result.SF) + " (" + n.site.feature +
                ")";
    }
    line += std::string(line.empty() ? "" : "; ") + "S_min " + number(f.sMin) + ": " +
            verdictName(f.verdict) + "; ISO 281: " + verdictName(lives.verdict);
    summary = line;
}

} // namespace zelm
