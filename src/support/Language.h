// The language of the user's texts, and the settings that take the texts of that language when
// the installation has them beside the configured ones (resources/en and resources/de).
#pragma once

#include "support/Settings.h"

#include <string>

namespace zelm {

// The two-letter language of the first non-empty of LC_ALL, LC_MESSAGES and LANG, in lower case;
// empty for "C", "POSIX" or nothing set.
std::string userLanguage();

// The base settings, except that a texts folder (ResourcePath) named by a two-letter language
// becomes the folder of language beside it when that folder holds the texts.
class LanguageSettings : public SettingsReader {
public:
    LanguageSettings(const SettingsReader& base, std::string language)
        : base_(base), language_(std::move(language)) {}
    std::string readProductSetting(std::string_view name) const override;

private:
    const SettingsReader& base_;
    std::string language_;
};

} // namespace zelm
