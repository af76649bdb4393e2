// Decimal separator and negative sign of the user's locale.
#include "support/EnvironmentLocale.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <locale>
#include <stdexcept>

namespace zelm {

namespace {

// Languages that write a decimal comma in their main territories.
constexpr std::array<std::string_view, 56> kCommaLanguages = {
    "af", "az", "be", "bg", "bs", "ca", "cs", "da", "de", "el", "es", "et", "eu",  "fi",
    "fo", "fr", "fy", "gl", "hr", "hu", "hy", "id", "is", "it", "ka", "kk", "ky",  "lb",
    "lt", "lv", "mk", "mn", "nb", "nl", "nn", "no", "oc", "pl", "pt", "ro", "ru",  "sk",
    "sl", "sq", "sr", "sv", "tg", "tk", "tr", "tt", "uk", "uz", "vi", "wa", "ast", "se",
};

// Territories where such a language writes a decimal point instead.
constexpr std::array<std::string_view, 14> kPointExceptions = {
    "de_CH", "de_LI", "it_CH", "es_MX", "es_US", "es_PR", "es_GT",
    "es_HN", "es_NI", "es_PA", "es_SV", "es_DO", "es_CU", "fr_CH",
};

// Every language not listed as a comma language writes a point.
std::string separatorFromTable(std::string_view language, std::string_view territory) {
    std::string both(language);
    if (!territory.empty()) {
        both += '_';
        both.append(territory);
    }
    if (std::find(kPointExceptions.begin(), kPointExceptions.end(), both) != kPointExceptions.end()) {
        return ".";
    }
    if (std::find(kCommaLanguages.begin(), kCommaLanguages.end(), language) != kCommaLanguages.end()) {
        return ",";
    }
    if (both == "en_ZA") {
        return ",";
    }
    return ".";
}

} // namespace

std::string EnvironmentLocaleSource::numericLocaleName() {
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        if (const char* value = std::getenv(variable); value != nullptr && *value != '\0') {
            return value;
        }
    }
    return "C";
}

std::string EnvironmentLocaleSource::decimalSeparatorFor(std::string_view localeName) {
    // "language[_territory][.codeset][@modifier]"
    std::string_view name = localeName;
    if (name.empty() || name == "C" || name == "POSIX" || name.rfind("C.", 0) == 0) {
        return ".";
    }
    try {
        const std::locale system{std::string(name)};
        const char point = std::use_facet<std::numpunct<char>>(system).decimal_point();
        if (point == ',' || point == '.') {
            return std::string(1, point);
        }
    } catch (const std::runtime_error&) {
        // Not generated on this machine: answer from the table below.
    }
    const auto end = name.find_first_of(".@");
    if (end != std::string_view::npos) {
        name = name.substr(0, end);
    }
    const auto underscore = name.find('_');
    const std::string_view language = name.substr(0, underscore);
    const std::string_view territory =
        underscore == std::string_view::npos ? std::string_view() : name.substr(underscore + 1);
    return separatorFromTable(language, territory);
}

std::string EnvironmentLocaleSource::decimalSeparator() const {
    return decimalSeparatorFor(numericLocaleName());
}

std::string EnvironmentLocaleSource::negativeSign() const {
    // Every locale the product supports writes negative numbers with the hyphen-minus.
    return "-";
}

const LocaleSource& userLocale() {
    static const EnvironmentLocaleSource locale;
    return locale;
}

} // namespace zelm
