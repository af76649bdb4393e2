// Input files, texts and the Calculate command shared by the subcommands.
#include "CommandSupport.h"

#include "Commands.h"
#include "model/ShaftLayout.h"
#include "support/Arithmetic.h"
#include "support/EnvironmentLocale.h"
#include "support/PlainNumber.h"
#include "support/ZelmError.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <utility>

namespace zelm::cli {

std::string readInputText(const std::string& pathOrDash, const std::string& what) {
    if (pathOrDash == "-") {
        std::ostringstream buffer;
        buffer << std::cin.rdbuf();
        if (std::cin.bad()) {
            throw CommandExit(kExitUnreadable, "standard input: the " + what + " cannot be read");
        }
        return buffer.str();
    }
    std::error_code error;
    if (std::filesystem::is_directory(pathOrDash, error)) {
        throw CommandExit(kExitUnreadable, pathOrDash + ": is a folder, not a " + what);
    }
    std::ifstream file(pathOrDash, std::ios::binary);
    if (!file) {
        throw CommandExit(kExitUnreadable, pathOrDash + ": the " + what + " cannot be opened");
    }
    std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (file.bad()) {
        throw CommandExit(kExitUnreadable, pathOrDash + ": the " + what + " cannot be read");
    }
    return text;
}

CommandTexts::CommandTexts() : loaded_(loadLocalisedTexts(module_, 8.0, userLocale(), productSettings())) {
    if (loaded_) {
        texts_ = module_.texts;
    }
    const std::pair<int16_t, const char*> fallbacks[] = {
        {69, "x"},
        {70, "y"},
        {71, "z"},
        {73, "Shear force"},
        {74, "Bending moment"},
        {75, "Slope"},
        {76, "Deflection"},
        {77, "Bending stress"},
        {78, "Shear stress"},
        {79, "Torsional stress"},
        {80, "Axial stress"},
        {81, "xy plane"},
        {82, "xz plane"},
        {83, "Resultant"},
        {85, "Position x"},
        {86, "Value"},
        {87, "Reaction, support"},
        {88, "Slope at support"},
        {89, "Deflection at load"},
        {94, "The torques of the load stations must add up to zero."},
        {95, "mm"},
        {96, "N/mm²"},
        {97, "N"},
        {98, "rad"},
        {99, "N·m"},
        {108, "kg/m³"},
        {113, "Two supports stand at the same position."},
        {125, "The material database cannot be opened. Check the installation's data folder and database "
              "settings."},
        {kGeneralErrorId, "The operation could not be completed."},
    };
    for (const auto& [id, text] : fallbacks) {
        if (texts_.text(id).empty()) {
            texts_.setText(id, text);
        }
    }
}

double shaftLengthMm(const ZELMShafts& shaft) {
    try {
        return ShaftLayout(shaft).totalLength();
    } catch (const ZelmError&) {
        throw CommandExit(kExitRefused, "the sections add up to a shaft too long to calculate or draw");
    }
}

namespace detail {

void refuseNonFinite(const std::string& where) {
    throw CommandExit(kExitRefused, "the result " + where + " overflows; no result is printed");
}

} // namespace detail

namespace {

constexpr int16_t kTorqueTextId = 94;
constexpr int16_t kSupportsTextId = 113;

// Every support and load must stand on a section of the shaft, within its length, as the
// designer window keeps them; otherwise the results would not describe the shaft.
void refuseMisplacedItems(const ZELMShafts& shaft) {
    auto check = [&](const char* what, int16_t index, int16_t section, double distance) {
        const std::string item = std::string(what) + " " + std::to_string(index);
        if (section < 1 || section > shaft.Count()) {
            throw CommandExit(kExitRefused, item + " stands on section " + std::to_string(section) + "; " +
                                                (shaft.Count() == 0 ? std::string("the shaft has no sections")
                                                                    : "the shaft has sections 1 to " +
                                                                          std::to_string(shaft.Count())));
        }
        if (distance > shaft.Section1(section).Length()) {
            throw CommandExit(kExitRefused,
                              item + " stands " + trimmedDecimalText(distance * 1000.0, 3) +
                                  " mm into section " + std::to_string(section) + ", which is only " +
                                  trimmedDecimalText(shaft.Section1(section).Length() * 1000.0, 3) +
                                  " mm long");
        }
    };
    for (int16_t j = 1; j <= shaft.SupportCount(); ++j) {
        check("support", j, shaft.Supports(j).ElementNumber(), shaft.Supports(j).SupportDistance());
    }
    for (int16_t j = 1; j <= shaft.LoadCount(); ++j) {
        check("load", j, shaft.Loads(j).ElementNumber(), shaft.Loads(j).loadDistance());
    }
}

} // namespace

double calculateDesign(RunState& run, CalculationState& state, ResultTables& tables,
                       CollectedMessages& messages, const CommandTexts& texts) {
    ZELMShafts& shaft = run.shaftModel();
    refuseMisplacedItems(shaft);
    const double length = shaftLengthMm(shaft);
    switch (calculateWork(run, state, tables, messages, MaterialDefaults::AsChosen)) {
    case CalculateOutcome::Calculated:
        break;
    case CalculateOutcome::TorqueUnbalanced:
        throw CommandExit(kExitRefused, texts.text(kTorqueTextId));
    case CalculateOutcome::SupportsCoincide:
        throw CommandExit(kExitRefused, texts.text(kSupportsTextId));
    case CalculateOutcome::NotTwoSupports:
        throw CommandExit(kExitRefused, "the shaft has " + std::to_string(shaft.SupportCount()) +
                                            " supports; the calculation needs exactly two");
    }

    // Designs the designer window cannot make: the results would not describe the shaft.
    auto refuseOutside = [&](const std::vector<double>& positions, const char* what) {
        for (std::size_t j = 1; j < positions.size(); ++j) {
            if (positions[j] < 0.0 || positions[j] > length + lengthMargin(length)) {
                throw CommandExit(kExitRefused, std::string(what) + " " + std::to_string(j) + " at " +
                                                    trimmedDecimalText(positions[j], 3) +
                                                    " mm lies beyond the shaft (0 to " +
                                                    trimmedDecimalText(length, 3) + " mm)");
            }
            if (j > 1 && positions[j] < positions[j - 1]) {
                throw CommandExit(kExitRefused, std::string(what) +
                                                    "s are not in ascending order of position (" +
                                                    std::string(what) + " " + std::to_string(j) + " at " +
                                                    trimmedDecimalText(positions[j], 3) + " mm)");
            }
        }
    };
    refuseOutside(state.supportPosition, "support");
    refuseOutside(state.loadPosition, "load");
    if (!messages.shown.empty()) {
        if (length > kMaxSampledLength) {
            throw CommandExit(kExitRefused, "the calculation could not be completed: the shaft is " +
                                                trimmedDecimalText(length, 3) +
                                                " mm long; the results are tabulated " +
                                                "at every millimetre for at most " +
                                                trimmedDecimalText(kMaxSampledLength, 3) + " mm");
        }
        throw CommandExit(kExitRefused,
                          "the calculation could not be completed: " + texts.text(kGeneralErrorId));
    }
    return length;
}

} // namespace zelm::cli
