// The desktop launch: the script and stored design read, the host's documents prepared, and the
// designer opened through the component.
#include "entry/DesignerSession.h"

#include "entry/DesignerRoot.h"
#include "host/DesignText.h"
#include "support/InputText.h"
#include "support/MessageText.h"
#include "support/ZelmError.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>

namespace zelm {

namespace {

// The documents the embedded host opens when the options name none of their own: the new part
// and the assembly, as a CAD host names its first unsaved documents.
constexpr const char* kPartName = "Shaft1";
constexpr const char* kPartFile = "Shaft1.par";
constexpr const char* kAssemblyName = "Assembly1";
constexpr const char* kAssemblyFile = "Assembly1.asm";

// A STEP file, recognised by its content: the exchange structure's first keyword.
bool isStepFile(const std::string& path) {
    if (path == "-") {
        return false;
    }
    // A pipe or a device could keep the reader waiting for ever: only a file is read.
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status) &&
        !std::filesystem::is_directory(status)) {
        throw ReplayError(path + " is not a regular file");
    }
    std::ifstream file(path, std::ios::binary);
    std::string start(13, '\0');
    file.read(start.data(), static_cast<std::streamsize>(start.size()));
    return file && start == "ISO-10303-21;";
}

std::string absolutePath(const std::string& path) {
    return std::filesystem::absolute(std::filesystem::path(path)).lexically_normal().generic_string();
}

// The part occurrence of an assembly named NAME: its part file's name without the extension, or
// that file's name or path.
std::string occurrenceNamed(const EmbeddedDocument& assembly, const std::string& name) {
    for (const std::string& file : assembly.occurrences) {
        const std::filesystem::path path(file);
        if (path.stem().string() == name || path.filename().string() == name || file == absolutePath(name)) {
            return file;
        }
    }
    throw ReplayError(assembly.fullName + " holds no part occurrence named " + name);
}

} // namespace

DesignerSession::DesignerSession(const ReplayOptions& options, const SettingsReader& settings,
                                 const LocaleSource& locale)
    : host(settings, locale), options_(options) {
    if (options.updateFile == "-" && options.script == "-") {
        throw ReplayError("standard input can hold the script or the stored design, not both");
    }
    try {
        if (!options.script.empty()) {
            lines_ = parseReplayScript(options.script, readInputText(options.script, "script"));
        }
        if (!options.updateAssembly.empty() && !options.updateFile.empty()) {
            throw ReplayError("--update and --update-assembly cannot be given together");
        }
        if (options.updateAssembly.empty() != options.select.empty()) {
            throw ReplayError("--update-assembly and --select go together");
        }
        updateFromStep_ = !options.updateFile.empty() && isStepFile(options.updateFile);
        // The stored design as the file holds it, without the white space around it: an empty
        // file is a part whose property is empty, not a part without the property.
        if (!options.updateFile.empty() && !updateFromStep_) {
            stored_ = trimmedBlanks(readInputText(options.updateFile, "design file"));
        }
        if (options.remoteHost >= 0) {
            remote_.emplace(options.remoteHost, locale);
        }
    } catch (const InputError& error) {
        throw ReplayError(error.what());
    } catch (const ZelmError& error) {
        throw ReplayError(error.what());
    }
}

void DesignerSession::setDocumentFiles(DocumentFiles* files) {
    host.setDocumentFiles(files);
    if (remote_) {
        remote_->setDocumentFiles(files);
    }
}

