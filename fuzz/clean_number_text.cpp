// Fuzz target: cleanNumberText, the number part of a typed material value or moment, under a
// point and a comma locale. What it gives is the fallback, empty, or digits with a leading sign
// and one separator, which the locale's number reading takes as a finite value or refuses.
#include "FuzzCheck.h"
#include "support/DecimalCharacter.h"
#include "support/ZelmError.h"

#include <cmath>

using namespace zelm;
using zelm::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view input = zelm::fuzz::asText(data, size);
    // "typed|unit": the unit after the last bar, if any.
    const std::size_t bar = input.rfind('|');
    const std::string_view typed = bar == std::string_view::npos ? input : input.substr(0, bar);
    const std::string_view unit =
        bar == std::string_view::npos ? std::string_view("N/mm²") : input.substr(bar + 1);
    constexpr std::string_view kFallback = "fallback";
    for (const LocaleSource* locale : {&FixedLocaleSource::point(), &FixedLocaleSource::comma()}) {
        const std::string clean = cleanNumberText(kFallback, typed, unit, *locale);
        if (clean == kFallback || clean.empty()) {
            continue;
        }
        const std::string separator = locale->decimalSeparator();
        for (std::size_t i = 0; i < clean.size(); ++i) {
            const char c = clean[i];
            const bool allowed = (c >= '0' && c <= '9') || (i == 0 && (c == '-' || c == '+')) ||
                                 std::string_view(&clean[i], 1) == separator;
            require(allowed, "a clean number holds only digits, a leading sign and the separator");
        }
        try {
            require(std::isfinite(parseSignedNumber(clean, *locale)),
                    "a clean number never reads as infinite");
        } catch (const ZelmError& error) {
            // A lone sign or separator, or hundreds of digits: the caller's conversion refuses it.
            require(error.kind() == ErrorKind::InvalidValue, "a clean number is a value or plainly invalid");
        }
    }
    return 0;
}
