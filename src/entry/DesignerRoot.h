// The one place that wires the designer: from the seams a program gives it (the CAD host, the
// message boxes, the locale, the settings, the help viewer, the window's lists and pictures, the
// part builder, the event pump and the modal displays) it builds the designer's context and the
// component a host calls. It owns what lives as long as the component: the run state, the
// module-level texts and the help state.
#pragma once

#include "designer/DesignerSurface.h"
#include "designer/EventPump.h"
#include "designer/HelpViewer.h"
#include "designer/ModalDisplay.h"
#include "designer/frmShaft.h"
#include "entry/clsTrunnix.h"
#include "host/CadHost.h"
#include "host/PartBuilder.h"
#include "model/RunState.h"
#include "support/LocaleSource.h"
#include "support/LocalisedTexts.h"
#include "support/MessageSink.h"
#include "support/RememberedSettings.h"
#include "support/Settings.h"

namespace zelm {

// What a program hands the designer; everything is owned by the program and outlives the root.
struct DesignerSeams {
    CadHost& host;
    MessageSink& messages;
    const LocaleSource& locale;
    const SettingsReader& settings;
    HelpViewer& helpViewer;
    DesignerSurface surface;
    PartBuilder& partBuilder;
    EventPump& events;
    ModalDisplay& display;
    MaterialDialogDisplay& materialDisplay;
    // Where the designer remembers the user's choices, over settings; none: for this run only.
    RememberedSettings* remembered = nullptr;
};

class DesignerRoot {
public:
    // The help pages are those of the settings' resource folder.
    explicit DesignerRoot(const DesignerSeams& seams);
    DesignerRoot(const DesignerRoot&) = delete;
    DesignerRoot& operator=(const DesignerRoot&) = delete;

    // StartShaft and UpdateShaft.
    clsTrunnix& component() { return component_; }
    // What the designer window talks through.
    DesignerContext& context() { return context_; }
    RunState& run() { return run_; }
    const ModuleTexts& texts() const { return texts_; }
    modHelp& help() { return help_; }

private:
    RunState run_;
    RememberedSettings ownRemembered_; // when the seams name no store
    ModuleTexts texts_;
    modHelp help_;
    DesignerContext context_;
    clsTrunnix component_;
};

} // namespace zelm
