// zelm-shaft replay: starts the component as a host would and runs a script of user actions
// against the designer window, printing the message boxes, what the script asks to see, and the
// window's closing.
#include "Commands.h"
#include "designer/EventPump.h"
#include "entry/DesignerRoot.h"
#include "entry/DesignerSession.h"
#include "part/PartStore.h"
#include "replay/RecordingSurface.h"
#include "replay/ReplayCommandLine.h"
#include "replay/ReplayScript.h"
#include "support/EnvironmentLocale.h"
#include "support/Settings.h"

#include <iostream>
#include <memory>
#include <sstream>

namespace zelm::cli {

namespace {

void replay(const ReplayOptions& options) {
    // The transcript reaches standard output only when the whole script has run: a script that
    // fails leaves it empty, and the message names the line.
    std::ostringstream transcript;
    try {
        const SettingsReader& settings = productSettings();
        const LocaleSource& locale = userLocale();
        DesignerSession session(options, settings, locale);
        PrintedMessages messages(transcript);
        PrintedHelpViewer viewer(transcript);
        // Create builds real parts: the session's host keeps its documents in STEP files, or hands
        // them to the remote host as STEP files.
        PartStore partStore(settings);
        session.setDocumentFiles(&partStore);
        NoEventPump events;
        RecordingSurface surface;
        ReplayScript script(
            options.script, session.takeLines(),
            {surface.sections, surface.supports, surface.loads, surface.resultsXY, surface.resultsXZ},
            transcript);
        script.setHost(&session.host);
        DesignerRoot root({session.cadHost(), messages, locale, settings, viewer, surface.surface(),
                           partStore, events, script, script});
        session.run(root, &script, transcript, std::cerr, "zelm-shaft");
    } catch (const ReplayError& error) {
        throw CommandExit(kExitUnreadable, error.what());
    }
    std::cout << transcript.str();
}

} // namespace

void registerReplayCommand(CLI::App& app) {
    auto options = std::make_shared<ReplayOptions>();
    auto* command = app.add_subcommand(
        "replay", "Open the designer as a host would and run a script of user actions against it");
    addReplayOptions(*command, *options, "SCRIPT", true);
    command->get_option("SCRIPT")->required();
    command->callback([options] { replay(*options); });
}

} // namespace zelm::cli
