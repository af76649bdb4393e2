// Input files, texts and the Calculate command shared by the subcommands.
#include "CommandSupport.h"

#include "Commands.h"
#include "calc/Placement.h"
#include "sketch/ShaftSketch.h"
#include "support/Arithmetic.h"
#include "support/EnvironmentLocale.h"
#include "support/InputText.h"
#include "support/ZelmError.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <utility>

namespace zelm::cli {

std::string readInputText(const std::string& pathOrDash, const std::string& what) {
    try {
        return zelm::readInputText(pathOrDash, what);
    } catch (const InputError& error) {
        throw CommandExit(kExitUnreadable, error.what());
    }
}

CommandTexts::CommandTexts() {
    if (!loadLocalisedTexts(module_, 8.0, userLocale(), productSettings())) {
        throw CommandExit(kExitRefused, "the texts of the installation cannot be read: check ResourcePath in "
                                        "the settings (ZELM_SETTINGS, /etc/xdg/ZELM/ZELM.conf)");
    }
}

std::string formatMillimetres(double value) {
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3);
    std::string text(buffer, result.ptr);
    while (!text.empty() && text.back() == '0') {
        text.pop_back();
    }
    if (!text.empty() && text.back() == '.') {
        text.pop_back();
    }
    return text == "-0" ? "0" : text;
}

double shaftLengthMm(const ZELMShafts& shaft) {
    try {
        return totalShaftLengthMm(shaft);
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

// A design the designer window cannot make: the results would not describe the shaft.
[[noreturn]] void refusePlacement(const PlacementProblem& problem, const ZELMShafts& shaft, double length) {
    const std::string what = problem.item == PlacedKind::Support ? "support" : "load";
    const std::string item = what + " " + std::to_string(problem.index);
    switch (problem.kind) {
    case PlacementProblem::Kind::NoSuchSection:
        throw CommandExit(kExitRefused,
                          item + " stands on section " + std::to_string(problem.section) + "; " +
                              (shaft.Count() == 0
                                   ? std::string("the shaft has no sections")
                                   : "the shaft has sections 1 to " + std::to_string(shaft.Count())));
    case PlacementProblem::Kind::BeyondSection:
        throw CommandExit(kExitRefused, item + " stands " + formatMillimetres(problem.distanceMm) +
                                            " mm into section " + std::to_string(problem.section) +
                                            ", which is only " + formatMillimetres(problem.sectionLengthMm) +
                                            " mm long");
    case PlacementProblem::Kind::BeyondShaft:
        throw CommandExit(kExitRefused, item + " at " + formatMillimetres(problem.positionMm) +
                                            " mm lies beyond the shaft (0 to " + formatMillimetres(length) +
                                            " mm)");
    case PlacementProblem::Kind::OutOfOrder:
        throw CommandExit(kExitRefused, what + "s are not in ascending order of position (" + item + " at " +
                                            formatMillimetres(problem.positionMm) + " mm)");
    }
    throw CommandExit(kExitRefused, item + " does not stand on the shaft");
}

} // namespace

double calculateDesign(RunState& run, CalculationState& state, ResultTables& tables,
                       const CommandTexts& texts) {
    ZELMShafts& shaft = run.shaftModel();
    if (const auto problem = validatePlacement(shaft)) {
        refusePlacement(*problem, shaft, 0.0);
    }
    const double length = shaftLengthMm(shaft);
    // The general error each failing step shows is told by the outcome.
    CollectedMessages messages;
    const CalculateOutcome outcome = calculateWork(run, state, tables, messages, MaterialDefaults::AsChosen);
    switch (outcome) {
    case CalculateOutcome::Calculated:
    case CalculateOutcome::ShaftTooLong:
    case CalculateOutcome::ResultsIncomplete:
        break;
    case CalculateOutcome::TorqueUnbalanced:
        throw CommandExit(kExitRefused, texts.text(kTorqueTextId));
    case CalculateOutcome::SupportsCoincide:
        throw CommandExit(kExitRefused, texts.text(kSupportsTextId));
    case CalculateOutcome::NotTwoSupports:
        throw CommandExit(kExitRefused, "the shaft has " + std::to_string(shaft.SupportCount()) +
                                            " supports; the calculation needs exactly two");
    }
    if (const auto problem = validatePositions(state, length)) {
        refusePlacement(*problem, shaft, length);
    }
    if (outcome == CalculateOutcome::ShaftTooLong) {
        throw CommandExit(kExitRefused, "the calculation could not be completed: the shaft is " +
                                            formatMillimetres(length) +
                                            " mm long; the results are tabulated " +
                                            "at every millimetre for at most " +
                                            formatMillimetres(kMaxSampledLength) + " mm");
    }
    if (outcome == CalculateOutcome::ResultsIncomplete) {
        throw CommandExit(kExitRefused,
                          "the calculation could not be completed: " + texts.text(kGeneralErrorId));
    }
    return length;
}

} // namespace zelm::cli
