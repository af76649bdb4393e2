// Reading the settings file.
#include "support/Settings.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <system_error>
#include <vector>

// The installation's program folder below its prefix, as the build installs it.
#ifndef ZELM_INSTALL_BINDIR
#define ZELM_INSTALL_BINDIR "bin"
#endif

namespace zelm {

namespace {

std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

std::string_view trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// "DataPath" and "ZELM/DataPath" both name the main section's key.
std::string normalizedName(std::string_view name) {
    std::string key = upper(trim(name));
    if (key.rfind("ZELM/", 0) == 0) {
        key.erase(0, 5);
    }
    return key;
}

bool endsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

} // namespace

FileSettingsReader::FileSettingsReader(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return;
    }
    found_ = true;
    read(in, file.parent_path());
}

FileSettingsReader::FileSettingsReader(std::istream& in, const std::filesystem::path& folder) : found_(true) {
    read(in, folder);
}

void FileSettingsReader::read(std::istream& in, const std::filesystem::path& folder) {
    std::string section;
    std::string line;
    bool firstLine = true;
    while (std::getline(in, line)) {
        std::string_view view(line);
        if (firstLine && view.substr(0, 3) == "\xEF\xBB\xBF") {
            view.remove_prefix(3);
        }
        firstLine = false;
        view = trim(view);
        if (view.empty() || view.front() == ';' || view.front() == '#') {
            continue;
        }
        if (view.front() == '[') {
            const auto close = view.find(']');
            section =
                upper(trim(view.substr(1, close == std::string_view::npos ? view.size() - 1 : close - 1)));
            if (section == "ZELM") {
                section.clear();
            }
            continue;
        }
        const auto equals = view.find('=');
        if (equals == std::string_view::npos) {
            continue;
        }
        const std::string key = upper(trim(view.substr(0, equals)));
        if (key.empty()) {
            continue;
        }
        std::string value(trim(view.substr(equals + 1)));
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            value = value.substr(1, value.size() - 2);
        }
        if (section.empty() && endsWith(key, "PATH") && !value.empty()) {
            const std::filesystem::path path(value);
            if (path.is_relative()) {
                value = (folder / path).lexically_normal().generic_string();
                while (value.size() > 1 && value.back() == '/') {
                    value.pop_back();
                }
            }
        }
        values_[section.empty() ? key : section + "/" + key] = value;
    }
}

std::string FileSettingsReader::readProductSetting(std::string_view name) const {
    const auto found = values_.find(normalizedName(name));
    return found == values_.end() ? std::string() : found->second;
}

MapSettingsReader::MapSettingsReader(std::map<std::string, std::string> values) {
    for (auto& [name, value] : values) {
        set(name, std::move(value));
    }
}

MapSettingsReader::MapSettingsReader(std::initializer_list<std::pair<std::string, std::string>> values) {
    for (const auto& [name, value] : values) {
        set(name, value);
    }
}

void MapSettingsReader::set(std::string_view name, std::string value) {
    values_[normalizedName(name)] = std::move(value);
}

std::string MapSettingsReader::readProductSetting(std::string_view name) const {
    const auto found = values_.find(normalizedName(name));
    return found == values_.end() ? std::string() : found->second;
}

namespace {

std::string environmentText(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

bool isFile(const std::filesystem::path& file) {
    std::error_code error;
    return !file.empty() && std::filesystem::is_regular_file(file, error);
}

std::filesystem::path userSettingsFile(const SettingsLookup& lookup) {
    // A relative XDG_CONFIG_HOME is invalid and ignored, as the XDG base directories say.
    std::filesystem::path configHome(lookup.configHome);
    if (configHome.empty() || configHome.is_relative()) {
        if (lookup.home.empty()) {
            return {};
        }
        configHome = std::filesystem::path(lookup.home) / ".config";
    }
    return configHome / "ZELM" / "ZELM.conf";
}

std::filesystem::path buildTreeSettingsFile(const std::filesystem::path& program) {
    std::filesystem::path folder = program.parent_path();
    for (int level = 0; level < 3 && !folder.empty(); ++level) {
        std::error_code error;
        if (std::filesystem::exists(folder / "CMakeCache.txt", error) &&
            isFile(folder / "data" / "ZELM.conf")) {
            return folder / "data" / "ZELM.conf";
        }
        if (folder == folder.root_path()) {
            break;
        }
        folder = folder.parent_path();
    }
    return {};
}

std::filesystem::path& productLibrary() {
    static std::filesystem::path library;
    return library;
}

} // namespace

void setProductLibrary(const std::filesystem::path& library) {
    productLibrary() = library;
}

SettingsLookup currentSettingsLookup() {
    SettingsLookup lookup;
    lookup.named = environmentText("ZELM_SETTINGS");
    lookup.configHome = environmentText("XDG_CONFIG_HOME");
    lookup.home = environmentText("HOME");
    std::error_code error;
    lookup.program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        lookup.program.clear();
    }
    lookup.library = productLibrary();
    return lookup;
}

std::filesystem::path installedSettingsFile(const std::filesystem::path& program) {
    std::filesystem::path prefix = program.lexically_normal().parent_path();
    const std::filesystem::path binaryFolder = std::filesystem::path(ZELM_INSTALL_BINDIR).lexically_normal();
    if (prefix.is_relative() || binaryFolder.is_absolute()) {
        return {};
    }
    std::vector<std::filesystem::path> parts(binaryFolder.begin(), binaryFolder.end());
    for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
        if (prefix.filename() != *part) {
            return {};
        }
        prefix = prefix.parent_path();
    }
    const std::filesystem::path etc = prefix == "/usr" ? std::filesystem::path("/etc") : prefix / "etc";
    return etc / "xdg" / "ZELM" / "ZELM.conf";
}

std::filesystem::path rememberedSettingsFile(const SettingsLookup& lookup) {
    const std::filesystem::path own = userSettingsFile(lookup);
    return own.empty() ? own : own.parent_path() / "ZELM-remembered.conf";
}

std::filesystem::path findSettingsFile(const SettingsLookup& lookup) {
    if (!lookup.named.empty()) {
        return std::filesystem::path(lookup.named);
    }
    for (const auto& candidate : {userSettingsFile(lookup), installedSettingsFile(lookup.program)}) {
        if (isFile(candidate)) {
            return candidate;
        }
    }
    for (const auto& file : {lookup.program, lookup.library}) {
        if (!file.empty()) {
            if (auto found = buildTreeSettingsFile(file); !found.empty()) {
                return found;
            }
        }
    }
    return {};
}

std::filesystem::path productSettingsFile() {
    return findSettingsFile(currentSettingsLookup());
}

namespace {

class ProductSettingsReader : public SettingsReader {
public:
    std::string readProductSetting(std::string_view name) const override {
        return FileSettingsReader(productSettingsFile()).readProductSetting(name);
    }
};

} // namespace

const SettingsReader& productSettings() {
    static const ProductSettingsReader reader;
    return reader;
}

} // namespace zelm
