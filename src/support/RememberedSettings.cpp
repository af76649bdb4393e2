// The user's remembered choices, over the product's settings.
#include "support/RememberedSettings.h"

#include "support/OutputFiles.h"
#include "support/ZelmError.h"

#include <cctype>

namespace zelm {

namespace {

std::string upperName(std::string_view name) {
    std::string out(name);
    for (char& c : out) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

} // namespace

RememberedSettings::RememberedSettings(const SettingsReader& base, std::filesystem::path file)
    : base_(base), file_(std::move(file)) {
    if (!file_.empty()) {
        values_ = FileSettingsReader(file_).values();
    }
}

std::string RememberedSettings::readProductSetting(std::string_view name) const {
    const auto found = values_.find(upperName(name));
    return found != values_.end() ? found->second : base_.readProductSetting(name);
}

void RememberedSettings::remember(std::string_view name, const std::string& value) {
    remember({{std::string(name), value}});
}

void RememberedSettings::remember(const std::vector<std::pair<std::string, std::string>>& values) {
    for (const auto& [name, value] : values) {
        if (value.find_first_of("\r\n") != std::string::npos) {
            throw ZelmError(ErrorKind::InvalidValue, "a remembered setting holds no line break");
        }
    }
    for (const auto& [name, value] : values) {
        if (value.empty()) {
            values_.erase(upperName(name));
        } else {
            values_[upperName(name)] = value;
        }
    }
    if (file_.empty()) {
        return;
    }
    // Grouped by section; the quotes keep blanks at either end of a value.
    std::string text = "; The choices ZELM Shaft remembers for you; written by the program.\n";
    std::string section;
    bool first = true;
    for (const auto& [key, remembered] : values_) {
        const auto slash = key.find('/');
        const std::string own = slash == std::string::npos ? std::string() : key.substr(0, slash);
        if (first || own != section) {
            text += "[" + (own.empty() ? std::string("ZELM") : own) + "]\n";
            section = own;
            first = false;
        }
        text += key.substr(slash == std::string::npos ? 0 : slash + 1) + "=\"" + remembered + "\"\n";
    }
    std::error_code error;
    std::filesystem::create_directories(file_.parent_path(), error);
    writeOutputFile(file_.string(), text);
}

} // namespace zelm
