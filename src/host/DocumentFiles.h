// The files behind the embedded host's documents: a part document is saved with its solid and
// its custom properties, an assembly with its occurrences, and both are opened again from their
// files. The embedded host keeps documents in memory without it.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zelm {

// The property set "Custom" of a document, in the order the properties were added.
using CustomProperties = std::vector<std::pair<std::string, std::string>>;

struct OpenedDocumentFile {
    int32_t kind = 0; // kPartDocumentKind or kAssemblyDocumentKind
    CustomProperties properties;
    std::vector<std::string> occurrences; // an assembly's part files, in the order placed
};

class DocumentFiles {
public:
    virtual ~DocumentFiles() = default;

    // The file name extension of a saved document of this kind, with its dot.
    virtual std::string extension(int32_t kind) const = 0;
    // Writes the part document documentName (its solid as last built or opened) to fileName; from
    // then on the solid belongs to the document named fileName. Throws ZelmError on failure,
    // leaving no partial file behind.
    virtual void savePart(const std::string& documentName, const std::string& fileName,
                          const CustomProperties& properties) = 0;
    // Writes an assembly holding each part file of occurrences once, at the origin.
    virtual void saveAssembly(const std::string& fileName, const std::vector<std::string>& occurrences,
                              const CustomProperties& properties) = 0;
    // Reads a saved document; a part's solid is kept under fileName. Throws ZelmError.
    virtual OpenedDocumentFile open(const std::string& fileName) = 0;
    // A document was closed: its solid is dropped.
    virtual void forget(const std::string& documentName) = 0;
};

} // namespace zelm
