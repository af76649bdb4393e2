// Fuzz target: the design text reader, as the designer reads a stored design and as the command
// line reads a file strictly. A strictly read design is written, under either decimal
// separator, and read back to the same values.
#include "FuzzCheck.h"
#include "host/DesignText.h"
#include "support/LocaleSource.h"

using namespace zelm;
using zelm::fuzz::require;

namespace {

// The standard of a "ZELMSH<n>" prefix when it is one of 1 to 4, else 1.
int16_t standardOf(std::string_view text) {
    if (text.size() > 6 && text.substr(0, 6) == "ZELMSH" && text[6] >= '1' && text[6] <= '4') {
        return static_cast<int16_t>(text[6] - '0');
    }
    return 1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text = zelm::fuzz::asText(data, size);
    const int16_t standard = standardOf(text);

    RunState lenient;
    lenient.standardChoosen = standard;
    const ParameterTextResult read = parseParameterText(text, lenient);
    require(read.failed() == !read.message.empty(), "a failure carries a message, a success none");
    require(!read.failed() || (read.failedField >= 1 && read.failedField <= read.fieldCount + 1),
            "the failing field is a field of the text or the one after it");

    RunState strict;
    strict.standardChoosen = standard;
    const ParameterTextResult strictRead = parseParameterText(text, strict, ValueReading::Strict);
    require(!read.failed() || strictRead.failed(), "what fails the designer's reading fails the strict one");
    if (!strictRead.complete()) {
        return 0;
    }
    const std::string written = buildParameterText(strict, FixedLocaleSource::point());
    const std::string writtenWithCommas = buildParameterText(strict, FixedLocaleSource::comma());
    for (const std::string* form : {&written, &writtenWithCommas}) {
        RunState again;
        again.standardChoosen = standard;
        require(parseParameterText(*form, again, ValueReading::Strict).complete(),
                "a written design reads back strictly");
        require(buildParameterText(again, FixedLocaleSource::point()) == written,
                "a written design reads back to the same text");
    }
    return 0;
}
