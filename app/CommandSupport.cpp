// Input files, texts and the Calculate command shared by the subcommands.
#include "CommandSupport.h"

#include "Commands.h"
#include "calc/Placement.h"
#include "model/ShaftLayout.h"
#include "support/Arithmetic.h"
#include "support/EnvironmentLocale.h"
#include "support/InputText.h"
#include "support/OutputFiles.h"
#include "support/PlainNumber.h"
#include "support/ZelmError.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>
#include <utility>

namespace zelm::cli {

void writeOutputFiles(const std::vector<std::pair<std::string, std::string>>& files) {
    try {
        zelm::writeOutputFiles(files);
    } catch (const ZelmError& error) {
        throw CommandExit(kExitUnreadable, error.what());
    }
}

std::string readInputText(const std::string& pathOrDash, const std::string& what) {
    try {
        return zelm::readInputText(pathOrDash, what);
    } catch (const InputError& error) {
        throw CommandExit(kExitUnreadable, error.what());
    }
}

CommandTexts::CommandTexts() {
    if (!loadLocalisedTexts(module_, 8.0, userLocale(), productSettings())) {
        const std::filesystem::path settings = productSettingsFile();
        throw CommandExit(
            kExitRefused,
            "the texts of the installation cannot be read: check ResourcePath in the settings (" +
                (settings.empty() ? std::string("none found; ZELM_SETTINGS names a settings file")
                                  : settings.string()) +
                ")");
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
        throw CommandExit(kExitRefused, item + " stands " + trimmedDecimalText(problem.distanceMm, 3) +
                                            " mm into section " + std::to_string(problem.section) +
                                            ", which is only " +
                                            trimmedDecimalText(problem.sectionLengthMm, 3) + " mm long");
    case PlacementProblem::Kind::BeyondShaft:
        throw CommandExit(kExitRefused, item + " at " + trimmedDecimalText(problem.positionMm, 3) +
                                            " mm lies beyond the shaft (0 to " +
                                            trimmedDecimalText(length, 3) + " mm)");
    case PlacementProblem::Kind::OutOfOrder:
        throw CommandExit(kExitRefused, what + "s are not in ascending order of position (" + item + " at " +
                                            trimmedDecimalText(problem.positionMm, 3) + " mm)");
    }
    throw CommandExit(kExitRefused, item + " does not stand on the shaft");
}

} // namespace

double calculateDesign(RunState& run, CalculationState& state, ResultTables& tables,
                       const CommandTexts& texts, ElasticLineMethod method) {
    ZELMShafts& shaft = run.shaftModel();
    if (const auto problem = validatePlacement(shaft)) {
        refusePlacement(*problem, shaft, 0.0);
    }
    const double length = shaftLengthMm(shaft);
    // The general error each failing step shows is told by the outcome.
    CollectedMessages messages;
    const CalculateOutcome outcome =
        calculateWork(run, state, tables, messages, MaterialDefaults::AsChosen, method);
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
                                            trimmedDecimalText(length, 3) +
                                            " mm long; the results are tabulated " +
                                            "at every millimetre for at most " +
                                            trimmedDecimalText(kMaxSampledLength, 3) + " mm");
    }
    if (outcome == CalculateOutcome::ResultsIncomplete) {
        throw CommandExit(kExitRefused,
                          "the calculation could not be completed: " + texts.text(kGeneralErrorId));
    }
    return length;
}

void addMethodOption(CLI::App& command, ElasticLineMethod& method) {
    std::map<std::string, ElasticLineMethod> names;
    for (ElasticLineMethod m : {ElasticLineMethod::Millimetre, ElasticLineMethod::Exact}) {
        names.emplace(methodName(m), m);
    }
    command
        .add_option(
            "--method", method,
            "Elastic line of the slopes and deflections: millimetre (the default: the trapezoidal rule "
            "at 1 mm steps, positions rounded to whole millimetres, cones at their mean diameter) or "
            "exact (the exact elastic line: positions as they are, cones with their true taper and "
            "their stresses at the diameter at x)")
        ->transform(CLI::CheckedTransformer(names))
        ->default_str(methodName(ElasticLineMethod::Millimetre));
}

} // namespace zelm::cli
