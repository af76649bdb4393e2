// Solids of the part documents, and their STEP and STL files.
#include "part/PartStore.h"

#include "host/CadHost.h"
#include "host/ShaftTemplate.h"
#include "part/ShaftSolid.h"
#include "part/SolidMesh.h"
#include "part/StepText.h"
#include "support/OutputFiles.h"
#include "support/ZelmError.h"

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepGProp.hxx>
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
#include <TDF_Label.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS_Shape.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <future>
#include <map>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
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

// The largest STEP file read: a hundred times the part of the longest shaft.
constexpr off_t kLargestStepFile = off_t{256} << 20;

// The text of a STEP file. Only a regular file is read (a pipe could keep the reader waiting for
// ever), and only up to kLargestStepFile.
std::string readStepFileText(const std::string& fileName) {
    const int descriptor = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        fileError("\"" + fileName + "\" cannot be read: " + std::strerror(errno));
    }
    struct stat status {};
    std::string problem;
    if (::fstat(descriptor, &status) != 0) {
        problem = std::strerror(errno);
    } else if (S_ISDIR(status.st_mode)) {
        problem = "it is a folder, not a STEP file";
    } else if (!S_ISREG(status.st_mode)) {
        problem = "it is not a regular file";
    } else if (status.st_size > kLargestStepFile) {
        problem = "it is larger than " + std::to_string(kLargestStepFile >> 20) + " MiB";
    }
    std::string text;
    if (problem.empty()) {
        text.resize(static_cast<std::size_t>(status.st_size));
        std::size_t done = 0;
        while (done < text.size()) {
            const ssize_t got = ::read(descriptor, text.data() + done, text.size() - done);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                problem = got < 0 ? std::strerror(errno) : "it was shortened while being read";
                break;
            }
            done += static_cast<std::size_t>(got);
        }
    }
    ::close(descriptor);
    if (!problem.empty()) {
        fileError("\"" + fileName + "\" cannot be read: " + problem);
    }
    return text;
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

    // The STEP text of the document, product names as the labels name them.
    std::string stepText() {
        STEPCAFControl_Writer writer;
        writer.SetNameMode(true);
        if (!writer.Transfer(document_, STEPControl_AsIs)) {
            fileError("the part cannot be translated to STEP");
        }
        const ScratchFile scratch;
        if (writer.Write(scratch.path().c_str()) != IFSelect_RetDone) {
            fileError("the STEP writer failed on the scratch file " + scratch.path());
        }
        return scratch.contents();
    }

private:
    Handle(XCAFApp_Application) application_;
    Handle(TDocStd_Document) document_;
    Handle(XCAFDoc_ShapeTool) shapes_;
};

// The STEP text of a part document holding solid, its product named placeholder(1). Throws
// ZelmError, or Standard_Failure from the kernel.
std::string partStepText(const TopoDS_Shape& solid) {
    WritingDocument document;
    const TDF_Label label = document.shapes()->AddShape(solid, false);
    TDataStd_Name::Set(label, TCollection_ExtendedString(placeholder(1).c_str()));
    return document.stepText();
}

// The STEP text of a part made while its solid is checked, from a copy of the solid (the two
// threads share nothing). Empty when it cannot be made now; saving the part then makes it again
// and reports why.
std::string preparedStepText(const TopoDS_Shape& copy) {
    try {
        return partStepText(copy);
    } catch (const ZelmError&) {
    } catch (const Standard_Failure&) {
    }
    return {};
}

TopoDS_Shape oneShape(STEPControl_Reader& reader, const std::string& fileName) {
    reader.TransferRoots();
    TopoDS_Shape shape = reader.OneShape();
    if (shape.IsNull()) {
        fileError("\"" + fileName + "\" holds no shape");
    }
    return shape;
}

TopoDS_Shape readStepShape(const std::string& fileName) {
    STEPControl_Reader reader;
    if (reader.ReadFile(fileName.c_str()) != IFSelect_RetDone) {
        fileError("\"" + fileName + "\" is not a readable STEP file");
    }
    return oneShape(reader, fileName);
}

// The shape of a STEP text; name names it in messages.
TopoDS_Shape readStepShapeText(const std::string& text, const std::string& name) {
    STEPControl_Reader reader;
    std::istringstream stream(text);
    if (reader.ReadStream(name.c_str(), stream) != IFSelect_RetDone) {
        fileError("\"" + name + "\" is not a readable STEP text");
    }
    return oneShape(reader, name);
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
    if (found->second.stepText.empty()) {
        try {
            found->second.stepText = partStepText(found->second.shape);
        } catch (const Standard_Failure& failure) {
            fileError(std::string("the part cannot be written: ") + failure.GetMessageString());
        }
    }
    std::string text = addPropertySet(found->second.stepText, placeholder(1), kCustomPropertySet, properties);
    const std::string name = baseName(fileName);
    text = replaceNames(text, {{placeholder(1), name}}, std::filesystem::path(fileName).filename().string());
    try {
        writeOutput(fileName, text);
    } catch (const ZelmError& error) {
        saveFailure_ = error.what();
        throw;
    }
    lastSaved_ = {fileName, std::move(text)};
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
        text = document.stepText();
    } catch (const Standard_Failure& failure) {
        fileError(std::string("the assembly cannot be written: ") + failure.GetMessageString());
    }
    CustomProperties withOccurrences = properties;
    withOccurrences.emplace_back(std::string(kOccurrencesProperty), joinLines(occurrences));
    text = addPropertySet(text, placeholder(0), kCustomPropertySet, withOccurrences);
    text = replaceNames(text, names, std::filesystem::path(fileName).filename().string());
    writeOutput(fileName, text);
}

OpenedDocumentFile readStepDocumentInfo(const std::string& fileName) {
    const std::string text = readStepFileText(fileName);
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

void PartStore::writeStl(const std::string& documentName, const std::string& fileName, double deflection,
                         std::uint32_t maxTriangles) const {
    const TopoDS_Shape* shape = shapes_->find(documentName);
    if (shape == nullptr) {
        fileError("the part " + documentName + " has no solid to mesh");
    }
    writeOutput(fileName, stlMesh(*shape, deflection, maxTriangles));
}

void PartStore::openSaved(const std::string& fileName) {
    if (fileName != lastSaved_.first) {
        fileError("the part " + fileName + " has not been saved");
    }
    try {
        shapes_->byDocument[fileName] = {readStepShapeText(lastSaved_.second, fileName), {}};
    } catch (const Standard_Failure& failure) {
        fileError("\"" + fileName + "\" cannot be read back: " + failure.GetMessageString());
    }
}

void PartStore::writeOutput(const std::string& fileName, const std::string& content) const {
    if (outputs_ != nullptr) {
        outputs_->add(fileName, content);
    } else {
        writeOutputFile(fileName, content);
    }
}

} // namespace zelm
