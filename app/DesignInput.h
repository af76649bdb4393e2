// Reading a design file (the stored design text, fields joined by "#ER#") for the subcommands.
#pragma once

#include "model/RunState.h"

#include <string>
#include <string_view>

namespace zelm::cli {

// Reads the design text in the file (standard input for "-"), ignoring white space around it,
// into a fresh run state: the shaft model, the material values, and standardChoosen taken from
// the text's "ZELMSH<n>" prefix. The text must read completely and strictly (every value as the
// model would take it); a file that cannot be read, a wrong prefix, too few fields, a bad number
// or boolean, a value the model refuses, counts beyond the capacities or fields left over after
// the material values throw CommandExit(kExitUnreadable, ...) naming the field.
RunState readDesignFile(const std::string& pathOrDash);

// The same for a text already in memory; sourceName names it in messages.
RunState readDesignText(std::string_view text, const std::string& sourceName);

} // namespace zelm::cli
