// Fuzz target: the settings file reader. Any text reads; every key a program asks for answers,
// and an answer never holds a line break.
#include "support/Settings.h"
#include "FuzzCheck.h"

#include <sstream>

using namespace zelm;
using zelm::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(zelm::fuzz::asText(data, size)));
    const FileSettingsReader settings(in, "/opt/zelm/data");
    for (const char* name :
         {"DataPath", "ParPath", "ResourcePath", "DatabasePassword", "ZELM/DataPath", "DocumentUnits/Length",
          "DocumentUnits/LengthPrecision", "documentunits/stress"}) {
        const std::string value = settings.readProductSetting(name);
        require(value.find('\n') == std::string::npos, "a setting's value is one line");
    }
    return 0;
}
