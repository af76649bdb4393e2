// Solids of the part documents, and their STEP and STL files.
#include "part/PartStore.h"

#include "host/CadHost.h"
#include "host/ShaftTemplate.h"
#include "part/ShaftSolid.h"
#include "part/StepText.h"
#include "support/ZelmError.h"

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepGProp.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Interface_Static.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>
#include <STEPCAFControl_Writer.hxx>
#include <STEPControl_Controller.hxx>
#include <STEPControl_Reader.hxx>
#include <Standard_Failure.hxx>
#include <StlAPI_Writer.hxx>
#include <TDF_Label.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS_Shape.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <sstream>
#include <unistd.h>

// OpenCASCADE keeps its translators' tables, its application object and its allocator pools for
// the life of the process and never frees them; a leak checker is told so.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libTK\n";
}
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}

namespace zelm {

namespace {

// The kernel's translators report to standard output unless told otherwise.
void quietKernel() {
    static const bool done = [] {
        Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream));
        STEPControl_Controller::Init();
        Interface_Static::SetCVal("write.step.schema", "AP214IS");
        Interface_Static::SetCVal("write.step.unit", "MM");
        Interface_Static::SetIVal("write.surfacecurve.mode", 0);
        return true;
    }();
    (void)done;
}

[[noreturn]] void fileError(const std::string& why) {
    throw ZelmError(ErrorKind::Host, why);
}

std::string readWholeFile(const std::string& fileName) {
    std::ifstream file(fileName, std::ios::binary);
    if (!file) {
        fileError("\"" + fileName + "\" cannot be read");
    }
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Writes text to fileName through a file beside it, so that a failed write leaves no half file.
void replaceFile(const std::string& fileName, const std::string& text) {
    const std::string temporary = fileName + ".zelm-part";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << text;
        if (!file.flush()) {
            std::filesystem::remove(temporary);
            fileError("\"" + fileName + "\" cannot be written");
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, fileName, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        fileError("\"" + fileName + "\" cannot be written");
    }
}

std::string baseName(const std::string& fileName) {
    return std::filesystem::path(fileName).stem().string();
}

// The names the kernel writes for products stand in for the real ones until the text is final.
std::string placeholder(int number) {
    return "ZELM_PRODUCT_" + std::to_string(number);
}

// An XCAF document for writing, released when the writer is done.
class WritingDocument {
public:
    WritingDocument() {
        application_ = XCAFApp_Application::GetApplication();
        application_->NewDocument("MDTV-XCAF", document_);
        shapes_ = XCAFDoc_DocumentTool::ShapeTool(document_->Main());
    }
    ~WritingDocument() { application_->Close(document_); }
    WritingDocument(const WritingDocument&) = delete;
    WritingDocument& operator=(const WritingDocument&) = delete;

    const Handle(XCAFDoc_ShapeTool) & shapes() const { return shapes_; }

    // The STEP text of the document, product names as the labels name them, written by way of
    // the file temporary; fileLabel names the file in an error.
    std::string stepText(const std::string& temporary, const std::string& fileLabel) {
        STEPCAFControl_Writer writer;
        writer.SetNameMode(true);
        if (!writer.Transfer(document_, STEPControl_AsIs)) {
            fileError("the part cannot be translated to STEP");
        }
        if (writer.Write(temporary.c_str()) != IFSelect_RetDone) {
            std::error_code error;
            std::filesystem::remove(temporary, error);
            fileError("\"" + fileLabel + "\" cannot be written");
        }
        std::string text = readWholeFile(temporary);
        std::filesystem::remove(temporary);
        return text;
    }

private:
    Handle(XCAFApp_Application) application_;
    Handle(TDocStd_Document) document_;
    Handle(XCAFDoc_ShapeTool) shapes_;
};

// The STEP text of a part document holding solid, its product named placeholder(1), written by
// way of the file temporary. Throws ZelmError, or Standard_Failure from the kernel.
std::string partStepText(const TopoDS_Shape& solid, const std::string& temporary,
                         const std::string& fileLabel) {
    WritingDocument document;
    const TDF_Label label = document.shapes()->AddShape(solid, false);
    TDataStd_Name::Set(label, TCollection_ExtendedString(placeholder(1).c_str()));
    return document.stepText(temporary, fileLabel);
}

// The STEP text of a part made while its solid is checked: from a copy of the solid (the two
// threads share nothing), by way of a fresh file in the temporary folder. Empty when it cannot
// be made now; saving the part then makes it again and reports why.
std::string preparedStepText(const TopoDS_Shape& copy) {
    std::string pattern = (std::filesystem::temp_directory_path() / "zelm-shaft-XXXXXX").string();
    const int descriptor = ::mkstemp(pattern.data());
    if (descriptor < 0) {
        return {};
    }
    ::close(descriptor);
    try {
        return partStepText(copy, pattern, pattern);
    } catch (const ZelmError&) {
    } catch (const Standard_Failure&) {
    }
    std::error_code error;
    std::filesystem::remove(pattern, error);
    return {};
}

TopoDS_Shape readStepShape(const std::string& fileName) {
    STEPControl_Reader reader;
    if (reader.ReadFile(fileName.c_str()) != IFSelect_RetDone) {
        fileError("\"" + fileName + "\" is not a readable STEP file");
    }
    reader.TransferRoots();
    TopoDS_Shape shape = reader.OneShape();
    if (shape.IsNull()) {
        fileError("\"" + fileName + "\" holds no shape");
    }
    return shape;
}

std::string joinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += (text.empty() ? "" : "\n") + line;
    }
    return text;
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) {
            lines.push_back(line);
        }
    }
    return lines;
}

} // namespace

