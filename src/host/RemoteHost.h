// A CAD host in another process: the designer runs as a child of a CAD program's add-on and
// reaches the program's document through a connected socket, one JSON object per line
// (docs/freecad.md describes the protocol). The host's document is the assembly the designer
// places its part in; a selected shaft object is a part document whose custom property holds the
// stored design. The part is built in the designer's process and handed over as a STEP file.
// The host's state (document, selection, units) is read once, when the designer opens; the only
// calls that change the host's document are the hand-over of a saved part and its placing.
#pragma once

#include "host/CadHost.h"
#include "host/DocumentFiles.h"
#include "host/EmbeddedHost.h"
#include "support/LocaleSource.h"
#include "support/Settings.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zelm {

// The version of the protocol this designer speaks.
inline constexpr int kRemoteHostProtocol = 1;

// How the host opens the designer.
struct RemoteHostStart {
    bool update = false;  // update mode on the host's selection
    int16_t standard = 1; // the material standard passed to the component
};

class RemoteHost : public CadHost {
public:
    // Takes the connected socket fd (closed by the destructor), says hello and reads the host's
    // state. Throws ZelmError(ErrorKind::Host) when the host does not answer as the protocol
    // says. The locale must outlive the host.
    RemoteHost(int fd, const LocaleSource& locale);
    ~RemoteHost() override;
    RemoteHost(const RemoteHost&) = delete;
    RemoteHost& operator=(const RemoteHost&) = delete;

    const RemoteHostStart& start() const { return start_; }
    // Where a saved part's solid comes from (owned by the caller, outliving the host). Without
    // them a part cannot be handed over.
    void setDocumentFiles(DocumentFiles* files) { files_ = files; }

    // CadHost
    void attachHost() override;
    void releaseHost() override;
    CadDocument activeDocument() override;
    int32_t activeDocumentKind() override;
    using CadHost::unitSetting;
    int32_t unitSetting(int16_t unitType, int16_t setting) override;
    double parseUnit(UnitType unitType, std::string_view text) override;
    std::string formatUnit(UnitType unitType, double value,
                           std::optional<int16_t> precision = std::nullopt) override;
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

private:
    struct Document {
        CadDocument handle;
        int32_t kind = kPartDocumentKind;
        std::string fullName;  // the host document's name, or the shaft object's
        std::string path;      // the host document's file; for a part, set once it exists in the host
        std::string storeName; // the name the document files know the part's solid by
        bool open = true;
        CustomProperties customProperties;
    };

    // One request and its answer (both JSON texts); a refusal of the host is thrown as its text.
    std::string exchange(const std::string& request);
    Document& known(CadDocument handle, const char* operation);
    Document& activeOrThrow(const char* operation);
    CadDocument addDocument(Document document);
    void activate(CadDocument handle);

    int fd_;
    std::string received_; // read but not yet answered
    MapSettingsReader unitSettings_;
    std::optional<EmbeddedHost> units_; // formats and parses in the host's document units
    RemoteHostStart start_;
    std::vector<Document> documents_;
    std::vector<int32_t> activeOrder_; // open documents, most recently active last
    std::vector<SelectedItem> selection_;
    std::filesystem::path handOver_; // private folder of the STEP files handed over
    DocumentFiles* files_ = nullptr;
    int newPartNumber_ = 0;
};

} // namespace zelm
