// Fuzz target: the custom properties of a STEP file, as read-design and update mode read them.
// Any text is read or refused with a ZelmError, without a crash however deep its lists nest or
// however large its numbers; what is read is UTF-8 and, written again onto a part, reads back the
// same.
#include "FuzzCheck.h"
#include "part/StepText.h"
#include "support/ZelmError.h"

#include <string>

using namespace zelm;
using zelm::fuzz::require;

namespace {

// The smallest part the writer adds a property set to.
constexpr const char* kPart = "ISO-10303-21;\nHEADER;\nFILE_NAME('part.step');\nENDSEC;\nDATA;\n"
                              "#1=PRODUCT('P','P','',(#2));\n#3=PRODUCT_DEFINITION_FORMATION('','',#1);\n"
                              "#4=PRODUCT_DEFINITION('design','',#3,#5);\nENDSEC;\nEND-ISO-10303-21;\n";

bool isUtf8(const std::string& text) {
    try {
        encodeStepString(text);
        return true;
    } catch (const ZelmError&) {
        return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text = zelm::fuzz::asText(data, size);
    CustomProperties properties;
    try {
        properties = readPropertySet(text, "Custom");
        countProducts(text);
    } catch (const ZelmError& error) {
        require(error.kind() == ErrorKind::InvalidValue, "a refusal is an invalid value");
        require(isUtf8(error.what()), "a refusal's message is UTF-8");
        return 0;
    }
    for (const auto& [name, value] : properties) {
        require(isUtf8(name) && isUtf8(value), "every property read is UTF-8");
    }
    const std::string written = addPropertySet(kPart, "P", "Custom", properties);
    require(readPropertySet(written, "Custom") == properties, "the properties written read back the same");
    return 0;
}