// A document's solid, and the STEP text made of it when it was built (empty for a solid read
// from a file, or when the text could not be made then).
struct DocumentSolid {
    TopoDS_Shape shape;
    std::string stepText;
};

struct PartStore::Shapes {
    std::map<std::string, DocumentSolid> byDocument;

    const TopoDS_Shape* find(const std::string& documentName) const {
        const auto found = byDocument.find(documentName);
        return found == byDocument.end() ? nullptr : &found->second.shape;
    }
};

PartStore::PartStore(const SettingsReader& settings)
    : settings_(settings), shapes_(std::make_unique<Shapes>()) {
    quietKernel();
    const std::string stl = settings.readProductSetting("EmbeddedHost/StlMesh");
    stlNextToParts_ = stl == "yes" || stl == "Yes" || stl == "true" || stl == "1";
}

PartStore::~PartStore() = default;

void PartStore::buildPart(std::string& text, std::vector<PartVariable>& partVariables,
                          std::vector<std::string>& featureNames, std::string& partFileName,
                          int16_t& number) {
    (void)text;
    (void)number;
    if (partFileName.empty()) {
        throw PartBuildError(PartFailure::NoDocument, "there is no part document to build");
    }
    const ShaftTemplate shaftTemplate = ShaftTemplate::read(shaftTemplatePath(settings_));
    buildGeometry(partFileName, shaftTemplate.geometry(partVariables, featureNames));
}

void PartStore::buildGeometry(const std::string& documentName, const ShaftGeometry& geometry) {
    checkShaftGeometry(geometry);
    const TopoDS_Shape solid = modelShaftSolid(geometry);
    // The STEP text is made while the solid is checked, on a second core.
    std::future<std::string> stepText =
        std::async(std::launch::async, preparedStepText, BRepBuilderAPI_Copy(solid, false).Shape());
    requireValidSolid(solid);
    shapes_->byDocument[documentName] = {solid, stepText.get()};
}

std::string PartStore::extension(int32_t kind) const {
    (void)kind;
    return ".step";
}

void PartStore::savePart(const std::string& documentName, const std::string& fileName,
                         const CustomProperties& properties) {
    const auto found = shapes_->byDocument.find(documentName);
    if (found == shapes_->byDocument.end()) {
        fileError("the part " + documentName + " has no solid to save");
    }
    std::string text = found->second.stepText;
    if (text.empty()) {
        try {
            text = partStepText(found->second.shape, fileName + ".zelm-step", fileName);
        } catch (const Standard_Failure& failure) {
            fileError(std::string("the part cannot be written: ") + failure.GetMessageString());
        }
    }
    text = addPropertySet(text, placeholder(1), kCustomPropertySet, properties);
    const std::string name = baseName(fileName);
    text = replaceNames(text, {{placeholder(1), name}}, std::filesystem::path(fileName).filename().string());
    replaceFile(fileName, text);
    if (stlNextToParts_) {
        writeStl(documentName, std::filesystem::path(fileName).replace_extension(".stl").string());
    }
    if (documentName != fileName) {
        auto node = shapes_->byDocument.extract(documentName);
        node.key() = fileName;
        shapes_->byDocument.insert_or_assign(fileName, std::move(node.mapped()));
    }
}

