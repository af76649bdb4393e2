// Creating the part of a design: the variable and feature lists handed to the part builder, the
// stored design, saving and closing the part document, and in update mode refreshing the
// assembly. The designer window's Create command and the command line's build run these steps.
#pragma once

#include "checks/CheckSettingsRecord.h"
#include "designer/EventPump.h"
#include "host/CadHost.h"
#include "host/DesignText.h"
#include "host/PartBuilder.h"
#include "model/RunState.h"
#include "support/LocaleSource.h"
#include "support/MessageSink.h"
#include "support/Settings.h"

#include <cstdint>
#include <string>

namespace zelm {

// Shown when the part cannot be built.
inline constexpr int16_t kPartBuildFailedTextId = 128;

// What Create works with; everything outlives the call.
struct PartCreationContext {
    RunState& run;
    CadHost& host;
    PartBuilder& builder;
    EventPump& events;
    MessageSink& messages;
    const LocaleSource& locale;
    const SettingsReader& settings;
    // Stored beside the design as the property "ZELM_Checks".
    const CheckSettingsRecord& checks;
};

struct PartBuildStatus {
    int16_t number = 0; // 0: built; else the failure's number
    std::string reason; // what failed, for a person; empty when built
};

// Fills the template's lists from the run state's shaft and calls the builder for partFileName
// (in update mode after resetting the active part's features). Any failure ends it with its
// number: the builder's own, PartFailure::TooManyFeatures for lists that overflow,
// PartFailure::Host when the host refuses the reset.
PartBuildStatus ModelABlock(const PartCreationContext& context, const std::string& partFileName);

// Stores the design text of the run state as the custom property "ZELM_Parameters" of the host's
// active document, and the check settings beside it as "ZELM_Checks".
void writeDesignParameters(const PartCreationContext& context);

struct PartCreationResult {
    std::string fileName; // the full file name of the saved part, or empty
    PartBuildStatus status;
};

// The part steps of the Create command, each guarded on its own: a new part from the template
// (in update mode the selected occurrence's part), ModelABlock, the stored design, the host's
// save, the close, and in update mode the assembly's refresh. A failed build or a save the host
// fails (status PartFailure::Host) shows string 128, closes the document and returns an empty
// file name; a cancelled save too returns one.
PartCreationResult createPartDocument(const PartCreationContext& context);

} // namespace zelm
