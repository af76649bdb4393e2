// The product's settings: folders of the data, the part template and the texts, the material
// files' password, and the embedded host's document units, read from an INI-style file.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <istream>
#include <map>
#include <string>
#include <string_view>

namespace zelm {

// Where settings come from. An absent setting is empty text, never an error.
class SettingsReader {
public:
    virtual ~SettingsReader() = default;
    // name is a key of the main section ("DataPath", "ParPath", "ResourcePath",
    // "DatabasePassword") or "Section/Key" for a key of another section
    // ("DocumentUnits/LengthPrecision"). Keys and sections match without regard to case.
    virtual std::string readProductSetting(std::string_view name) const = 0;
};

// A settings file: lines "Key=Value", sections "[Name]", comments starting with ';' or '#'.
// Keys before any section and keys of the section [ZELM] form the main section. A relative
// folder in a key of the main section whose name ends in "Path" is resolved against the file's
// folder. The file is read when the reader is made; a missing or unreadable file reads as empty.
class FileSettingsReader : public SettingsReader {
public:
    explicit FileSettingsReader(const std::filesystem::path& file);
    // The settings text of a stream, relative folders resolved against folder.
    FileSettingsReader(std::istream& in, const std::filesystem::path& folder);
    std::string readProductSetting(std::string_view name) const override;
    // True when the file was found and read.
    bool found() const { return found_; }

private:
    void read(std::istream& in, const std::filesystem::path& folder);

    std::map<std::string, std::string> values_; // upper-cased "SECTION/KEY" or "KEY" -> value
    bool found_ = false;
};

// Fixed settings, for tests.
class MapSettingsReader : public SettingsReader {
public:
    MapSettingsReader() = default;
    explicit MapSettingsReader(std::map<std::string, std::string> values);
    MapSettingsReader(std::initializer_list<std::pair<std::string, std::string>> values);
    void set(std::string_view name, std::string value);
    std::string readProductSetting(std::string_view name) const override;

private:
    std::map<std::string, std::string> values_; // keys upper-cased
};

// The settings file in use: the file named by the environment variable ZELM_SETTINGS when it is
// set (even if that file does not exist), else the system-wide file /etc/xdg/ZELM/ZELM.conf when
// it exists, else ZELM.conf in the build's data folder.
std::filesystem::path productSettingsFile();

// The product's settings as a reader that finds and reads the settings file at each call, so a
// changed file or environment takes effect at once.
const SettingsReader& productSettings();

// productSettings().readProductSetting(name).
std::string readProductSetting(std::string_view name);

} // namespace zelm
