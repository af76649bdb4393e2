// A design built as a 3D part, as `zelm-shaft build` and the Python module's build() do it: the
// designer's Create command on the embedded host, the STEP file (and an STL mesh) written together.
#pragma once

#include "checks/CheckSettingsRecord.h"
#include "model/RunState.h"

#include <optional>
#include <string>

namespace zelm::cli {

// The mesh's largest distance from the solid (mm) that build takes.
inline constexpr double kSmallestStlDeflection = 0.001;
inline constexpr double kLargestStlDeflection = 10.0;

// Builds run as a STEP part at step, the check settings stored with it, and, when stl is given, its binary
// STL mesh with the given deflection (mm). Both files are written, or neither. A part that cannot be built
// throws CommandExit(kExitRefused, ...) with the reason; a file that cannot be written
// CommandExit(kExitUnreadable, ...). The part builder is not reentrant: one build at a time.
void buildPart(RunState& run, const CheckSettingsRecord& checks, const std::string& step,
               const std::optional<std::string>& stl, double deflection);

} // namespace zelm::cli