// The host's documents: a new part, or an assembly saved, never saved, or a file (a STEP
// assembly when the host has document files); in update mode the stored design's part (a design
// file, a STEP part, or a part of the assembly), selected in the active document as the options
// say.
bool DesignerSession::prepareHost() {
    if (options_.saveCancel) {
        host.setSaveDialogAnswer(std::string());
    } else if (!options_.saveAs.empty()) {
        host.setSaveDialogAnswer(absolutePath(options_.saveAs));
    }
    CadDocument active = host.activeDocument();
    if (!options_.updateAssembly.empty()) {
        active = openAssemblyFile(options_.updateAssembly);
    } else if (options_.assembly == "unsaved" || options_.assembly == "saved" ||
               (!options_.assembly.empty() && !host.hasDocumentFiles())) {
        const std::string path = options_.assembly == "unsaved" ? std::string()
                                 : options_.assembly == "saved" ? std::string(kAssemblyFile)
                                                                : options_.assembly;
        active = host.openRunDocument(kAssemblyDocumentKind, kAssemblyName, path);
    } else if (!options_.assembly.empty()) {
        active = std::filesystem::exists(options_.assembly)
                     ? openAssemblyFile(options_.assembly)
                     : host.newAssemblyFile(absolutePath(options_.assembly));
    }
    const bool update =
        !options_.updateFile.empty() || !options_.updateAssembly.empty() || !options_.selection.empty();
    if (update) {
        CadDocument part;
        std::string partFile = kPartFile;
        if (!options_.updateAssembly.empty()) {
            partFile = occurrenceNamed(host.document(active), options_.select);
            part = openFile(partFile);
        } else if (updateFromStep_) {
            part = openFile(options_.updateFile);
            partFile = host.documentFullName(part);
        } else {
            part = host.openRunDocument(kPartDocumentKind, kPartName, kPartFile);
            if (stored_) {
                host.setCustomProperty(part, kDesignParametersProperty, *stored_);
            }
        }
        if (options_.selection.empty()) {
            requireStoredDesign(part, options_.updateFile.empty() ? partFile : options_.updateFile);
        }
        host.activate(active);
        const SelectedItem occurrence{partOccurrenceType, partFile, part};
        std::vector<SelectedItem> selection{occurrence};
        if (options_.selection == "none") {
            selection.clear();
        } else if (options_.selection == "other") {
            selection = {SelectedItem{1, "", {}}};
        } else if (options_.selection == "two") {
            selection = {occurrence, occurrence};
        }
        host.setSelection(active, selection);
    }
    return update;
}

// The designer reads a stored design it cannot take as no design at all and closes, or opens the
// default shaft, without a word, as a CAD host's command would; the session says why first.
void DesignerSession::requireStoredDesign(CadDocument part, const std::string& name) {
    const std::string property(kDesignParametersProperty);
    const auto& properties = host.document(part).customProperties;
    const auto stored = std::count_if(properties.begin(), properties.end(),
                                      [&](const auto& entry) { return entry.first == property; });
    if (stored != 1) {
        throw ReplayError(name + (stored == 0 ? " holds no stored design (no property \"" + property + "\")"
                                              : " holds " + std::to_string(stored) + " properties \"" +
                                                    property + "\"; which is the design cannot be told"));
    }
    const std::string text = host.readCustomProperty(part, property);
    RunState scratch;
    scratch.standardChoosen = static_cast<int16_t>(options_.standard);
    const ParameterTextResult result = parseParameterText(text, scratch);
    if (result.failed()) {
        throw ReplayError(name + ": the stored design cannot be read: field " +
                          std::to_string(result.failedField) + ": " + result.message);
    }
    if (result.outcome == ParameterTextOutcome::Unchanged) {
        throw ReplayError(name + (text.empty() ? ": the stored design is empty"
                                               : ": the stored design " + quotedForMessage(text) +
                                                     " is not a design text (no \"#ER#\" field separator)"));
    }
}

CadDocument DesignerSession::openFile(const std::string& path) {
    try {
        return host.openDocument(absolutePath(path));
    } catch (const std::exception& error) {
        throw ReplayError(error.what());
    }
}

CadDocument DesignerSession::openAssemblyFile(const std::string& path) {
    const CadDocument opened = openFile(path);
    if (host.document(opened).kind != kAssemblyDocumentKind) {
        throw ReplayError(path + " is not an assembly");
    }
    return opened;
}

void DesignerSession::run(DesignerRoot& root, ReplayScript* script, std::ostream& out, std::ostream& errors,
                          const std::string& program) {
    const bool update = remote_ ? remote_->start().update : prepareHost();
    clsTrunnix& component = root.component();
    int16_t standard = remote_ ? remote_->start().standard : static_cast<int16_t>(options_.standard);
    try {
        if (update) {
            component.UpdateShaft(standard);
        } else {
            component.StartShaft(standard);
        }
    } catch (const ReplayError&) {
        throw;
    } catch (const std::exception& error) {
        // What a host would receive as an automation error.
        out.flush();
        throw ReplayError(std::string("the designer failed: ") + error.what());
    }
    if (component.window() == nullptr) {
        out << "closed\n";
    }
    if (script != nullptr) {
        script->runHostLines();
    }
    out.flush();
    if (script != nullptr && script->linesLeft() > 0) {
        errors << program << ": the window closed before line " << script->nextLineNumber() << " of "
               << options_.script << "; the remaining " << script->linesLeft() << " line(s) did not run\n";
    }
}

} // namespace zelm
