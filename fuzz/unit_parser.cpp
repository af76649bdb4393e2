// Fuzz target: the embedded host's parsing of a typed value with its unit, in every quantity,
// under a document with other units than the default. A parsed value is finite and shows again.
#include "FuzzCheck.h"
#include "host/EmbeddedHost.h"
#include "support/ZelmError.h"

#include <cmath>

using namespace zelm;
using zelm::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte picks the units and the locale; the rest is the typed text.
    const bool inches = (data[0] & 1) != 0;
    static const MapSettingsReader metric;
    static const MapSettingsReader imperial{
        {"DocumentUnits/Length", "in"},        {"DocumentUnits/Angle", "rad"},
        {"DocumentUnits/Area", "in2"},         {"DocumentUnits/Volume", "in3"},
        {"DocumentUnits/Mass", "lb"},          {"DocumentUnits/Density", "lb/in3"},
        {"DocumentUnits/Force", "lbf"},        {"DocumentUnits/Stress", "psi"},
        {"DocumentUnits/LengthPrecision", "5"}};
    const LocaleSource& locale = (data[0] & 2) != 0 ? FixedLocaleSource::comma() : FixedLocaleSource::point();
    EmbeddedHost host(inches ? imperial : metric, locale);
    const std::string_view typed = zelm::fuzz::asText(data + 1, size - 1);
    for (UnitType type : {UnitType::Length, UnitType::Angle, UnitType::Area, UnitType::Volume, UnitType::Mass,
                          UnitType::Density, UnitType::Force, UnitType::Stress}) {
        double value = 0.0;
        try {
            value = host.parseUnit(type, typed);
        } catch (const ZelmError&) {
            continue;
        }
        require(std::isfinite(value), "a parsed value is finite");
        try {
            const std::string shown = host.formatUnit(type, value);
            require(!shown.empty(), "a value shows as some text");
        } catch (const ZelmError& error) {
            // Only a value whose display unit overflows may be refused.
            require(error.kind() == ErrorKind::Host || error.kind() == ErrorKind::Overflow,
                    "showing a parsed value fails only as the host refusing it");
        }
    }
    return 0;
}
