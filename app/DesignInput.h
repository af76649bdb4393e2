// Reading a design file (the stored design text, fields joined by "#ER#") for the subcommands.
#pragma once

#include "Commands.h"
#include "model/RunState.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace zelm::cli {

// A design text that does not read: CommandExit(kExitUnreadable, ...) with the number of the
// field that failed (1 for the prefix; 0 when the text as a whole is not a design text).
class DesignReadError : public CommandExit {
public:
    DesignReadError(const std::string& message, std::size_t field)
        : CommandExit(kExitUnreadable, message), field_(field) {}
    std::size_t field() const noexcept { return field_; }

private:
    std::size_t field_;
};

// Reads the design text in the file (standard input for "-") as readDesignTextStrictly does; a
// file that cannot be read throws CommandExit(kExitUnreadable, ...), a text it refuses
// DesignReadError naming the file and the field.
RunState readDesignFile(const std::string& pathOrDash);

// The same for a text already in memory; sourceName names it in messages.
RunState readDesignText(std::string_view text, const std::string& sourceName);

} // namespace zelm::cli
