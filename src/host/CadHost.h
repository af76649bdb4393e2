// The one door to a CAD host: units, documents, selection, custom properties and occurrences.
// Every operation that cannot be done (no host, no active document, a document of the wrong kind,
// a text that is not a value) throws ZelmError(ErrorKind::Host, ...); callers trap it where their
// command says.
#pragma once

#include "model/UnitSettingSource.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zelm {

// The quantities the host formats and parses. Model values: metre, radian, m², m³, kg, kg/m³,
// newton, newton per square metre.
enum class UnitType : int16_t {
    Length = 1,
    Angle = 2,
    Area = 3,
    Volume = 4,
    Mass = 5,
    Density = 6,
    Force = 26,
    Stress = 27,
};

// The two settings unitSetting answers for each quantity.
inline constexpr int16_t kUnitSettingUnit = 2;      // the host's own unit code
inline constexpr int16_t kUnitSettingPrecision = 3; // number of decimals shown

// activeDocumentKind of an assembly, and of a part.
inline constexpr int32_t kAssemblyDocumentKind = 3;
inline constexpr int32_t kPartDocumentKind = 1;

// The Type of a selected part occurrence.
inline constexpr int32_t partOccurrenceType = -1879909117;

// The document type asked of createPartFromTemplate for a part.
inline constexpr std::string_view kPartDocumentType = "corvane.partdocument";

// A host document as the host hands it out. Id 0 names no document.
struct CadDocument {
    int32_t id = 0;
    bool valid() const { return id != 0; }
    friend bool operator==(const CadDocument&, const CadDocument&) = default;
};

// One selected object of a document.
struct SelectedItem {
    int32_t Type = 0;
    std::string OccurrenceFileName;
    CadDocument OccurrenceDocument; // the document that the occurrence shows
};

class CadHost : public UnitSettingSource {
public:
    ~CadHost() override = default;

    // Attaches to the running host; nothing is started. Every caller attaches anew and releases
    // when done.
    virtual void attachHost() = 0;
    virtual void releaseHost() = 0;

    // The active document and its kind (kAssemblyDocumentKind = 3 for an assembly).
    virtual CadDocument activeDocument() = 0;
    virtual int32_t activeDocumentKind() = 0;

    // Unit code (setting 2) or precision (setting 3) of the active document for a UnitType code.
    int32_t unitSetting(int16_t unitType, int16_t setting) override = 0;
    int32_t unitSetting(UnitType unitType, int16_t setting) {
        return unitSetting(static_cast<int16_t>(unitType), setting);
    }

    // A typed text (a number with or without a unit symbol) as a model value.
    virtual double parseUnit(UnitType unitType, std::string_view text) = 0;
    // A model value as display text in the document's unit, with the given number of decimals or
    // the document's precision.
    virtual std::string formatUnit(UnitType unitType, double value,
                                   std::optional<int16_t> precision = std::nullopt) const = 0;

    // Documents. A new or opened document becomes the active one.
    virtual CadDocument createPartFromTemplate(std::string_view documentType,
                                               std::string_view templateFile) = 0;
    virtual CadDocument openDocument(std::string_view fileName) = 0;
    virtual std::string documentFullName(CadDocument document) = 0;
    // Empty until the document has been saved.
    virtual std::string documentPath(CadDocument document) = 0;
    // Lets the host show its own dialogs (e.g. the save dialog).
    virtual void enableHostInteraction() = 0;
    // Saves; when the user cancels the host's save dialog the path stays empty.
    virtual void saveDocument(CadDocument document) = 0;
    // Closes without saving.
    virtual void closeDocument(CadDocument document) = 0;

    // Selection of a document; items are counted from 1.
    virtual int32_t selectionCount(CadDocument document) = 0;
    virtual SelectedItem selectedItem(CadDocument document, int32_t index) = 0;

    // The value of a property of the property set "Custom" of a document.
    virtual std::string readCustomProperty(CadDocument document, std::string_view name) = 0;
    // Adds a custom property to the active document.
    virtual void addCustomProperty(std::string_view name, std::string_view text) = 0;

    // Places a part in an assembly at the origin, without rotation.
    virtual void addOccurrence(CadDocument assembly, std::string_view fileName) = 0;
    // Makes an assembly show the changed parts it holds.
    virtual void refreshAssembly(CadDocument assembly) = 0;
    // Flags every feature of the part's model as in use again, before a rebuild.
    virtual void resetModelFeatures(CadDocument part) = 0;
};

} // namespace zelm
