#include "checks/CheckSettingsRecord.h"

#include "support/ZelmError.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <set>
#include <sstream>

namespace zelm {

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kFormat = "ZELM check settings";

[[noreturn]] void invalid(const std::string& what) {
    throw ZelmError(ErrorKind::InvalidValue, "check settings: " + what);
}

// Refuses a key of an object that is not among the known ones (a misspelt key would otherwise
// be a silent default).
void onlyKeys(const Json& object, const std::string& where, std::initializer_list<const char*> known) {
    if (!object.is_object()) {
        invalid(where + " must be an object");
    }
    for (const auto& item : object.items()) {
        if (std::none_of(known.begin(), known.end(), [&](const char* k) { return item.key() == k; })) {
            invalid("unknown key \"" + item.key() + "\" in " + where);
        }
    }
}

double number(const Json& object, const char* key, const std::string& where) {
    const Json& value = object.at(key);
    if (!value.is_number()) {
        invalid(where + "." + key + " must be a number");
    }
    const double v = value.get<double>();
    if (!std::isfinite(v)) {
        invalid(where + "." + key + " must be finite");
    }
    return v;
}

double positive(const Json& object, const char* key, const std::string& where) {
    const double v = number(object, key, where);
    if (!(v > 0.0)) {
        invalid(where + "." + key + " must be above 0");
    }
    return v;
}

std::optional<double> optionalPositive(const Json& object, const char* key, const std::string& where) {
    if (!object.contains(key) || object.at(key).is_null()) {
        return std::nullopt;
    }
    return positive(object, key, where);
}

double nonNegative(const Json& object, const char* key, const std::string& where) {
    const double v = number(object, key, where);
    if (v < 0.0) {
        invalid(where + "." + key + " must not be negative");
    }
    return v;
}

std::string text(const Json& object, const char* key, const std::string& where) {
    const Json& value = object.at(key);
    if (!value.is_string()) {
        invalid(where + "." + key + " must be a text");
    }
    return value.get<std::string>();
}

int sectionNumber(const Json& object, const char* key, const std::string& where) {
    const Json& value = object.at(key);
    if (!value.is_number_integer() || value.get<int>() < 1) {
        invalid(where + "." + key + " must be a section number from 1");
    }
    return value.get<int>();
}

void readMaterial(const Json& m, CheckSettingsRecord& r) {
    onlyKeys(m, "material", {"class", "tensile_strength_MPa", "yield_strength_MPa", "d_eff_mm"});
    if (m.contains("class") && !m.at("class").is_null()) {
        const std::string key = text(m, "class", "material");
        r.materialClass = din743::materialClassNamed(key);
        if (!r.materialClass) {
            invalid("material.class \"" + key +
                    "\" is none of structural, quenched-tempered, case-hardening, case-hardening-crnimo, "
                    "nitriding");
        }
    }
    r.tensileStrength = optionalPositive(m, "tensile_strength_MPa", "material");
    r.yieldStrength = optionalPositive(m, "yield_strength_MPa", "material");
    r.dEff = optionalPositive(m, "d_eff_mm", "material");
}

void readFatigue(const Json& f, CheckSettingsRecord& r) {
    const std::string w = "fatigue";
    onlyKeys(f, w,
             {"load_case", "torsion", "peak_factor", "S_min", "roughness_um", "section_roughness_um",
              "treatment", "K_V", "fillet_radii_mm", "default_radius_mm", "press_fit"});
    if (f.contains("load_case")) {
        const Json& value = f.at("load_case");
        if (!value.is_number_integer() || (value.get<int>() != 1 && value.get<int>() != 2)) {
            invalid("fatigue.load_case must be 1 or 2");
        }
        r.loadCase = value.get<int>() == 1 ? din743::LoadCase::Constant : din743::LoadCase::Proportional;
    }
    if (f.contains("torsion")) {
        const std::string key = text(f, "torsion", w);
        if (key == "static") {
            r.torsion = TorsionKind::Static;
        } else if (key == "pulsating") {
            r.torsion = TorsionKind::Pulsating;
        } else if (key == "alternating") {
            r.torsion = TorsionKind::Alternating;
        } else {
            invalid("fatigue.torsion \"" + key + "\" is none of static, pulsating, alternating");
        }
    }
    if (f.contains("peak_factor")) {
        r.peakFactor = number(f, "peak_factor", w);
        if (r.peakFactor < 1.0) {
            invalid("fatigue.peak_factor must be 1 or more");
        }
    }
    if (f.contains("S_min")) {
        r.sMin = positive(f, "S_min", w);
    }
    if (f.contains("roughness_um")) {
        r.roughness = nonNegative(f, "roughness_um", w);
    }
    if (f.contains("section_roughness_um")) {
        const Json& list = f.at("section_roughness_um");
        if (!list.is_array()) {
            invalid("fatigue.section_roughness_um must be a list");
        }
        for (const Json& item : list) {
            onlyKeys(item, "fatigue.section_roughness_um[]", {"section", "Rz_um"});
            r.sectionRoughness[sectionNumber(item, "section", "section_roughness_um[]")] =
                nonNegative(item, "Rz_um", "section_roughness_um[]");
        }
    }
    if (f.contains("treatment")) {
        const std::string key = text(f, "treatment", w);
        const auto treatment = din743::treatmentNamed(key);
        if (!treatment) {
            invalid(
                "fatigue.treatment \"" + key +
                "\" is none of none, nitrided, case-hardened, induction-hardened, cold-rolled, shot-peened");
        }
        r.treatment = *treatment;
    }
    if (f.contains("K_V")) {
        r.kv = positive(f, "K_V", w);
    }
    if (f.contains("fillet_radii_mm")) {
        const Json& list = f.at("fillet_radii_mm");
        if (!list.is_array()) {
            invalid("fatigue.fillet_radii_mm must be a list");
        }
        for (const Json& item : list) {
            onlyKeys(item, "fatigue.fillet_radii_mm[]", {"after_section", "r_mm"});
            r.filletRadii[sectionNumber(item, "after_section", "fillet_radii_mm[]")] =
                positive(item, "r_mm", "fillet_radii_mm[]");
        }
    }
    r.defaultRadius = optionalPositive(f, "default_radius_mm", w);
    if (f.contains("press_fit")) {
        const Json& list = f.at("press_fit");
        if (!list.is_array() || list.size() != 2 || !list[0].is_boolean() || !list[1].is_boolean()) {
            invalid("fatigue.press_fit must be two booleans, one per support");
        }
        r.pressFit = {list[0].get<bool>(), list[1].get<bool>()};
    }
}

BearingSettings readBearing(const Json& b, const std::string& w) {
    onlyKeys(b, w,
             {"type", "designation", "from_file", "C_N", "C0_N", "f0", "e", "X", "Y", "Y1", "Cu_N", "dm_mm"});
    BearingSettings s;
    if (b.contains("from_file")) {
        s.fromFile = text(b, "from_file", w);
    }
    if (b.contains("type")) {
        const std::string key = text(b, "type", w);
        const auto type = bearingTypeNamed(key);
        if (!type) {
            invalid(w + ".type \"" + key + "\" is not a bearing type");
        }
        s.bearing.type = *type;
    } else if (s.fromFile.empty()) {
        invalid(w + " needs a type (or from_file)");
    }
    if (b.contains("designation")) {
        s.bearing.designation = text(b, "designation", w);
    }
    // A bearing whose C is not known yet (a type chosen in the designer) is kept: its life is
    // then "not checked".
    s.bearing.C = optionalPositive(b, "C_N", w).value_or(0.0);
    for (auto [key, target] : {std::pair<const char*, double*>{"C0_N", &s.bearing.C0},
                               {"f0", &s.bearing.f0},
                               {"e", &s.bearing.e},
                               {"X", &s.bearing.X},
                               {"Y", &s.bearing.Y},
                               {"Y1", &s.bearing.Y1}}) {
        if (b.contains(key)) {
            *target = nonNegative(b, key, w);
        }
    }
    s.bearing.Cu = optionalPositive(b, "Cu_N", w);
    s.bearing.dm = optionalPositive(b, "dm_mm", w);
    return s;
}

void readBearings(const Json& b, CheckSettingsRecord& r) {
    const std::string w = "bearings";
    onlyKeys(b, w,
             {"file", "supports", "speed_rpm", "required_life_h", "reliability_percent", "lubrication"});
    if (b.contains("file")) {
        r.bearingFile = text(b, "file", w);
    }
    if (b.contains("supports")) {
        const Json& list = b.at("supports");
        if (!list.is_array() || list.size() > 2) {
            invalid("bearings.supports must be a list of up to two bearings (support 1, support 2)");
        }
        for (std::size_t j = 0; j < list.size(); ++j) {
            if (!list[j].is_null()) {
                r.bearings[j] = readBearing(list[j], "bearings.supports[" + std::to_string(j) + "]");
            }
        }
    }
    r.speed = optionalPositive(b, "speed_rpm", w);
    r.requiredHours = optionalPositive(b, "required_life_h", w);
    if (b.contains("reliability_percent")) {
        r.reliability = number(b, "reliability_percent", w);
        if (!iso281::reliabilityFactor(r.reliability)) {
            invalid("bearings.reliability_percent must be one of ISO 281's values (90, 95, 96, 97, 98, 99, "
                    "99.2 ... 99.95)");
        }
    }
    if (b.contains("lubrication") && !b.at("lubrication").is_null()) {
        const Json& l = b.at("lubrication");
        onlyKeys(l, "bearings.lubrication", {"viscosity_mm2_s", "contamination"});
        iso281::Lubrication lubrication;
        lubrication.viscosity = positive(l, "viscosity_mm2_s", "bearings.lubrication");
        lubrication.contamination = nonNegative(l, "contamination", "bearings.lubrication");
        if (lubrication.contamination > 1.0) {
            invalid("bearings.lubrication.contamination must lie in 0 to 1");
        }
        r.lubrication = lubrication;
    }
}

Json bearingJson(const BearingSettings& s) {
    const iso281::Bearing& b = s.bearing;
    Json out{{"type", bearingSlopeLimit(b.type).key}, {"designation", b.designation}};
    if (!s.fromFile.empty()) {
        out["from_file"] = s.fromFile;
    }
    out["C_N"] = b.C > 0.0 ? Json(b.C) : Json();
    out["C0_N"] = b.C0;
    out["f0"] = b.f0;
    out["e"] = b.e;
    out["X"] = b.X;
    out["Y"] = b.Y;
    out["Y1"] = b.Y1;
    out["Cu_N"] = optionalJson(b.Cu);
    out["dm_mm"] = optionalJson(b.dm);
    return out;
}

std::vector<std::string> splitCsvLine(const std::string& line) {
    std::vector<std::string> cells;
    std::string cell;
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                cell += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            cells.push_back(cell);
            cell.clear();
        } else if (c != '\r') {
            cell += c;
        }
    }
    cells.push_back(cell);
    for (std::string& c : cells) {
        const auto first = c.find_first_not_of(" \t");
        const auto last = c.find_last_not_of(" \t");
        c = first == std::string::npos ? std::string() : c.substr(first, last - first + 1);
    }
    return cells;
}

} // namespace

