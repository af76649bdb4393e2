// The product's part builder and the files of the embedded host's documents, on OpenCASCADE:
// builds the shaft solid of a part document from the template's variables and features, keeps
// it with the document, and saves documents as STEP files (a part with its custom properties,
// an assembly with an embedded copy of each part) and, on request, as binary STL meshes.
#pragma once

#include "host/DocumentFiles.h"
#include "host/PartBuilder.h"
#include "model/ShaftGeometry.h"
#include "support/OutputFiles.h"
#include "support/Settings.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace zelm {

// Measures of a document's solid, mm.
struct SolidMeasures {
    double volume = 0.0;         // mm³
    double area = 0.0;           // mm²
    std::array<double, 6> box{}; // xmin, ymin, zmin, xmax, ymax, zmax (a tight bounding box)
    int solids = 0;              // solids in the shape
    int faces = 0;               // faces in the shape
    bool valid = false;          // the shape checker's verdict
};

// The property set of a part's STEP file that holds its custom properties.
inline constexpr std::string_view kCustomPropertySet = "Custom";
// The property of an assembly's STEP file that lists its part files, one per line.
inline constexpr std::string_view kOccurrencesProperty = "ZELM_Occurrences";

// The least linear deflection of the STL mesh, mm (a large part's mesh is coarser: see
// part/SolidMesh.h).
inline constexpr double kStlDeflection = 0.05;
// The most triangles a mesh may have (an STL file of about 100 MB).
inline constexpr std::uint32_t kMaxStlTriangles = 2'000'000;

class PartStore : public PartBuilder, public DocumentFiles {
public:
    // The template is read from the folder of the setting "ParPath" at each build. When the
    // setting "EmbeddedHost/StlMesh" is yes, every saved part gets a binary STL file next to it
    // (same name, extension .stl).
    explicit PartStore(const SettingsReader& settings);
    ~PartStore() override;
    PartStore(const PartStore&) = delete;
    PartStore& operator=(const PartStore&) = delete;

    // PartBuilder: resolves the lists against the template, checks the geometry, builds and
    // checks the solid and keeps it as the solid of the document partFileName. A failure keeps
    // the document's previous solid.
    void buildPart(std::string& text, std::vector<PartVariable>& partVariables,
                   std::vector<std::string>& featureNames, std::string& partFileName,
                   int16_t& number) override;

    // The same from a resolved geometry.
    void buildGeometry(const std::string& documentName, const ShaftGeometry& geometry);

    // DocumentFiles
    std::string extension(int32_t kind) const override;
    void savePart(const std::string& documentName, const std::string& fileName,
                  const CustomProperties& properties) override;
    void saveAssembly(const std::string& fileName, const std::vector<std::string>& occurrences,
                      const CustomProperties& properties) override;
    OpenedDocumentFile open(const std::string& fileName) override;
    void forget(const std::string& documentName) override;

    // Measures of a document's solid; empty when the document has none.
    std::optional<SolidMeasures> measures(const std::string& documentName) const;
    // Writes the document's solid as a closed binary STL mesh of at most maxTriangles triangles
    // (see stlMesh). Throws ZelmError.
    void writeStl(const std::string& documentName, const std::string& fileName,
                  double deflection = kStlDeflection, std::uint32_t maxTriangles = kMaxStlTriangles) const;
    // Where saved documents and meshes go: into outputs, written when the caller commits them
    // (so that a command's files are written all or none), or, with nullptr, each at once.
    void collectOutputs(OutputFiles* outputs) { outputs_ = outputs; }
    // Opens the part last saved as fileName, as any reader of the file sees it, from the text
    // written (which is on the disk only once the outputs are committed). Throws ZelmError.
    void openSaved(const std::string& fileName);
    // Why the last part file could not be written (the host's save reports only that it failed);
    // empty when none failed.
    const std::string& saveFailure() const { return saveFailure_; }

private:
    struct Shapes;
    void writeOutput(const std::string& fileName, const std::string& content) const;
    const SettingsReader& settings_;
    std::unique_ptr<Shapes> shapes_;
    bool stlNextToParts_ = false;
    OutputFiles* outputs_ = nullptr;
    std::string saveFailure_;
    std::pair<std::string, std::string> lastSaved_; // the file name and the text of the last part saved
};

// Reads the custom properties and the kind of a STEP file without loading its shapes. Throws
// ZelmError when the file cannot be read.
OpenedDocumentFile readStepDocumentInfo(const std::string& fileName);

} // namespace zelm
