#include "CheckSettingsInput.h"

#include "CheckCommandsSignOff.h"
#include "support/ZelmError.h"

#include <cmath>
#include <initializer_list>
#include <string>

namespace zelm::cli {

namespace {

constexpr std::initializer_list<const char*> kOptionKeys{"yield",    "tensile",  "speed",
                                                         "bearing1", "bearing2", "default_radius"};
constexpr std::initializer_list<const char*> kRecordKeys{"format", "version", "material", "fatigue",
                                                         "bearings"};

bool oneOf(const std::string& key, std::initializer_list<const char*> keys) {
    for (const char* known : keys) {
        if (key == known) {
            return true;
        }
    }
    return false;
}

class SettingsReader {
public:
    SettingsReader(const ResultJson& settings, std::string_view prefix)
        : settings_(settings), prefix_(prefix) {}

    std::string name(const char* key) const { return std::string(prefix_) + key; }

    std::optional<double> number(const char* key) const {
        const auto found = settings_.find(key);
        if (found == settings_.end() || found->is_null()) {
            return std::nullopt;
        }
        if (!found->is_number()) {
            throw SettingError(name(key), "not a number");
        }
        return found->get<double>();
    }

    std::optional<std::string> text(const char* key) const {
        const auto found = settings_.find(key);
        if (found == settings_.end() || found->is_null()) {
            return std::nullopt;
        }
        if (!found->is_string()) {
            throw SettingError(name(key), "not a text");
        }
        return found->get<std::string>();
    }

private:
    const ResultJson& settings_;
    std::string_view prefix_;
};

} // namespace

CheckInput checkInputOf(const ResultJson& settings, const CheckSettingsRecord& fallback,
                        const std::filesystem::path& folder, std::string_view namePrefix) {
    std::string whole(namePrefix);
    if (!whole.empty() && whole.back() == '.') {
        whole.pop_back();
    }
    if (whole.empty()) {
        whole = "settings";
    }
    if (!settings.is_object()) {
        throw SettingError(whole, "not an object");
    }
    ResultJson record = ResultJson::object();
    for (auto it = settings.begin(); it != settings.end(); ++it) {
        if (oneOf(it.key(), kRecordKeys)) {
            record[it.key()] = it.value();
        } else if (!oneOf(it.key(), kOptionKeys)) {
            throw SettingError(
                std::string(namePrefix) + it.key(),
                "not a setting (yield, tensile, speed, bearing1, bearing2, default_radius, or a "
                "check settings record's format, version, material, fatigue, bearings)");
        }
    }
    const SettingsReader reader(settings, namePrefix);
    CheckInput input;
    input.request.yieldStrength = reader.number("yield");
    input.request.tensileStrength = reader.number("tensile");
    input.request.speedRpm = reader.number("speed");
    input.request.bearing1 = reader.text("bearing1");
    input.request.bearing2 = reader.text("bearing2");
    if (record.empty()) {
        input.record = fallback;
    } else {
        // The record's format and version, when left out, are those this program writes.
        const ResultJson current = ResultJson::parse(checkSettingsJson(CheckSettingsRecord{}));
        for (const char* key : {"format", "version"}) {
            if (!record.contains(key)) {
                record[key] = current.at(key);
            }
        }
        try {
            input.record = checkSettingsFromText(record.dump(), folder);
        } catch (const ZelmError& error) {
            throw SettingError(whole, std::string("the check settings record: ") + error.what());
        } catch (const CommandExit& error) {
            throw SettingError(whole, error.what());
        }
    }
    if (const auto radius = reader.number("default_radius")) {
        if (!(*radius > 0.0 && std::isfinite(*radius))) {
            throw SettingError(reader.name("default_radius"),
                               "a fillet radius (mm) must be a number above 0");
        }
        input.record.defaultRadius = radius;
    }
    return input;
}

} // namespace zelm::cli
