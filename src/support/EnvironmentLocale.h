// The user's number conventions taken from the environment (LC_ALL, then LC_NUMERIC, then LANG),
// without a toolkit. Nothing is cached: each call reads the environment again.
#pragma once

#include "support/LocaleSource.h"

#include <string>
#include <string_view>

namespace zelm {

class EnvironmentLocaleSource : public LocaleSource {
public:
    std::string decimalSeparator() const override;
    std::string negativeSign() const override;

    // The locale name in effect for numbers: the first non-empty of LC_ALL, LC_NUMERIC, LANG;
    // "C" when none is set.
    static std::string numericLocaleName();

    // The decimal separator of a locale name such as "de_DE.UTF-8", "fr_CH" or "C". The system's
    // locale data is asked first; a locale that was never generated on this machine is answered
    // from a table by language and territory, so "de_DE.UTF-8" gives "," everywhere.
    static std::string decimalSeparatorFor(std::string_view localeName);
};

// The user's locale (an EnvironmentLocaleSource).
const LocaleSource& userLocale();

} // namespace zelm
