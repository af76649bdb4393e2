// zelm-shaft build and read-design: a design file as a STEP part (and an STL mesh) by the same
// steps as the designer's Create command, and the design stored in a part read back.
#include "CommandSupport.h"
#include "Commands.h"
#include "DesignInput.h"
#include "designer/PartCreation.h"
#include "host/EmbeddedHost.h"
#include "part/PartStore.h"
#include "support/EnvironmentLocale.h"
#include "support/Settings.h"

#include <filesystem>
#include <iostream>
#include <memory>

namespace zelm::cli {

namespace {

struct BuildOptions {
    std::string design;
    std::string step;
    std::string stl;
    double deflection = kStlDeflection;
};

// A whole path for the host's documents, so that the part is known by one name throughout.
std::string absolute(const std::string& path) {
    return std::filesystem::absolute(std::filesystem::path(path)).lexically_normal().generic_string();
}

void build(const BuildOptions& options) {
    RunState run = readDesignFile(options.design);
    const SettingsReader& settings = productSettings();
    const LocaleSource& locale = userLocale();
    PartStore store(settings);
    EmbeddedHost host(settings, locale);
    host.setDocumentFiles(&store);
    host.setSaveDialogAnswer(absolute(options.step));
    CollectedMessages messages;
    NoEventPump events;
    const PartCreationResult result =
        createPartDocument({run, host, store, events, messages, locale, settings});
    if (result.status.number != 0) {
        const CommandTexts texts;
        throw CommandExit(kExitRefused, texts.text(kPartBuildFailedTextId) + " (failure " +
                                            std::to_string(result.status.number) + ": " +
                                            result.status.reason + ")");
    }
    if (result.fileName.empty()) {
        throw CommandExit(kExitUnreadable, "the part could not be saved as " + options.step);
    }
    if (!options.stl.empty()) {
        // The saved file is the part as any reader sees it: the mesh is made from it.
        try {
            store.open(result.fileName);
            store.writeStl(result.fileName, options.stl, options.deflection);
        } catch (const std::exception& error) {
            throw CommandExit(kExitUnreadable, error.what());
        }
    }
}

void readDesign(const std::string& file) {
    OpenedDocumentFile opened;
    try {
        opened = readStepDocumentInfo(file);
    } catch (const std::exception& error) {
        throw CommandExit(kExitUnreadable, error.what());
    }
    for (const auto& [name, value] : opened.properties) {
        if (name == kDesignParametersProperty) {
            std::cout << value << '\n';
            return;
        }
    }
    throw CommandExit(kExitRefused, file + " holds no stored design (no property \"" +
                                        std::string(kDesignParametersProperty) + "\")");
}

} // namespace

void registerPartCommands(CLI::App& app) {
    auto options = std::make_shared<BuildOptions>();
    auto* buildCommand = app.add_subcommand(
        "build", "Build the design in FILE as a 3D part: a STEP file holding the solid and the design");
    buildCommand->add_option("FILE", options->design, kDesignFileHelp)->required();
    buildCommand->add_option("--step", options->step, "The STEP file to write")->required();
    buildCommand->add_option("--stl", options->stl, "Also write the solid as a binary STL mesh");
    buildCommand
        ->add_option("--deflection", options->deflection,
                     "Largest distance of the mesh from the solid, mm (at least 1/10000 of the part's size)")
        ->check(CLI::Range(0.001, 10.0))
        ->capture_default_str();
    buildCommand->footer(std::string("Exit status 3 with the reason when the part cannot be built.\n") +
                         kDesignTextFooter);
    buildCommand->callback([options] { build(*options); });

    auto file = std::make_shared<std::string>();
    auto* readCommand =
        app.add_subcommand("read-design", "Print the design stored in a STEP part built by ZELM Shaft");
    readCommand->add_option("PART", *file, "The STEP file")->required();
    readCommand->callback([file] { readDesign(*file); });
}

} // namespace zelm::cli
