#include "PartBuild.h"

#include "CommandSupport.h"
#include "Commands.h"
#include "designer/PartCreation.h"
#include "host/EmbeddedHost.h"
#include "host/ShaftGeometryCheck.h"
#include "part/PartStore.h"
#include "support/EnvironmentLocale.h"
#include "support/OutputFiles.h"
#include "support/Settings.h"

#include <filesystem>
#include <mutex>

namespace zelm::cli {

namespace {

// A whole path for the host's documents, so that the part is known by one name throughout.
std::string absolute(const std::string& path) {
    return std::filesystem::absolute(std::filesystem::path(path)).lexically_normal().generic_string();
}

} // namespace

void buildPart(RunState& run, const CheckSettingsRecord& checks, const std::string& step,
               const std::optional<std::string>& stl, double deflection) {
    // The builder's document store and the STEP writer's settings are one per process.
    static std::mutex building;
    const std::lock_guard lock(building);
    const SettingsReader& settings = productSettings();
    const LocaleSource& locale = userLocale();
    PartStore store(settings);
    // The STEP file and the mesh are written together at the end, or neither.
    OutputFiles outputs;
    store.collectOutputs(&outputs);
    EmbeddedHost host(settings, locale);
    host.setDocumentFiles(&store);
    host.setSaveDialogAnswer(absolute(step));
    CollectedMessages messages;
    NoEventPump events;
    const PartCreationResult result =
        createPartDocument({run, host, store, events, messages, locale, settings, checks});
    if (result.status.number != 0) {
        // The designer's message sends the user to the template; only its own failures do here.
        const int16_t number = result.status.number;
        const bool templateFailure = number == PartFailure::Template ||
                                     number == PartFailure::UnknownVariable ||
                                     number == PartFailure::UnknownFeature;
        throw CommandExit(kExitRefused, (templateFailure ? CommandTexts().text(kPartBuildFailedTextId)
                                                         : std::string("the shaft part could not be built")) +
                                            " (failure " + std::to_string(number) + ": " +
                                            result.status.reason + ")");
    }
    if (result.fileName.empty()) {
        throw CommandExit(kExitUnreadable, store.saveFailure().empty()
                                               ? "the part could not be saved as " + step
                                               : store.saveFailure());
    }
    try {
        if (stl) {
            // The saved file is the part as any reader sees it: the mesh is made from it.
            store.openSaved(result.fileName);
            store.writeStl(result.fileName, *stl, deflection);
        }
        outputs.commit();
    } catch (const std::exception& error) {
        throw CommandExit(kExitUnreadable, error.what());
    }
}

} // namespace zelm::cli
