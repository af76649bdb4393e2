// What several subcommands share: reading an input file, the installation's texts, the window's
// messages kept for the end of a command, and the Calculate command run on a design file.
#pragma once

#include "calc/CalculationState.h"
#include "model/RunState.h"
#include "results/ResultTables.h"
#include "support/LocalisedTexts.h"
#include "support/MessageSink.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

namespace zelm::cli {

// The help of a FILE argument that takes a design file, and the help pages' pointer to the
// design text's description.
inline constexpr const char* kDesignFileHelp =
    "Design file (one design text: fields joined by #ER#, lengths in metres), or - for standard input";
inline constexpr const char* kDesignTextFooter =
    "The design text, field by field with an annotated example: docs/design-text.md";
// What the stresses shown are: the help pages of calc, graph, check and report say it.
inline constexpr const char* kStressNote =
    "Shear stresses are the mean shear stress V/A over the full cross-section (the peak in a round\n"
    "section is 4/3 of it). A cone counts with its mean diameter in areas, weights and stresses (its\n"
    "stresses at the diameter at x with --method exact and in the strength check); a groove or\n"
    "keyway section with its outer diameter.";
// How the verification's deviations are signed: the help pages of check and report say it.
inline constexpr const char* kDeviationNote =
    "Verification deviations are 100*(program - exact)/|exact| in %: positive when the program's\n"
    "value lies above the exact one, so on a negative quantity (a downward deflection, a negative\n"
    "slope) a positive deviation means smaller in magnitude.";

// The whole content of a file, or of standard input for "-". A folder, a file that cannot be
// opened or read throws CommandExit(kExitUnreadable, ...) naming the file; what names it in
// messages ("design file", "script").
std::string readInputText(const std::string& pathOrDash, const std::string& what);

// Writes the outputs of a command (file and content), all of them or none (support/OutputFiles.h);
// a file that cannot be written throws CommandExit(kExitUnreadable, ...) naming it and the reason.
void writeOutputFiles(const std::vector<std::pair<std::string, std::string>>& files);

// The installation's texts (settings → resource file) with the material names. A resource file
// that cannot be read throws CommandExit(kExitRefused, ...): every text a command prints comes
// from it.
class CommandTexts {
public:
    CommandTexts();
    const LocalisedTexts& texts() const { return module_.texts; }
    const std::string& text(int16_t id) const { return module_.texts.text(id); }
    // The texts as read, with the material names.
    const ModuleTexts& module() const { return module_; }

private:
    ModuleTexts module_;
};

// The window's message boxes during a command, kept to be reported when it ends.
class CollectedMessages : public MessageSink {
public:
    void showMessage(int16_t textId, MessageIcon, int16_t) override { shown.push_back(textId); }
    std::vector<int16_t> shown;
};

// The total shaft length in mm, as the sketch and the graphs take it. A length that overflows
// is a design the commands refuse: CommandExit(kExitRefused, ...).
double shaftLengthMm(const ZELMShafts& shaft);

// The Calculate command on a design read from a file, as calc, graph and the results page run
// it: the supports and loads must stand on their sections, then the torque check, the support
// positions, clearResults, the calculation run with the material from the text (a modulus of
// elasticity of 0 becomes 210000, a specific mass of 0 7850) and the nine tables. Every refusal
// throws CommandExit(kExitRefused, ...) with the window's text (94, 113) or a plain message: a
// shaft without exactly two supports, supports or loads beyond the shaft or out of order, and a
// calculation whose results are incomplete. Returns the total length in mm.
double calculateDesign(RunState& run, CalculationState& state, ResultTables& tables,
                       const CommandTexts& texts, ElasticLineMethod method = ElasticLineMethod::Millimetre);

// The --method option of calc, graph, check and report: which elastic line the slopes and
// deflections come from, "millimetre" (the default) or "exact".
void addMethodOption(CLI::App& command, ElasticLineMethod& method);

// Prints a JSON result, indented. A number that is not finite (which JSON would show as null)
// never reaches the output: the design is refused instead.
template <class Json> void printJson(const Json& value);

namespace detail {
[[noreturn]] void refuseNonFinite(const std::string& where);

template <class Json> void requireFiniteNumbers(const Json& value, const std::string& where) {
    if (value.is_number_float() && !std::isfinite(value.template get<double>())) {
        refuseNonFinite(where);
    }
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            requireFiniteNumbers(it.value(), where + "/" + it.key());
        }
    } else if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i) {
            requireFiniteNumbers(value[i], where + "/" + std::to_string(i));
        }
    }
}
} // namespace detail

template <class Json> void printJson(const Json& value) {
    detail::requireFiniteNumbers(value, "");
    std::cout << value.dump(2) << '\n';
}

} // namespace zelm::cli
