// The settings of the checks as one JSON object, the form a batch line's "settings" and the
// Python module's settings take: the options of the check command and, when wanted, a check
// settings record of its own.
#pragma once

#include "DesignResults.h"
#include "checks/CheckSettingsRecord.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace zelm::cli {

// What the checks of one design are asked with: the options, and the record they complete.
struct CheckInput {
    CheckRequest request;
    CheckSettingsRecord record;
};

// The check input of settings, a JSON object with any of
//   "yield", "tensile", "speed" (numbers), "bearing1", "bearing2" (bearing types), as the options
//   of check; "default_radius" (mm), as --default-radius;
//   "format", "version", "material", "fatigue", "bearings": a check settings record, which then
//   takes the place of fallback ("format" and "version" may be left out; a bearing file it names
//   is read from folder when relative).
// Without a record of its own the input takes fallback (the record of --settings). A key that
// cannot be taken throws SettingError naming it after namePrefix ("settings." for a batch line);
// a refused record names namePrefix without its dot, or "settings".
CheckInput checkInputOf(const ResultJson& settings, const CheckSettingsRecord& fallback,
                        const std::filesystem::path& folder, std::string_view namePrefix);

} // namespace zelm::cli
