// The check settings: what the fatigue and bearing-life checks need beyond the design text
// (fillet radii, roughness, treatment, press fits, the material's DIN 743 class and strengths,
// the loads' kind, the bearings, speed and required life). A record of its own, versioned JSON,
// read and written by the command line, the designer and the part's second property set. The
// format is documented in docs/checks.md.
#pragma once

#include "checks/BearingLife.h"
#include "checks/Din743.h"

#include <nlohmann/json.hpp>

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zelm {

// How the torque varies while the shaft turns: static (constant), pulsating (0 to the maximum)
// or alternating (reversing).
enum class TorsionKind { Static, Pulsating, Alternating };
const char* torsionKindKey(TorsionKind kind);

struct BearingSettings {
    iso281::Bearing bearing;
    // The row of the user's bearing file to take (with the file named in the record); the typed
    // values above stay as they are otherwise.
    std::string fromFile;
};

struct CheckSettingsRecord {
    static constexpr int kVersion = 1;

    // Material (empty: the material file's DIN 743 row of the design's material).
    std::optional<din743::MaterialClass> materialClass;
    std::optional<double> tensileStrength; // sigma_B at the reference diameter, N/mm^2
    std::optional<double> yieldStrength;   // sigma_S at the reference diameter, N/mm^2
    std::optional<double> dEff;            // mm; empty: the largest diameter of the shaft

    // Fatigue.
    din743::LoadCase loadCase = din743::LoadCase::Proportional;
    TorsionKind torsion = TorsionKind::Static;
    double peakFactor = 1.0;
    double sMin = 1.2;
    double roughness = 6.3;                 // Rz for every section without its own, um
    std::map<int, double> sectionRoughness; // section number (1-based) -> Rz, um
    din743::Treatment treatment = din743::Treatment::None;
    double kv = 1.0;
    std::map<int, double> filletRadii;   // shoulder after section n (1-based) -> r, mm
    std::optional<double> defaultRadius; // for every shoulder without its own, mm
    std::array<bool, 2> pressFit{false, false};

    // Bearings.
    std::string bearingFile; // the user's bearing CSV file, relative to the record's folder
    std::array<std::optional<BearingSettings>, 2> bearings;
    std::optional<double> speed;         // rpm
    std::optional<double> requiredHours; // h
    double reliability = 90.0;           // %
    std::optional<iso281::Lubrication> lubrication;

    double roughnessOf(int section) const;
    // The radius of the shoulder after section n: its own, else the default; none when unknown.
    std::optional<double> filletRadiusAfter(int section) const;
};

// Reads the JSON text of a record. Throws ZelmError(InvalidValue) naming the key on a malformed
// text, an unknown key, a value of the wrong kind or outside its range, or a newer version.
CheckSettingsRecord parseCheckSettings(const std::string& json);
// A number as JSON: null when there is none or it is not finite. Every JSON the product writes
// spells an absent number so.
nlohmann::ordered_json optionalJson(const std::optional<double>& value);

// The JSON text of a record, every key written (defaults included), for a file or the part.
std::string checkSettingsJson(const CheckSettingsRecord& record);
// The same JSON on one line, as a part stores it beside its design.
std::string checkSettingsLine(const CheckSettingsRecord& record);

// The static checks' settings a record gives: each support's bearing type (a deep-groove ball
// bearing where it names none) and the operating speed.
void takeRecordSettings(const CheckSettingsRecord& record, CheckSettings& settings);

// The user's bearing file: CSV with a header line naming the columns designation, type, C_N and
// any of C0_N, f0, e, X, Y, Y1, Cu_N, dm_mm (docs/checks.md). Throws ZelmError(InvalidValue)
// with the line number on a malformed row.
std::vector<std::pair<std::string, iso281::Bearing>> parseBearingFile(const std::string& csv);
// Fills the bearings that name a row of the file; throws ZelmError(InvalidValue) for a name the
// file does not hold.
void takeBearingsFromFile(CheckSettingsRecord& record,
                          const std::vector<std::pair<std::string, iso281::Bearing>>& rows);

} // namespace zelm
