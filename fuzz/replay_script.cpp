// Fuzz target: the replay script reader, which checks every line's form before anything runs.
// Any text is read, or refused with a short message naming the script and the line, with no raw
// control character; a line it takes has a command word and a line number within the script.
#include "FuzzCheck.h"
#include "replay/ReplayScript.h"

#include <algorithm>
#include <string>

using namespace zelm;
using zelm::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string content(zelm::fuzz::asText(data, size));
    std::vector<ReplayLine> lines;
    try {
        lines = parseReplayScript("script", content);
    } catch (const ReplayError& error) {
        const std::string message = error.what();
        require(message.rfind("script:", 0) == 0, "a refusal names the script");
        require(message.size() < 400, "a refusal echoes no endless input");
        require(std::none_of(message.begin(), message.end(),
                             [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }),
                "a refusal shows no raw control character");
        return 0;
    }
    const auto lineCount = static_cast<int>(std::count(content.begin(), content.end(), '\n')) + 1;
    int previous = 0;
    for (const ReplayLine& line : lines) {
        require(!line.words.empty(), "a line that runs has a command");
        require(line.number > previous && line.number <= lineCount,
                "lines run in order, numbered from the script");
        previous = line.number;
    }
    return 0;
}
