// The options of a script run on a command line, the same for every program that replays.
#pragma once

#include "replay/ReplayScript.h"

#include <CLI/CLI.hpp>

namespace zelm {

// Adds the options (and the script's help as the footer) to command; script names the option
// or argument that takes the script. With assemblyFiles, --assembly also takes the file of a
// saved assembly.
inline void addReplayOptions(CLI::App& command, ReplayOptions& options, const std::string& script,
                             bool assemblyFiles = false) {
    // Any 16-bit number, as a CAD host may pass it: the designer's answer to a standard without
    // a material file (message 125, then it closes) is behaviour that a replay must reach.
    command
        .add_option("--standard", options.standard,
                    "Material standard passed to the component as a CAD host passes it: 1 to 4 choose "
                    "a material file; with any other number the designer reports that no material "
                    "file opens, and closes")
        ->check(CLI::Range(-32768, 32767))
        ->capture_default_str();
    command.add_option("--update", options.updateFile,
                       "Update mode: one selected part occurrence holds this file's design text, or is "
                       "this STEP part built by ZELM Shaft (design text: docs/design-text.md)");
    command.add_option("--update-assembly", options.updateAssembly,
                       "Update mode from a STEP assembly: the active document, with the part occurrence "
                       "--select NAME selected");
    command.add_option("--select", options.select, "The part occurrence selected in --update-assembly");
    auto* saveAs = command.add_option("--save-as", options.saveAs,
                                      "The save dialog's answer for a new part: this file name");
    command.add_flag("--save-cancel", options.saveCancel, "The save dialog is cancelled")->excludes(saveAs);
    command
        .add_option("--selection", options.selection,
                    "Update mode with another selection: none, other (not a part occurrence) or two")
        ->check(CLI::IsMember({"none", "other", "two"}));
    auto* assembly = command.add_option("--assembly", options.assembly,
                                        "The active document is an assembly, saved or unsaved");
    if (assemblyFiles) {
        assembly->description(
            "The active document is an assembly: unsaved, saved, or a STEP assembly file (made at "
            "the first part placed in it when it does not exist)");
    } else {
        assembly->check(CLI::IsMember({"saved", "unsaved"}));
    }
    command
        .add_option("--remote-host", options.remoteHost,
                    "The CAD host is the add-on at the other end of this connected socket (a file "
                    "descriptor it passes down): it says the mode, the standard, the document, the "
                    "selection and the units, and takes the created part (docs/freecad.md)")
        ->check(CLI::NonNegativeNumber)
        ->excludes(command.get_option("--update"))
        ->excludes(command.get_option("--update-assembly"))
        ->excludes(command.get_option("--select"))
        ->excludes(command.get_option("--save-as"))
        ->excludes(command.get_option("--save-cancel"))
        ->excludes(command.get_option("--selection"))
        ->excludes(command.get_option("--assembly"))
        ->excludes(command.get_option("--standard"));
    command.add_option(script, options.script, "Script of user actions, or - for standard input");
    command.footer(replayScriptHelp());
}

} // namespace zelm
