// Choices a program remembers for its user from one run to the next (the designer's calculation
// method and its recent design files), read before the product's settings.
#pragma once

#include "support/Settings.h"

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zelm {

// The product's settings with the user's remembered choices over them: a name remembered reads
// as remembered, any other as the base reads it. The choices are kept in a settings file of their
// own, read when the reader is made (a missing or unreadable file remembers nothing) and written
// whole at each change; without a file they last for the run only.
class RememberedSettings : public SettingsReader {
public:
    explicit RememberedSettings(const SettingsReader& base, std::filesystem::path file = {});
    std::string readProductSetting(std::string_view name) const override;

    // Remembers value under name ("Section/Key"); empty text forgets the name. Then writes the
    // file: a ZelmError(ErrorKind::Output) when it cannot be written (the choice still holds for
    // this run). A value the file cannot hold (a line break in it) is a ZelmError
    // (ErrorKind::InvalidValue), and nothing changes.
    void remember(std::string_view name, const std::string& value);
    // Several names at once, the file written once.
    void remember(const std::vector<std::pair<std::string, std::string>>& values);

    const std::filesystem::path& file() const { return file_; }

private:
    const SettingsReader& base_;
    std::filesystem::path file_;
    std::map<std::string, std::string> values_; // upper-cased "SECTION/KEY" -> value
};

} // namespace zelm
