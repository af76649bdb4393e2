// A CAD host without a CAD system: document units and precisions come from the settings, and
// documents, selections and custom properties live in memory for the length of a run. Each
// operation done to a document is recorded, so a run can show what a real host would have done.
#pragma once

#include "host/CadHost.h"
#include "host/DocumentFiles.h"
#include "support/LocaleSource.h"
#include "support/Settings.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace zelm {

// The embedded host's own unit codes, as unitSetting(type, 2) answers them.
namespace EmbeddedUnit {
inline constexpr int32_t Millimetre = 1, Centimetre = 2, Metre = 3, Inch = 4, Foot = 5;
inline constexpr int32_t Degree = 1, Radian = 2;
inline constexpr int32_t SquareMillimetre = 1, SquareCentimetre = 2, SquareMetre = 3, SquareInch = 4;
inline constexpr int32_t CubicMillimetre = 1, CubicCentimetre = 2, CubicMetre = 3, CubicInch = 4;
inline constexpr int32_t Kilogram = 1, Gram = 2, Pound = 3;
inline constexpr int32_t KilogramPerCubicMetre = 1, GramPerCubicCentimetre = 2, PoundPerCubicInch = 3;
inline constexpr int32_t Newton = 1, Kilonewton = 2, PoundForce = 3;
inline constexpr int32_t Megapascal = 1, Pascal = 2, Kilopascal = 3, Gigapascal = 4, Psi = 5;
} // namespace EmbeddedUnit

// One document the embedded host knows.
struct EmbeddedDocument {
    CadDocument handle;
    int32_t kind = kPartDocumentKind;
    std::string fullName;
    std::string path;         // empty until saved
    std::string templateFile; // for a document made from a template
    bool open = true;
    bool onDisk = false;               // read from or written to a file through the document files
    CustomProperties customProperties; // set "Custom", in order
    std::vector<SelectedItem> selection;
    std::vector<std::string> occurrences; // file names placed in an assembly
};

class EmbeddedHost : public CadHost {
public:
    // Document units from the section [DocumentUnits] of the settings: keys Length, Angle,
    // Area, Volume, Mass, Density, Force, Stress (unit symbols such as "mm", "deg", "MPa") and
    // LengthPrecision ... StressPrecision (0 to 15). A missing or unknown entry keeps the
    // default: mm 3, ° 4, mm² 2, mm³ 2, kg 3, kg/m³ 2, N 2, MPa 2. Numbers are shown with the
    // locale's decimal separator. The host starts with one active document: a new part "Part1"
    // that was never saved. The settings are read here; the locale is asked at each formatting and
    // must outlive the host.
    EmbeddedHost(const SettingsReader& settings, const LocaleSource& locale);

    // CadHost
    void attachHost() override;
    void releaseHost() override;
    CadDocument activeDocument() override;
    int32_t activeDocumentKind() override;
    using CadHost::unitSetting;
    int32_t unitSetting(int16_t unitType, int16_t setting) override;
    double parseUnit(UnitType unitType, std::string_view text) override;
    std::string formatUnit(UnitType unitType, double value,
                           std::optional<int16_t> precision = std::nullopt) const override;
    CadDocument createPartFromTemplate(std::string_view documentType, std::string_view templateFile) override;
    CadDocument openDocument(std::string_view fileName) override;
    std::string documentFullName(CadDocument document) override;
    std::string documentPath(CadDocument document) override;
    void enableHostInteraction() override;
    void saveDocument(CadDocument document) override;
    void closeDocument(CadDocument document) override;
    int32_t selectionCount(CadDocument document) override;
    SelectedItem selectedItem(CadDocument document, int32_t index) override;
    std::string readCustomProperty(CadDocument document, std::string_view name) override;
    void addCustomProperty(std::string_view name, std::string_view text) override;
    void addOccurrence(CadDocument assembly, std::string_view fileName) override;
    void refreshAssembly(CadDocument assembly) override;
    void resetModelFeatures(CadDocument part) override;

    // Setting up a run.
    // When false, attaching fails as if no host were running, and so does every operation.
    void setRunning(bool running) { running_ = running; }
    // Opens a document known to the host (kind 1 part, 3 assembly) and makes it the active one.
    // A document with an empty path was never saved.
    CadDocument openRunDocument(int32_t kind, std::string fullName, std::string path = {});
    // A new assembly document that belongs to the file fileName, the active one from now on; with
    // document files it is written there when its first occurrence is added.
    CadDocument newAssemblyFile(const std::string& fileName);
    // Makes an open document the active one.
    void activate(CadDocument document);
    // Closes every document: no document is active any more.
    void closeAllDocuments();
    void setSelection(CadDocument document, std::vector<SelectedItem> items);
    void setCustomProperty(CadDocument document, std::string_view name, std::string value);
    // What the host's save dialog answers for a document that was never saved: the full file
    // name the user gives, or empty text when the user cancels. Without an answer the document is
    // saved under its name in the folder of the setting "EmbeddedHost/SaveFolder" (the current
    // folder when that is empty) with the extension of its kind.
    void setSaveDialogAnswer(std::optional<std::string> fullFileName) {
        saveAnswer_ = std::move(fullFileName);
    }
    // The host's save dialog, asked when no answer was given in advance: from the document's name
    // and the extension of its kind, the full file name the user chose, or empty text when the user
    // cancelled.
    using SaveDialog =
        std::function<std::string(const std::string& documentName, const std::string& extension)>;
    void setSaveDialog(SaveDialog dialog) { saveDialog_ = std::move(dialog); }
    // The files behind the documents (owned by the caller, outliving the host). With them a saved
    // part or assembly is written to its file, openDocument reads a file (its kind by its
    // content), closing a document drops its solid, and an assembly that has a file is written
    // again at once when an occurrence is added or it is refreshed (there is no other save of it
    // in a run). Without them documents live in memory only.
    void setDocumentFiles(DocumentFiles* files) { files_ = files; }
    bool hasDocumentFiles() const { return files_ != nullptr; }

    // What a run did.
    const EmbeddedDocument& document(CadDocument handle) const;
    const std::vector<EmbeddedDocument>& documents() const { return documents_; }
    // One line per operation that changed a document, e.g. "saveDocument /work/Part2.par".
    const std::vector<std::string>& actions() const { return actions_; }
    bool hostInteractionEnabled() const { return interaction_; }

private:
    struct QuantitySetting {
        int32_t unit;
        int16_t precision;
    };
    EmbeddedDocument& known(CadDocument handle, const char* operation);
    EmbeddedDocument& activeOrThrow(const char* operation);
    void requireRunning(const char* operation) const;
    void requireActive(const char* operation) const;
    const QuantitySetting& quantity(UnitType type) const;
    CadDocument addDocument(int32_t kind, std::string fullName, std::string path);
    // Writes a document to the file fileName through the document files.
    void writeFile(const EmbeddedDocument& document, const std::string& fileName);

    const LocaleSource& locale_;
    std::string saveFolder_;
    std::map<int16_t, QuantitySetting> quantities_;
    std::vector<EmbeddedDocument> documents_;
    std::vector<int32_t> activeOrder_; // open documents, most recently active last
    std::vector<std::string> actions_;
    std::optional<std::string> saveAnswer_;
    SaveDialog saveDialog_;
    DocumentFiles* files_ = nullptr;
    bool running_ = true;
    bool interaction_ = false;
    int newDocumentNumber_ = 0;
};

} // namespace zelm
