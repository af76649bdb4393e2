// Design files for the subcommands: the whole text must read, or the input is unreadable.
#include "DesignInput.h"

#include "CommandSupport.h"
#include "Commands.h"
#include "host/DesignText.h"

#include <cstdint>

namespace zelm::cli {

namespace {

[[noreturn]] void unreadable(const std::string& sourceName, std::size_t field, const std::string& message) {
    throw DesignReadError(
        sourceName + ": " + (field == 0 ? "" : "field " + std::to_string(field) + ": ") + message, field);
}

std::string_view trimmed(std::string_view text) {
    constexpr std::string_view kBlank = " \t\r\n\v\f";
    const auto first = text.find_first_not_of(kBlank);
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(kBlank);
    return text.substr(first, last - first + 1);
}

// The standard named by the first field; any other first field makes the input unreadable.
int16_t standardOf(std::string_view text, const std::string& sourceName) {
    if (const auto standard = designTextStandard(text)) {
        return *standard;
    }
    const std::string_view first = text.substr(0, text.find(fieldSeparator));
    unreadable(sourceName, 1,
               "\"" + std::string(first) +
                   "\" is not a design text prefix (ZELMSH and the number of the standard)");
}

} // namespace

RunState readDesignText(std::string_view text, const std::string& sourceName) {
    const std::string_view design = trimmed(text);
    if (design.find(fieldSeparator) == std::string_view::npos) {
        unreadable(sourceName, 0,
                   design.empty() ? "the design text is empty"
                                  : "not a design text (no \"#ER#\" field separator)");
    }
    RunState state;
    state.standardChoosen = standardOf(design, sourceName);
    const ParameterTextResult result = parseParameterText(design, state, ValueReading::Strict);
    if (result.failed()) {
        unreadable(sourceName, result.failedField, result.message);
    }
    if (!result.complete()) {
        unreadable(sourceName, result.fieldsRead + 1,
                   std::to_string(result.fieldCount - result.fieldsRead) +
                       " field(s) left over after the material values");
    }
    return state;
}

RunState readDesignFile(const std::string& pathOrDash) {
    return readDesignText(readInputText(pathOrDash, "design file"),
                          pathOrDash == "-" ? std::string("standard input") : pathOrDash);
}

} // namespace zelm::cli