void PartStore::saveAssembly(const std::string& fileName, const std::vector<std::string>& occurrences,
                             const CustomProperties& properties) {
    std::map<std::string, std::string> names{{placeholder(0), baseName(fileName)}};
    std::string text;
    try {
        WritingDocument document;
        const TDF_Label assembly = document.shapes()->NewShape();
        TDataStd_Name::Set(assembly, TCollection_ExtendedString(placeholder(0).c_str()));
        int number = 0;
        for (const std::string& occurrence : occurrences) {
            ++number;
            const TDF_Label part = document.shapes()->AddShape(readStepShape(occurrence), false);
            TDataStd_Name::Set(part, TCollection_ExtendedString(placeholder(number).c_str()));
            names[placeholder(number)] = baseName(occurrence);
            document.shapes()->AddComponent(assembly, part, TopLoc_Location());
        }
        document.shapes()->UpdateAssemblies();
        text = document.stepText(fileName + ".zelm-step", fileName);
    } catch (const Standard_Failure& failure) {
        fileError(std::string("the assembly cannot be written: ") + failure.GetMessageString());
    }
    CustomProperties withOccurrences = properties;
    withOccurrences.emplace_back(std::string(kOccurrencesProperty), joinLines(occurrences));
    text = addPropertySet(text, placeholder(0), kCustomPropertySet, withOccurrences);
    text = replaceNames(text, names, std::filesystem::path(fileName).filename().string());
    replaceFile(fileName, text);
}

OpenedDocumentFile readStepDocumentInfo(const std::string& fileName) {
    const std::string text = readWholeFile(fileName);
    OpenedDocumentFile opened;
    opened.kind = kPartDocumentKind;
    try {
        for (auto& [name, value] : readPropertySet(text, kCustomPropertySet)) {
            if (name == kOccurrencesProperty) {
                opened.kind = kAssemblyDocumentKind;
                opened.occurrences = splitLines(value);
            } else {
                opened.properties.emplace_back(std::move(name), std::move(value));
            }
        }
        if (countProducts(text) > 1) {
            opened.kind = kAssemblyDocumentKind;
        }
    } catch (const ZelmError& error) {
        fileError("\"" + fileName + "\" is not a readable STEP file: " + error.what());
    }
    return opened;
}

OpenedDocumentFile PartStore::open(const std::string& fileName) {
    OpenedDocumentFile opened = readStepDocumentInfo(fileName);
    if (opened.kind == kPartDocumentKind) {
        try {
            shapes_->byDocument[fileName] = {readStepShape(fileName), {}};
        } catch (const Standard_Failure& failure) {
            fileError("\"" + fileName + "\" cannot be read: " + failure.GetMessageString());
        }
    }
    return opened;
}

void PartStore::forget(const std::string& documentName) {
    shapes_->byDocument.erase(documentName);
}

std::optional<SolidMeasures> PartStore::measures(const std::string& documentName) const {
    const TopoDS_Shape* shape = shapes_->find(documentName);
    if (shape == nullptr) {
        return std::nullopt;
    }
    SolidMeasures measures;
    GProp_GProps volume;
    BRepGProp::VolumeProperties(*shape, volume);
    measures.volume = volume.Mass();
    GProp_GProps surface;
    BRepGProp::SurfaceProperties(*shape, surface);
    measures.area = surface.Mass();
    Bnd_Box box;
    BRepBndLib::AddOptimal(*shape, box, false, false);
    box.Get(measures.box[0], measures.box[1], measures.box[2], measures.box[3], measures.box[4],
            measures.box[5]);
    for (TopExp_Explorer explorer(*shape, TopAbs_SOLID); explorer.More(); explorer.Next()) {
        ++measures.solids;
    }
    for (TopExp_Explorer explorer(*shape, TopAbs_FACE); explorer.More(); explorer.Next()) {
        ++measures.faces;
    }
    measures.valid = isOneValidSolid(*shape);
    return measures;
}

void PartStore::writeStl(const std::string& documentName, const std::string& fileName,
                         double deflection) const {
    const TopoDS_Shape* shape = shapes_->find(documentName);
    if (shape == nullptr) {
        fileError("the part " + documentName + " has no solid to mesh");
    }
    try {
        BRepMesh_IncrementalMesh mesh(*shape, deflection, false, 0.5, true);
        StlAPI_Writer writer;
        writer.ASCIIMode() = false;
        const std::string temporary = fileName + ".zelm-part";
        if (!writer.Write(*shape, temporary.c_str())) {
            std::error_code error;
            std::filesystem::remove(temporary, error);
            fileError("\"" + fileName + "\" cannot be written");
        }
        std::filesystem::rename(temporary, fileName);
    } catch (const Standard_Failure& failure) {
        fileError(std::string("the mesh cannot be written: ") + failure.GetMessageString());
    } catch (const std::filesystem::filesystem_error&) {
        fileError("\"" + fileName + "\" cannot be written");
    }
}

} // namespace zelm
