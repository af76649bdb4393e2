// zelm-shaft build and read-design: a design file as a STEP part (and an STL mesh) by the same
// steps as the designer's Create command, and the design stored in a part read back.
#include "CheckCommandsSignOff.h"
#include "CommandSupport.h"
#include "Commands.h"
#include "DesignInput.h"
#include "PartBuild.h"
#include "host/DesignText.h"
#include "part/PartStore.h"
#include "support/ZelmError.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>

namespace zelm::cli {

namespace {

// Shared with the option bindings through a shared_ptr; the callback reads the parsed values from
// it.
struct BuildOptions {
    std::string design;
    std::string step;
    std::string stl;
    std::string settings; // the check settings stored with the part
    // Set by the --stl option's each() handler. It tells a given but empty --stl, which build
    // refuses, from no --stl at all.
    bool stlGiven = false;
    // Checked against kSmallestStlDeflection..kLargestStlDeflection by the option.
    double deflection = kStlDeflection;
};

// The file names are checked before the design is read, so an empty name is refused without
// reading anything.
void build(const BuildOptions& options) {
    if (options.step.empty()) {
        throw CommandExit(kExitUnreadable, "--step: the file name is empty");
    }
    if (options.stlGiven && options.stl.empty()) {
        throw CommandExit(kExitUnreadable, "--stl: the file name is empty");
    }
    RunState run = readDesignFile(options.design);
    const CheckSettingsRecord checks = readCheckSettings(options.settings, std::nullopt);
    // The STL name is passed only when --stl was given, so buildPart writes a mesh only then.
    buildPart(run, checks, options.step,
              options.stlGiven ? std::optional<std::string>(options.stl) : std::nullopt, options.deflection);
}

// The check settings stored with a part as the record's JSON; a part built before they were
// stored gives the defaults, and says so on standard error.
void printCheckSettings(const std::string& file, const OpenedDocumentFile& opened) {
    // The properties may hold a name more than once, so they are counted. Two or more are refused,
    // because the right one cannot be chosen.
    const std::string property(kCheckSettingsProperty);
    const auto stored = std::count_if(opened.properties.begin(), opened.properties.end(),
                                      [&](const auto& entry) { return entry.first == property; });
    if (stored > 1) {
        throw CommandExit(kExitRefused, file + " holds " + std::to_string(stored) + " properties \"" +
                                            property + "\"; which are the check settings cannot be told");
    }
    CheckSettingsRecord record;
    // The defaults record is printed as JSON on standard output; the notice goes to standard error
    // so the output stays valid JSON.
    if (stored == 0) {
        std::cerr << file << " holds no check settings (no property \"" << property
                  << "\"); these are the defaults\n";
    } else {
        try {
            // find_if always finds an entry here, because exactly one was counted.
            record = parseCheckSettings(
                std::find_if(opened.properties.begin(), opened.properties.end(), [&](const auto& entry) {
                    return entry.first == property;
                })->second);
        } catch (const ZelmError& refused) {
            // A stored record that does not parse is refused with kExitRefused, its reason
            // prefixed by the file name.
            throw CommandExit(kExitRefused, file + ": the stored check settings: " + refused.what());
        }
    }
    std::cout << checkSettingsJson(record);
}

// Prints the design stored in a part, as stored, once it reads as a design; anything else in the
// property is described, never printed. With checks, the check settings stored beside it instead.
void readDesign(const std::string& file, bool checks) {
    // Any exception while reading the STEP file becomes kExitUnreadable. Only after a successful
    // read does --checks choose the other printout.
    OpenedDocumentFile opened;
    try {
        opened = readStepDocumentInfo(file);
    } catch (const std::exception& error) {
        throw CommandExit(kExitUnreadable, error.what());
    }
    if (checks) {
        printCheckSettings(file, opened);
        return;
    }
    const std::string property(kDesignParametersProperty);
    const auto stored = std::count_if(opened.properties.begin(), opened.properties.end(),
                                      [&](const auto& entry) { return entry.first == property; });
    // Zero and several designs are refused separately, each with a message that says which case it
    // is.
    if (stored == 0) {
        throw CommandExit(kExitRefused, file + " holds no stored design (its property set \"" +
                                            std::string(kCustomPropertySet) + "\" has no property \"" +
                                            property + "\")");
    }
    if (stored > 1) {
        throw CommandExit(kExitRefused, file + " holds " + std::to_string(stored) + " properties \"" +
                                            property + "\"; which is the design cannot be told");
    }
    const std::string& value =
        std::find_if(opened.properties.begin(), opened.properties.end(), [&](const auto& entry) {
            return entry.first == property;
        })->second;
    try {
        // The text is only read to be tested, so the output is the stored text byte for byte,
        // never a re-written design.
        readDesignTextStrictly(value, "the stored design");
    } catch (const ZelmError& refused) {
        throw CommandExit(kExitRefused, file + ": " + refused.what());
    }
    // Bytes below 0x20 are refused, newline and tab included, so the design prints as the single
    // line that the '\n' below ends.
    if (std::any_of(value.begin(), value.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x20; })) {
        throw CommandExit(kExitRefused, file + ": the stored design holds control characters");
    }
    std::cout << value << '\n';
}

} // namespace

void registerPartCommands(CLI::App& app) {
    auto options = std::make_shared<BuildOptions>();
    auto* buildCommand = app.add_subcommand(
        "build", "Build the design in FILE as a 3D part: a STEP file holding the solid and the design");
    buildCommand->add_option("FILE", options->design, kDesignFileHelp)->required();
    buildCommand->add_option("--step", options->step, "The STEP file to write")->required();
    buildCommand->add_option("--settings", options->settings,
                             "The check settings (JSON, docs/checks.md) to store with the part as its "
                             "property ZELM_Checks (default: the defaults)");
    // each() runs for every --stl occurrence, even one with an empty value, so stlGiven marks that
    // the option was present.
    buildCommand->add_option("--stl", options->stl, "Also write the solid as a binary STL mesh")
        ->each([options](const std::string&) { options->stlGiven = true; });
    buildCommand
        ->add_option("--deflection", options->deflection,
                     "Largest distance of the mesh from the solid, mm (at least 1/10000 of the part's size)")
        ->check(CLI::Range(kSmallestStlDeflection, kLargestStlDeflection))
        ->capture_default_str();
    buildCommand->footer(std::string("Exit status 3 with the reason when the part cannot be built.\n") +
                         kDesignTextFooter);
    // The lambda copies the shared_ptr, so options still exists when the callback runs after
    // parsing.
    buildCommand->callback([options] { build(*options); });

    auto file = std::make_shared<std::string>();
    auto checks = std::make_shared<bool>(false);
    auto* readCommand =
        app.add_subcommand("read-design", "Print the design stored in a STEP part built by ZELM Shaft");
    readCommand->add_option("PART", *file, "The STEP file")->required();
    readCommand->add_flag("--checks", *checks,
                          "Print the check settings stored with the part instead (JSON, as check "
                          "--settings reads it; the defaults for a part built without them)");
    // file and checks are shared_ptrs copied into the lambda, for the same reason as options.
    readCommand->callback([file, checks] { readDesign(*file, *checks); });
}

} // namespace zelm::cli
