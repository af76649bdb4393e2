// The embedded host: units from the settings, documents in memory.
#include "host/EmbeddedHost.h"

#include "support/Arithmetic.h"
#include "support/DecimalCharacter.h"
#include "support/EnvironmentLocale.h"
#include "support/Invariant.h"
#include "support/PlainNumber.h"
#include "support/ZelmError.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <filesystem>

namespace zelm {

namespace {

// A display unit: model value = shown value * factor.
struct UnitDefinition {
    UnitType type;
    int32_t code;
    std::string_view symbol; // as shown
    double factor;
    bool spaced; // a blank between number and symbol
    std::array<std::string_view, 3> aliases;
};

constexpr double kInch = 0.0254;
constexpr double kPound = 0.45359237;
constexpr double kCubicInch = kInch * kInch * kInch;

const std::array<UnitDefinition, 29>& unitDefinitions() {
    using namespace EmbeddedUnit;
    static const std::array<UnitDefinition, 29> definitions = {{
        {UnitType::Length, Millimetre, "mm", 0.001, true, {}},
        {UnitType::Length, Centimetre, "cm", 0.01, true, {}},
        {UnitType::Length, Metre, "m", 1.0, true, {}},
        {UnitType::Length, Inch, "in", kInch, true, {"\"", "inch"}},
        {UnitType::Length, Foot, "ft", 0.3048, true, {"'", "feet"}},
        {UnitType::Angle, Degree, "\xC2\xB0", kPi / 180.0, false, {"deg"}},
        {UnitType::Angle, Radian, "rad", 1.0, true, {}},
        {UnitType::Area, SquareMillimetre, "mm\xC2\xB2", 1e-6, true, {"mm2", "mm^2"}},
        {UnitType::Area, SquareCentimetre, "cm\xC2\xB2", 1e-4, true, {"cm2", "cm^2"}},
        {UnitType::Area, SquareMetre, "m\xC2\xB2", 1.0, true, {"m2", "m^2"}},
        {UnitType::Area, SquareInch, "in\xC2\xB2", kInch * kInch, true, {"in2", "in^2"}},
        {UnitType::Volume, CubicMillimetre, "mm\xC2\xB3", 1e-9, true, {"mm3", "mm^3"}},
        {UnitType::Volume, CubicCentimetre, "cm\xC2\xB3", 1e-6, true, {"cm3", "cm^3"}},
        {UnitType::Volume, CubicMetre, "m\xC2\xB3", 1.0, true, {"m3", "m^3"}},
        {UnitType::Volume, CubicInch, "in\xC2\xB3", kCubicInch, true, {"in3", "in^3"}},
        {UnitType::Mass, Kilogram, "kg", 1.0, true, {}},
        {UnitType::Mass, Gram, "g", 0.001, true, {}},
        {UnitType::Mass, Pound, "lb", kPound, true, {"lbm"}},
        {UnitType::Density, KilogramPerCubicMetre, "kg/m\xC2\xB3", 1.0, true, {"kg/m3", "kg/m^3"}},
        {UnitType::Density, GramPerCubicCentimetre, "g/cm\xC2\xB3", 1000.0, true, {"g/cm3", "g/cm^3"}},
        {UnitType::Density,
         PoundPerCubicInch,
         "lb/in\xC2\xB3",
         kPound / kCubicInch,
         true,
         {"lb/in3", "lb/in^3"}},
        {UnitType::Force, Newton, "N", 1.0, true, {}},
        {UnitType::Force, Kilonewton, "kN", 1000.0, true, {}},
        {UnitType::Force, PoundForce, "lbf", kPound * 9.80665, true, {}},
        {UnitType::Stress, Megapascal, "MPa", 1e6, true, {"N/mm\xC2\xB2", "N/mm2"}},
        {UnitType::Stress, Pascal, "Pa", 1.0, true, {"N/m\xC2\xB2", "N/m2"}},
        {UnitType::Stress, Kilopascal, "kPa", 1e3, true, {}},
        {UnitType::Stress, Gigapascal, "GPa", 1e9, true, {}},
        {UnitType::Stress, Psi, "psi", kPound * 9.80665 / (kInch * kInch), true, {}},
    }};
    return definitions;
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

const UnitDefinition* findUnit(UnitType type, int32_t code) {
    for (const auto& definition : unitDefinitions()) {
        if (definition.type == type && definition.code == code) {
            return &definition;
        }
    }
    return nullptr;
}

// A symbol typed by the user. Exact spelling wins over a match that ignores case, so that "m"
// and "M" both mean metre while "MPa" never turns into something else.
const UnitDefinition* findUnitBySymbol(UnitType type, std::string_view symbol) {
    for (const auto& definition : unitDefinitions()) {
        if (definition.type != type) {
            continue;
        }
        if (definition.symbol == symbol) {
            return &definition;
        }
        for (std::string_view alias : definition.aliases) {
            if (!alias.empty() && alias == symbol) {
                return &definition;
            }
        }
    }
    for (const auto& definition : unitDefinitions()) {
        if (definition.type != type) {
            continue;
        }
        if (sameIgnoringCase(definition.symbol, symbol)) {
            return &definition;
        }
        for (std::string_view alias : definition.aliases) {
            if (!alias.empty() && sameIgnoringCase(alias, symbol)) {
                return &definition;
            }
        }
    }
    return nullptr;
}

struct QuantityName {
    UnitType type;
    std::string_view key;
    int32_t defaultUnit;
    int16_t defaultPrecision;
};

constexpr std::array<QuantityName, 8> kQuantities = {{
    {UnitType::Length, "Length", EmbeddedUnit::Millimetre, 3},
    {UnitType::Angle, "Angle", EmbeddedUnit::Degree, 4},
    {UnitType::Area, "Area", EmbeddedUnit::SquareMillimetre, 2},
    {UnitType::Volume, "Volume", EmbeddedUnit::CubicMillimetre, 2},
    {UnitType::Mass, "Mass", EmbeddedUnit::Kilogram, 3},
    {UnitType::Density, "Density", EmbeddedUnit::KilogramPerCubicMetre, 2},
    {UnitType::Force, "Force", EmbeddedUnit::Newton, 2},
    {UnitType::Stress, "Stress", EmbeddedUnit::Megapascal, 2},
}};

constexpr int16_t kMaxPrecision = 15;

[[noreturn]] void hostError(const std::string& what) {
    throw ZelmError(ErrorKind::Host, what);
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string extensionForKind(int32_t kind) {
    return kind == kAssemblyDocumentKind ? ".asm" : ".par";
}

} // namespace

EmbeddedHost::EmbeddedHost(const SettingsReader& settings, const LocaleSource& locale) : locale_(locale) {
    for (const auto& quantity : kQuantities) {
        QuantitySetting setting{quantity.defaultUnit, quantity.defaultPrecision};
        const std::string symbol = settings.readProductSetting("DocumentUnits/" + std::string(quantity.key));
        if (const UnitDefinition* unit = findUnitBySymbol(quantity.type, trim(symbol))) {
            setting.unit = unit->code;
        }
        const std::string precision =
            settings.readProductSetting("DocumentUnits/" + std::string(quantity.key) + "Precision");
        if (const auto value = parsePlainInteger(trim(precision));
            value && *value >= 0 && *value <= kMaxPrecision) {
            setting.precision = static_cast<int16_t>(*value);
        }
        quantities_[static_cast<int16_t>(quantity.type)] = setting;
    }
    saveFolder_ = settings.readProductSetting("EmbeddedHost/SaveFolder");
    addDocument(kPartDocumentKind, "Part1", "");
    newDocumentNumber_ = 1;
}

void EmbeddedHost::requireRunning(const char* operation) const {
    if (!running_) {
        hostError(std::string("no CAD host is running (") + operation + ")");
    }
}

CadDocument EmbeddedHost::addDocument(int32_t kind, std::string fullName, std::string path) {
    EmbeddedDocument document;
    document.handle = CadDocument{static_cast<int32_t>(documents_.size()) + 1};
    document.kind = kind;
    document.fullName = std::move(fullName);
    document.path = std::move(path);
    documents_.push_back(std::move(document));
    activeOrder_.push_back(documents_.back().handle.id);
    return documents_.back().handle;
}

EmbeddedDocument& EmbeddedHost::known(CadDocument handle, const char* operation) {
    requireRunning(operation);
    if (handle.id < 1 || handle.id > static_cast<int32_t>(documents_.size()) ||
        !documents_[static_cast<size_t>(handle.id - 1)].open) {
        hostError(std::string(operation) + ": the document is not open");
    }
    return documents_[static_cast<size_t>(handle.id - 1)];
}

void EmbeddedHost::requireActive(const char* operation) const {
    requireRunning(operation);
    if (activeOrder_.empty()) {
        hostError(std::string(operation) + ": there is no active document");
    }
}

EmbeddedDocument& EmbeddedHost::activeOrThrow(const char* operation) {
    requireActive(operation);
    const int32_t id = activeOrder_.back();
    ZELM_INVARIANT(id >= 1 && id <= static_cast<int32_t>(documents_.size()) &&
                       documents_[static_cast<size_t>(id - 1)].open,
                   "the active document is an open one");
    return documents_[static_cast<size_t>(id - 1)];
}

const EmbeddedDocument& EmbeddedHost::document(CadDocument handle) const {
    if (handle.id < 1 || handle.id > static_cast<int32_t>(documents_.size())) {
        hostError("no such document");
    }
    return documents_[static_cast<size_t>(handle.id - 1)];
}

const EmbeddedHost::QuantitySetting& EmbeddedHost::quantity(UnitType type) const {
    const auto found = quantities_.find(static_cast<int16_t>(type));
    if (found == quantities_.end()) {
        hostError("unknown unit type " + std::to_string(static_cast<int>(type)));
    }
    return found->second;
}

void EmbeddedHost::attachHost() {
    requireRunning("attachHost");
}

void EmbeddedHost::releaseHost() {}

CadDocument EmbeddedHost::activeDocument() {
    return activeOrThrow("activeDocument").handle;
}

int32_t EmbeddedHost::activeDocumentKind() {
    return activeOrThrow("activeDocumentKind").kind;
}

int32_t EmbeddedHost::unitSetting(int16_t unitType, int16_t setting) {
    requireActive("unitSetting");
    const QuantitySetting& entry = quantity(static_cast<UnitType>(unitType));
    if (setting == kUnitSettingUnit) {
        return entry.unit;
    }
    if (setting == kUnitSettingPrecision) {
        return entry.precision;
    }
    hostError("unknown unit setting " + std::to_string(setting));
}

std::string EmbeddedHost::formatUnit(UnitType unitType, double value,
                                     std::optional<int16_t> precision) const {
    requireActive("formatUnit");
    const QuantitySetting& entry = quantity(unitType);
    const int16_t decimals = precision.value_or(entry.precision);
    if (decimals < 0 || decimals > kMaxPrecision) {
        hostError("precision outside 0 to 15");
    }
    const UnitDefinition* unit = findUnit(unitType, entry.unit);
    if (unit == nullptr) {
        hostError("unknown display unit");
    }
    if (!std::isfinite(value)) {
        hostError("a value that is not finite cannot be shown");
    }
    const double shown = value / unit->factor;
    if (!std::isfinite(shown)) {
        hostError("a value that is not finite cannot be shown");
    }
    std::string text = formatFixedDecimals(shown, decimals, locale_.decimalSeparator());
    if (unit->spaced) {
        text += ' ';
    }
    text += unit->symbol;
    return text;
}

double EmbeddedHost::parseUnit(UnitType unitType, std::string_view text) {
    requireActive("parseUnit");
    const QuantitySetting& entry = quantity(unitType);
    const std::string_view trimmed = trim(text);
    // The number: sign, digits with one "." or ",", an optional exponent; then the symbol.
    size_t position = 0;
    if (position < trimmed.size() && (trimmed[position] == '+' || trimmed[position] == '-')) {
        ++position;
    }
    bool digits = false;
    bool separator = false;
    while (position < trimmed.size()) {
        const char c = trimmed[position];
        if (isDigit(c)) {
            digits = true;
        } else if ((c == '.' || c == ',') && !separator) {
            separator = true;
        } else {
            break;
        }
        ++position;
    }
    if (!digits) {
        hostError("\"" + std::string(text) + "\" is not a value");
    }
    if (position + 1 < trimmed.size() && (trimmed[position] == 'e' || trimmed[position] == 'E')) {
        size_t exponent = position + 1;
        if (trimmed[exponent] == '+' || trimmed[exponent] == '-') {
            ++exponent;
        }
        if (exponent < trimmed.size() && isDigit(trimmed[exponent])) {
            position = exponent;
            while (position < trimmed.size() && isDigit(trimmed[position])) {
                ++position;
            }
        }
    }
    const auto number = parsePlainDouble(trimmed.substr(0, position));
    if (!number) {
        hostError("\"" + std::string(text) + "\" is not a value");
    }
    const std::string_view symbol = trim(trimmed.substr(position));
    const UnitDefinition* unit =
        symbol.empty() ? findUnit(unitType, entry.unit) : findUnitBySymbol(unitType, symbol);
    if (unit == nullptr) {
        hostError("\"" + std::string(symbol) + "\" is not a unit of this quantity");
    }
    const double value = *number * unit->factor;
    // A value the document could not show in its own unit (1e308 m in mm) is out of range too:
    // it would be stored but could never be listed or drawn.
    const UnitDefinition* shownIn = findUnit(unitType, entry.unit);
    if (!std::isfinite(value) || (shownIn != nullptr && !std::isfinite(value / shownIn->factor))) {
        hostError("\"" + std::string(text) + "\" is out of range");
    }
    return value;
}

CadDocument EmbeddedHost::createPartFromTemplate(std::string_view documentType,
                                                 std::string_view templateFile) {
    requireRunning("createPartFromTemplate");
    if (!sameIgnoringCase(documentType, kPartDocumentType)) {
        hostError("createPartFromTemplate: unknown document type \"" + std::string(documentType) + "\"");
    }
    std::error_code error;
    if (templateFile.empty() ||
        !std::filesystem::is_regular_file(std::filesystem::path(templateFile), error)) {
        hostError("createPartFromTemplate: the template \"" + std::string(templateFile) +
                  "\" does not exist");
    }
    ++newDocumentNumber_;
    const CadDocument created =
        addDocument(kPartDocumentKind, "Part" + std::to_string(newDocumentNumber_), "");
    documents_[static_cast<size_t>(created.id - 1)].templateFile = std::string(templateFile);
    actions_.push_back("createPartFromTemplate " + std::string(templateFile) + " -> " +
                       documents_[static_cast<size_t>(created.id - 1)].fullName);
    return created;
}

CadDocument EmbeddedHost::openDocument(std::string_view fileName) {
    requireRunning("openDocument");
    for (auto& document : documents_) {
        if (!document.path.empty() && document.fullName == fileName && (document.open || files_ == nullptr)) {
            document.open = true;
            activate(document.handle);
            actions_.push_back("openDocument " + document.fullName);
            return document.handle;
        }
    }
    const std::filesystem::path file{std::string(fileName)};
    std::error_code error;
    if (fileName.empty() || !std::filesystem::is_regular_file(file, error)) {
        hostError("openDocument: \"" + std::string(fileName) + "\" does not exist");
    }
    OpenedDocumentFile content;
    content.kind = file.extension() == ".asm" ? kAssemblyDocumentKind : kPartDocumentKind;
    if (files_ != nullptr) {
        try {
            content = files_->open(file.generic_string());
        } catch (const std::exception& failure) {
            hostError(std::string("openDocument: ") + failure.what());
        }
    }
    const CadDocument opened =
        addDocument(content.kind, file.generic_string(), file.parent_path().generic_string());
    EmbeddedDocument& document = documents_[static_cast<size_t>(opened.id - 1)];
    if (document.path.empty()) {
        document.path = ".";
    }
    document.onDisk = files_ != nullptr;
    document.customProperties = std::move(content.properties);
    document.occurrences = std::move(content.occurrences);
    actions_.push_back("openDocument " + file.generic_string());
    return opened;
}

std::string EmbeddedHost::documentFullName(CadDocument document) {
    return known(document, "documentFullName").fullName;
}

std::string EmbeddedHost::documentPath(CadDocument document) {
    return known(document, "documentPath").path;
}

void EmbeddedHost::enableHostInteraction() {
    requireRunning("enableHostInteraction");
    interaction_ = true;
}

void EmbeddedHost::writeFile(const EmbeddedDocument& document, const std::string& fileName) {
    if (files_ == nullptr) {
        return;
    }
    try {
        if (document.kind == kAssemblyDocumentKind) {
            files_->saveAssembly(fileName, document.occurrences, document.customProperties);
        } else {
            files_->savePart(document.fullName, fileName, document.customProperties);
        }
    } catch (const std::exception& failure) {
        hostError(std::string("saveDocument: ") + failure.what());
    }
}

void EmbeddedHost::saveDocument(CadDocument handle) {
    EmbeddedDocument& document = known(handle, "saveDocument");
    std::string fileName = document.fullName;
    if (document.path.empty()) {
        const std::string extension =
            files_ != nullptr ? files_->extension(document.kind) : extensionForKind(document.kind);
        if (saveAnswer_) {
            fileName = *saveAnswer_;
        } else if (saveDialog_) {
            fileName = saveDialog_(document.fullName, extension);
        } else {
            const std::filesystem::path folder =
                saveFolder_.empty() ? std::filesystem::current_path() : std::filesystem::path(saveFolder_);
            fileName = (folder / (document.fullName + extension)).generic_string();
        }
        if (fileName.empty()) {
            actions_.push_back("saveDocument " + document.fullName + " cancelled");
            return;
        }
    }
    writeFile(document, fileName);
    document.onDisk = files_ != nullptr;
    const std::filesystem::path file(fileName);
    document.fullName = file.generic_string();
    document.path = file.parent_path().generic_string();
    if (document.path.empty()) {
        document.path = ".";
    }
    actions_.push_back("saveDocument " + document.fullName);
}

void EmbeddedHost::closeDocument(CadDocument handle) {
    EmbeddedDocument& document = known(handle, "closeDocument");
    document.open = false;
    activeOrder_.erase(std::remove(activeOrder_.begin(), activeOrder_.end(), handle.id), activeOrder_.end());
    if (files_ != nullptr) {
        files_->forget(document.fullName);
    }
    actions_.push_back("closeDocument " + document.fullName);
}

int32_t EmbeddedHost::selectionCount(CadDocument document) {
    return static_cast<int32_t>(known(document, "selectionCount").selection.size());
}

SelectedItem EmbeddedHost::selectedItem(CadDocument document, int32_t index) {
    const auto& selection = known(document, "selectedItem").selection;
    if (index < 1 || index > static_cast<int32_t>(selection.size())) {
        hostError("selectedItem: there is no selected item " + std::to_string(index));
    }
    return selection[static_cast<size_t>(index - 1)];
}

std::string EmbeddedHost::readCustomProperty(CadDocument document, std::string_view name) {
    const auto& properties = known(document, "readCustomProperty").customProperties;
    for (const auto& [key, value] : properties) {
        if (key == name) {
            return value;
        }
    }
    hostError("readCustomProperty: the document has no custom property \"" + std::string(name) + "\"");
}

void EmbeddedHost::addCustomProperty(std::string_view name, std::string_view text) {
    EmbeddedDocument& document = activeOrThrow("addCustomProperty");
    setCustomProperty(document.handle, name, std::string(text));
    actions_.push_back("addCustomProperty " + std::string(name) + " to " + document.fullName);
}

void EmbeddedHost::addOccurrence(CadDocument assembly, std::string_view fileName) {
    EmbeddedDocument& document = known(assembly, "addOccurrence");
    if (document.kind != kAssemblyDocumentKind) {
        hostError("addOccurrence: the document is not an assembly");
    }
    document.occurrences.emplace_back(fileName);
    if (document.onDisk) {
        writeFile(document, document.fullName);
    }
    actions_.push_back("addOccurrence " + std::string(fileName) + " in " + document.fullName);
}

void EmbeddedHost::refreshAssembly(CadDocument assembly) {
    EmbeddedDocument& document = known(assembly, "refreshAssembly");
    if (document.kind != kAssemblyDocumentKind) {
        hostError("refreshAssembly: the document is not an assembly");
    }
    if (document.onDisk) {
        writeFile(document, document.fullName);
    }
    actions_.push_back("refreshAssembly " + document.fullName);
}

void EmbeddedHost::resetModelFeatures(CadDocument part) {
    EmbeddedDocument& document = known(part, "resetModelFeatures");
    if (document.kind != kPartDocumentKind) {
        hostError("resetModelFeatures: the document is not a part");
    }
    actions_.push_back("resetModelFeatures " + document.fullName);
}

CadDocument EmbeddedHost::openRunDocument(int32_t kind, std::string fullName, std::string path) {
    if (kind != kPartDocumentKind && kind != kAssemblyDocumentKind) {
        hostError("a run document is a part (1) or an assembly (3)");
    }
    return addDocument(kind, std::move(fullName), std::move(path));
}

CadDocument EmbeddedHost::newAssemblyFile(const std::string& fileName) {
    const std::filesystem::path file(fileName);
    const std::string folder = file.parent_path().generic_string();
    const CadDocument created =
        addDocument(kAssemblyDocumentKind, file.generic_string(), folder.empty() ? "." : folder);
    documents_[static_cast<size_t>(created.id - 1)].onDisk = files_ != nullptr;
    return created;
}

void EmbeddedHost::activate(CadDocument handle) {
    known(handle, "activate");
    activeOrder_.erase(std::remove(activeOrder_.begin(), activeOrder_.end(), handle.id), activeOrder_.end());
    activeOrder_.push_back(handle.id);
}

void EmbeddedHost::closeAllDocuments() {
    for (auto& document : documents_) {
        document.open = false;
    }
    activeOrder_.clear();
}

void EmbeddedHost::setSelection(CadDocument document, std::vector<SelectedItem> items) {
    known(document, "setSelection").selection = std::move(items);
}

void EmbeddedHost::setCustomProperty(CadDocument handle, std::string_view name, std::string value) {
    auto& properties = known(handle, "setCustomProperty").customProperties;
    for (auto& [key, existing] : properties) {
        if (key == name) {
            existing = std::move(value);
            return;
        }
    }
    properties.emplace_back(std::string(name), std::move(value));
}

} // namespace zelm