const char* torsionKindKey(TorsionKind kind) {
    switch (kind) {
    case TorsionKind::Static:
        return "static";
    case TorsionKind::Pulsating:
        return "pulsating";
    case TorsionKind::Alternating:
        return "alternating";
    }
    return "";
}

double CheckSettingsRecord::roughnessOf(int section) const {
    const auto it = sectionRoughness.find(section);
    return it == sectionRoughness.end() ? roughness : it->second;
}

std::optional<double> CheckSettingsRecord::filletRadiusAfter(int section) const {
    const auto it = filletRadii.find(section);
    if (it != filletRadii.end()) {
        return it->second;
    }
    return defaultRadius;
}

void takeRecordSettings(const CheckSettingsRecord& record, CheckSettings& settings) {
    for (std::size_t j = 0; j < 2; ++j) {
        settings.bearings[j] =
            record.bearings[j] ? record.bearings[j]->bearing.type : BearingType::DeepGrooveBall;
    }
    settings.speedRpm = record.speed;
}

CheckSettingsRecord parseCheckSettings(const std::string& text) {
    Json json;
    try {
        json = Json::parse(text);
    } catch (const Json::parse_error& error) {
        invalid(std::string("not JSON (") + error.what() + ")");
    }
    onlyKeys(json, "the record", {"format", "version", "material", "fatigue", "bearings"});
    if (!json.contains("format") || json.at("format") != kFormat) {
        invalid(std::string("\"format\" must be \"") + kFormat + "\"");
    }
    if (!json.contains("version") || !json.at("version").is_number_integer()) {
        invalid("\"version\" must be a whole number");
    }
    const int version = json.at("version").get<int>();
    if (version < 1 || version > CheckSettingsRecord::kVersion) {
        invalid("version " + std::to_string(version) + " is not one this program reads (1 to " +
                std::to_string(CheckSettingsRecord::kVersion) + ")");
    }
    CheckSettingsRecord record;
    if (json.contains("material")) {
        readMaterial(json.at("material"), record);
    }
    if (json.contains("fatigue")) {
        readFatigue(json.at("fatigue"), record);
    }
    if (json.contains("bearings")) {
        readBearings(json.at("bearings"), record);
    }
    return record;
}

