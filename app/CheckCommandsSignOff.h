// The sign-off checks of the check and report commands: reading the check settings record, and
// the JSON and text of fatigue by DIN 743 at every notch and the bearings' rating life by ISO 281.
#pragma once

#include "checks/CheckSettingsRecord.h"
#include "checks/SignOffChecks.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

namespace zelm::cli {

// The record of a JSON text, with the bearing file it names read from folder (when relative).
// Throws ZelmError for a record refused, CommandExit for a bearing file that cannot be read.
CheckSettingsRecord checkSettingsFromText(const std::string& text, const std::filesystem::path& folder);
// The record of path (empty: the defaults), with the bearing file it names read from beside it,
// and a default fillet radius from the command line. Refusals throw CommandExit.
CheckSettingsRecord readCheckSettings(const std::string& path, const std::optional<double>& defaultRadius);

nlohmann::ordered_json fatigueJson(const FatigueCheck& check);
nlohmann::ordered_json bearingLivesJson(const BearingLifeCheck& check);
// The notch table and the bearing lives, every factor, in the user's locale.
void printSignOff(std::ostream& out, const SignOff& signOff);

} // namespace zelm::cli
