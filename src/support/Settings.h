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
    // Every value read, by its upper-cased name ("SECTION/KEY", or "KEY" in the main section).
    const std::map<std::string, std::string>& values() const { return values_; }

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

// What the search for the settings file depends on: the environment and the running program.
struct SettingsLookup {
    std::string named;             // ZELM_SETTINGS; empty when unset
    std::string configHome;        // XDG_CONFIG_HOME; empty when unset
    std::string home;              // HOME; empty when unset
    std::filesystem::path program; // the running program's file; empty when unknown
    std::filesystem::path library; // the shared library that runs the product (the Python module)
};

// Names the shared library that runs the product inside another program (the Python module in
// python3), so that a library in a build tree finds the build's settings. Called once, before
// any setting is read.
void setProductLibrary(const std::filesystem::path& library);

// The lookup of this process: its environment, /proc/self/exe and the product library.
SettingsLookup currentSettingsLookup();

// The settings file of the installation a program file belongs to: for a program in <prefix>/bin,
// /etc/xdg/ZELM/ZELM.conf when the prefix is /usr, else <prefix>/etc/xdg/ZELM/ZELM.conf. Empty
// when the program is not in a folder named after the installation's program folder.
std::filesystem::path installedSettingsFile(const std::filesystem::path& program);

// The settings file to read, the first of:
//  1. the file named by ZELM_SETTINGS when it is set (even if that file does not exist);
//  2. the user's own ${XDG_CONFIG_HOME:-$HOME/.config}/ZELM/ZELM.conf, when it exists;
//  3. the installation's file (installedSettingsFile), when it exists;
//  4. data/ZELM.conf of the build tree the program (else the library) was built in, when it runs
//     there: its folder or one of the two above it holds CMakeCache.txt and data/ZELM.conf.
// Empty when there is none: then every setting reads as empty text. An installed program never
// falls back to a build tree, and none of these paths is compiled into the program.
std::filesystem::path findSettingsFile(const SettingsLookup& lookup);

// Where a program keeps the choices it remembers for its user (RememberedSettings):
// ${XDG_CONFIG_HOME:-$HOME/.config}/ZELM/ZELM-remembered.conf; empty without either folder.
std::filesystem::path rememberedSettingsFile(const SettingsLookup& lookup);

// findSettingsFile(currentSettingsLookup()).
std::filesystem::path productSettingsFile();

// The product's settings as a reader that finds and reads the settings file at each call, so a
// changed file or environment takes effect at once.
const SettingsReader& productSettings();

} // namespace zelm