namespace {

Json recordJson(const CheckSettingsRecord& r) {
    Json out;
    out["format"] = kFormat;
    out["version"] = CheckSettingsRecord::kVersion;
    out["material"] = {{"class", r.materialClass ? Json(din743::materialClassKey(*r.materialClass)) : Json()},
                       {"tensile_strength_MPa", optionalJson(r.tensileStrength)},
                       {"yield_strength_MPa", optionalJson(r.yieldStrength)},
                       {"d_eff_mm", optionalJson(r.dEff)}};
    Json sectionRoughness = Json::array();
    for (const auto& [section, rz] : r.sectionRoughness) {
        sectionRoughness.push_back({{"section", section}, {"Rz_um", rz}});
    }
    Json radii = Json::array();
    for (const auto& [section, radius] : r.filletRadii) {
        radii.push_back({{"after_section", section}, {"r_mm", radius}});
    }
    out["fatigue"] = {{"load_case", static_cast<int>(r.loadCase)},
                      {"torsion", torsionKindKey(r.torsion)},
                      {"peak_factor", r.peakFactor},
                      {"S_min", r.sMin},
                      {"roughness_um", r.roughness},
                      {"section_roughness_um", sectionRoughness},
                      {"treatment", din743::treatmentKey(r.treatment)},
                      {"K_V", r.kv},
                      {"fillet_radii_mm", radii},
                      {"default_radius_mm", optionalJson(r.defaultRadius)},
                      {"press_fit", {r.pressFit[0], r.pressFit[1]}}};
    Json supports = Json::array();
    for (const auto& b : r.bearings) {
        supports.push_back(b ? bearingJson(*b) : Json());
    }
    Json bearings;
    if (!r.bearingFile.empty()) {
        bearings["file"] = r.bearingFile;
    }
    bearings["supports"] = supports;
    bearings["speed_rpm"] = optionalJson(r.speed);
    bearings["required_life_h"] = optionalJson(r.requiredHours);
    bearings["reliability_percent"] = r.reliability;
    bearings["lubrication"] = r.lubrication ? Json{{"viscosity_mm2_s", r.lubrication->viscosity},
                                                   {"contamination", r.lubrication->contamination}}
                                            : Json();
    out["bearings"] = bearings;
    return out;
}

} // namespace

