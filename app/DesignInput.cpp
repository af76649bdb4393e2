// Design files for the subcommands: the whole text must read, or the input is unreadable.
#include "DesignInput.h"

#include "CommandSupport.h"
#include "Commands.h"
#include "host/DesignText.h"
#include "support/ZelmError.h"

namespace zelm::cli {

RunState readDesignFile(const std::string& pathOrDash) {
    const std::string text = readInputText(pathOrDash, "design file");
    try {
        return readDesignTextStrictly(text, pathOrDash == "-" ? std::string("standard input") : pathOrDash);
    } catch (const ZelmError& error) {
        throw CommandExit(kExitUnreadable, error.what());
    }
}

} // namespace zelm::cli
