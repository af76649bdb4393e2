// Language of the texts.
#include "support/Language.h"

#include "support/LocalisedTexts.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>

namespace zelm {

namespace {

bool sameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

} // namespace

std::string userLanguage() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value == nullptr || *value == '\0') {
            continue;
        }
        const std::string name(value);
        if (name.size() < 2 || !std::isalpha(static_cast<unsigned char>(name[0])) ||
            !std::isalpha(static_cast<unsigned char>(name[1])) ||
            (name.size() > 2 && std::isalpha(static_cast<unsigned char>(name[2])))) {
            return {}; // "C", "POSIX" and the like
        }
        return {static_cast<char>(std::tolower(static_cast<unsigned char>(name[0]))),
                static_cast<char>(std::tolower(static_cast<unsigned char>(name[1])))};
    }
    return {};
}

std::string LanguageSettings::readProductSetting(std::string_view name) const {
    std::string value = base_.readProductSetting(name);
    if (!sameText(name, "ResourcePath") || language_.size() != 2 || value.empty()) {
        return value;
    }
    std::filesystem::path folder(value);
    if (!folder.has_filename()) {
        folder = folder.parent_path();
    }
    const std::string current = folder.filename().string();
    if (current.size() != 2 || sameText(current, language_)) {
        return value;
    }
    const std::filesystem::path other = folder.parent_path() / language_;
    std::error_code error;
    if (std::filesystem::is_regular_file(resourceFilePath(other.string()), error)) {
        return other.string();
    }
    return value;
}

} // namespace zelm