std::string checkSettingsJson(const CheckSettingsRecord& record) {
    return recordJson(record).dump(2) + "\n";
}

std::string checkSettingsLine(const CheckSettingsRecord& record) {
    return recordJson(record).dump();
}

std::vector<std::pair<std::string, iso281::Bearing>> parseBearingFile(const std::string& csv) {
    std::istringstream in(csv);
    std::string line;
    std::vector<std::string> header;
    std::vector<std::pair<std::string, iso281::Bearing>> rows;
    int lineNumber = 0;
    auto fail = [&](const std::string& what) {
        throw ZelmError(ErrorKind::InvalidValue,
                        "bearing file, line " + std::to_string(lineNumber) + ": " + what);
    };
    const std::set<std::string> known{"designation", "type", "C_N", "C0_N", "f0",   "e",
                                      "X",           "Y",    "Y1",  "Cu_N", "dm_mm"};
    while (std::getline(in, line)) {
        ++lineNumber;
        if (line.find_first_not_of(" \t\r") == std::string::npos ||
            line[line.find_first_not_of(" \t")] == '#') {
            continue;
        }
        const std::vector<std::string> cells = splitCsvLine(line);
        if (header.empty()) {
            header = cells;
            for (const std::string& name : header) {
                if (known.count(name) == 0) {
                    fail("unknown column \"" + name + "\"");
                }
            }
            for (const char* needed : {"designation", "type", "C_N"}) {
                if (std::find(header.begin(), header.end(), needed) == header.end()) {
                    fail(std::string("the header needs the column ") + needed);
                }
            }
            continue;
        }
        if (cells.size() != header.size()) {
            fail("expected " + std::to_string(header.size()) + " values, found " +
                 std::to_string(cells.size()));
        }
        std::string designation;
        iso281::Bearing b;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const std::string& name = header[i];
            const std::string& cell = cells[i];
            if (name == "designation") {
                designation = cell;
                continue;
            }
            if (name == "type") {
                const auto type = bearingTypeNamed(cell);
                if (!type) {
                    fail("\"" + cell + "\" is not a bearing type");
                }
                b.type = *type;
                continue;
            }
            if (cell.empty()) {
                continue;
            }
            double value = 0.0;
            std::size_t used = 0;
            try {
                value = std::stod(cell, &used);
            } catch (const std::exception&) {
                used = 0;
            }
            if (used != cell.size() || !std::isfinite(value) || value < 0.0) {
                fail(name + " \"" + cell + "\" is not a number of 0 or more (a point as decimal separator)");
            }
            if (name == "C_N") {
                b.C = value;
            } else if (name == "C0_N") {
                b.C0 = value;
            } else if (name == "f0") {
                b.f0 = value;
            } else if (name == "e") {
                b.e = value;
            } else if (name == "X") {
                b.X = value;
            } else if (name == "Y") {
                b.Y = value;
            } else if (name == "Y1") {
                b.Y1 = value;
            } else if (name == "Cu_N") {
                b.Cu = value;
            } else if (name == "dm_mm") {
                b.dm = value;
            }
        }
        if (designation.empty()) {
            fail("a row needs a designation");
        }
        b.designation = designation;
        rows.emplace_back(designation, b);
    }
    return rows;
}

void takeBearingsFromFile(CheckSettingsRecord& record,
                          const std::vector<std::pair<std::string, iso281::Bearing>>& rows) {
    for (auto& slot : record.bearings) {
        if (!slot || slot->fromFile.empty()) {
            continue;
        }
        const auto it = std::find_if(rows.begin(), rows.end(),
                                     [&](const auto& row) { return row.first == slot->fromFile; });
        if (it == rows.end()) {
            throw ZelmError(ErrorKind::InvalidValue,
                            "check settings: the bearing file has no bearing \"" + slot->fromFile + "\"");
        }
        slot->bearing = it->second;
    }
}

Json optionalJson(const std::optional<double>& value) {
    return value && std::isfinite(*value) ? Json(*value) : Json();
}

} // namespace zelm
