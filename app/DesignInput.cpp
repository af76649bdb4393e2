// Design files for the subcommands: the whole text must read, or the input is unreadable.
#include "DesignInput.h"

#include "CommandSupport.h"
#include "Commands.h"
#include "host/DesignText.h"

namespace zelm::cli {

RunState readDesignText(std::string_view text, const std::string& sourceName) {
    try {
        return readDesignTextStrictly(text, sourceName);
    } catch (const DesignTextError& error) {
        throw DesignReadError(error.what(), error.field());
    }
}

RunState readDesignFile(const std::string& pathOrDash) {
    return readDesignText(readInputText(pathOrDash, "design file"),
                          pathOrDash == "-" ? std::string("standard input") : pathOrDash);
}

} // namespace zelm::cli
