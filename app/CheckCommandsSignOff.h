// The sign-off checks of the check and report commands: reading the check settings record,
// running fatigue by DIN 743 at every notch and the bearings' rating life by ISO 281 on a
// calculated design, and their JSON and text.
#pragma once

#include "checks/CheckSettingsRecord.h"
#include "checks/SignOffChecks.h"
#include "model/RunState.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <ostream>
#include <string>

namespace zelm::cli {

// The record of path (empty: the defaults), with the bearing file it names read from beside it,
// and a default fillet radius from the command line. Refusals throw CommandExit.
CheckSettingsRecord readCheckSettings(const std::string& path, const std::optional<double>& defaultRadius);

struct SignOff {
    FatigueCheck fatigue;
    BearingLifeCheck lives;
};
// speed: the command line's, which wins over the record's.
SignOff runSignOffChecks(RunState& run, const CalculationState& state,
                         const CheckSettingsRecord& record, const std::optional<double>& speed);

nlohmann::ordered_json fatigueJson(const FatigueCheck& check);
nlohmann::ordered_json bearingLivesJson(const BearingLifeCheck& check);
// The notch table and the bearing lives, every factor, in the user's locale.
void printSignOff(std::ostream& out, const SignOff& signOff);

} // namespace zelm::cli
