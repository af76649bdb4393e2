// The designer's Checks page without pixels: the check settings of the window's shaft in a
// property list (speed, required life and safety, loads, roughness, treatment, fillet radius per
// shoulder, press fits, bearings, the material's DIN 743 values), and after Calculate the DIN 743
// safeties at every notch and both bearings' lives, failing rows marked. The settings travel with
// the part (its "ZELM_Checks" property) and into the Report button's report.
#pragma once

#include "calc/CalculationState.h"
#include "checks/CheckSettingsRecord.h"
#include "checks/SignOffChecks.h"
#include "designer/ListControl.h"
#include "model/RunState.h"
#include "model/ZELMShafts.h"
#include "support/LocaleSource.h"
#include "support/LocalisedTexts.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zelm {

inline constexpr int16_t kChecksTabTextId = 145;
inline constexpr int16_t kCheckRowsTakeTextId = 331;
inline constexpr int16_t kCheckSettingsTextId = 332;
inline constexpr int16_t kRequiredLifeTextId = 333;
inline constexpr int16_t kRequiredSafetyTextId = 334;
inline constexpr int16_t kLoadCaseTextId = 335;
inline constexpr int16_t kTorsionTextId = 336;
inline constexpr int16_t kTorsionKindsTextId = 337; // "|"-separated, in the order of TorsionKind
inline constexpr int16_t kPeakFactorTextId = 338;
inline constexpr int16_t kRoughnessTextId = 339;
inline constexpr int16_t kTreatmentTextId = 340;
inline constexpr int16_t kTreatmentsTextId = 341; // "|"-separated, in the order of din743::Treatment
inline constexpr int16_t kOtherShouldersRadiusTextId = 342;
inline constexpr int16_t kShoulderRadiusTextId = 343; // %1: the section before the shoulder
inline constexpr int16_t kPressFitTextId = 344;
inline constexpr int16_t kAtSupportTextId = 345; // %1 the quantity, %2 the support
inline constexpr int16_t kMaterialClassTextId = 346;
inline constexpr int16_t kMaterialClassesTextId = 347; // "|": from the file, then din743::MaterialClass
inline constexpr int16_t kHeatTreatmentDiameterTextId = 348;
inline constexpr int16_t kStoredChecksUnreadableTextId = 349; // %1: why
inline constexpr int16_t kCheckColumnsTextId = 350;           // "|": the result tables' headers

// A row of a result table as the page shows it.
struct CheckRow {
    std::vector<std::string> cells;
    bool failing = false;    // below the required safety or life
    bool notChecked = false; // could not be assessed (the last cell says why)
    double x = 0.0;          // where along the shaft, mm
};

// The row tags of the settings list.
namespace checkrow {
inline constexpr int16_t Speed = 1, RequiredLife = 2, RequiredSafety = 3, LoadCase = 4, Torsion = 5,
                         PeakFactor = 6, Roughness = 7, Treatment = 8, OtherShoulders = 9, MaterialClass = 10,
                         TensileStrength = 11, YieldStrength = 12, HeatTreatment = 13;
// Per support k (1, 2): tag + k.
inline constexpr int16_t PressFit = 20, Bearing = 30, C = 40, C0 = 50, F0 = 60, E = 70, X = 80, Y = 90,
                         Y1 = 100;
// The shoulder after section n: tag + n.
inline constexpr int16_t Shoulder = 1000;
} // namespace checkrow

class ChecksPage {
public:
    ChecksPage(ListControl& list, const LocalisedTexts& texts, const LocaleSource& locale);

    // The settings of the window's shaft; kept while the window lives, stored with the part.
    CheckSettingsRecord record;
    // Why the part's stored settings were not taken, or why the last typed value was not; empty
    // otherwise.
    std::string statusText;

    // Takes a part's stored record (the property's text): none (an older part) gives the
    // defaults; one that cannot be read gives the defaults and says why in statusText.
    void takeStored(const std::optional<std::string>& stored);

    // Fills the settings list for shaft: the fixed rows, one fillet-radius row per shoulder, the
    // bearing rows each support's type needs.
    void fillSettings(const ZELMShafts& shaft);
    // The user's edit of a row: a value that fits goes into the record (an empty text clears an
    // optional one), else statusText says why and the row shows its value again. True when the
    // record changed.
    bool cellChanged(RowHandle row, const ZELMShafts& shaft);

    // Both checks of a calculated design with the record; the tables and the summary follow.
    void calculate(RunState& run, const CalculationState& state);
    // No results (a design edited or not calculated).
    void clearResults();
    const std::optional<SignOff>& results() const { return results_; }

    // The result tables: x, notch, d, S_D, S_F, verdict (with the reason of one not checked);
    // support, bearing, Fr, Fa, P, L10h, Lnmh, verdict.
    std::vector<std::string> notchHeaders() const;
    std::vector<std::string> bearingHeaders() const;
    std::vector<CheckRow> notchRows;
    std::vector<CheckRow> bearingRows;
    // The smallest safeties and the verdicts in one line; empty before a calculation.
    std::string summary;

private:
    const std::string& text(int16_t id) const { return texts_.text(id); }
    std::vector<std::string> choices(int16_t id) const;
    std::string number(double value) const;
    std::string optionalNumber(const std::optional<double>& value) const;
    std::optional<double> parsed(const std::string& typed) const;
    std::string atSupport(const std::string& quantity, int k) const;
    void addNumberRow(int16_t tag, const std::string& label, const std::string& value);
    void addChoiceRow(int16_t tag, const std::string& label, std::vector<std::string> entries, int16_t index);
    bool takeNumber(int16_t tag, const std::string& typed);
    std::string verdictName(Verdict verdict) const;

    ListControl& list_;
    const LocalisedTexts& texts_;
    const LocaleSource& locale_;
    ColumnHandle valueColumn_ = 0;
    std::optional<SignOff> results_;
};

} // namespace zelm
