// Reading a design file (the stored design text, fields joined by "#ER#") for the subcommands.
#pragma once

#include "model/RunState.h"

#include <string>

namespace zelm::cli {

// Reads the design text in the file (standard input for "-") as readDesignTextStrictly does; a
// file that cannot be read or a text it refuses throws CommandExit(kExitUnreadable, ...) naming
// the file and the field.
RunState readDesignFile(const std::string& pathOrDash);

} // namespace zelm::cli
