// The host in another process: the state read at hello, the hand-over of a built part.
#include "host/RemoteHost.h"

#include "host/DesignText.h"
#include "support/Version.h"
#include "support/ZelmError.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <system_error>
#include <unistd.h>

namespace zelm {

namespace {

using nlohmann::json;

[[noreturn]] void hostError(const std::string& what) {
    throw ZelmError(ErrorKind::Host, what);
}

// A text field of an answer; missing or of another type: the default.
std::string textField(const json& object, const char* name, std::string fallback = {}) {
    const auto found = object.find(name);
    return found != object.end() && found->is_string() ? found->get<std::string>() : fallback;
}

void sendAll(int fd, const std::string& text) {
    size_t sent = 0;
    while (sent < text.size()) {
        // No SIGPIPE when the host has gone: the call fails instead.
        ssize_t written = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (written < 0 && errno == ENOTSOCK) {
            written = ::write(fd, text.data() + sent, text.size() - sent);
        }
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            if (errno == EPIPE || errno == ECONNRESET) {
                hostError("the CAD host closed the connection");
            }
            hostError(std::string("the CAD host cannot be reached: ") + std::strerror(errno));
        }
        sent += static_cast<size_t>(written);
    }
}

// A private folder for the files handed to the host.
std::filesystem::path makeHandOverFolder() {
    std::error_code error;
    std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error) {
        base = "/tmp";
    }
    std::string pattern = (base / "zelm-shaft-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        hostError(std::string("no folder for the part's file: ") + std::strerror(errno));
    }
    return pattern;
}

} // namespace

RemoteHost::RemoteHost(int fd, const LocaleSource& locale) : fd_(fd) {
    if (fd_ < 0) {
        hostError("no connection to the CAD host");
    }
    json answer;
    try {
        answer = json::parse(exchange(json{
            {"call", "hello"}, {"protocol", kRemoteHostProtocol}, {"version", std::string(productVersion())}}
                                          .dump()));
        if (answer.value("protocol", 0) != kRemoteHostProtocol) {
            hostError("the CAD host speaks protocol " + std::to_string(answer.value("protocol", 0)) +
                      ", the designer " + std::to_string(kRemoteHostProtocol));
        }
        start_.update = textField(answer, "mode", "new") == "update";
        const int standard = answer.value("standard", 1);
        if (standard < -32768 || standard > 32767) {
            hostError("the CAD host passes the standard " + std::to_string(standard));
        }
        start_.standard = static_cast<int16_t>(standard);
        if (const auto units = answer.find("units"); units != answer.end() && units->is_object()) {
            for (const auto& [key, value] : units->items()) {
                unitSettings_.set("DocumentUnits/" + key,
                                  value.is_string() ? value.get<std::string>() : value.dump());
            }
        }
        if (const auto document = answer.find("document");
            document != answer.end() && document->is_object()) {
            Document host;
            host.kind = kAssemblyDocumentKind;
            host.fullName = textField(*document, "name");
            // The shaft goes into the document itself: a document never saved is as good as a
            // saved one, so its path is its name then.
            host.path = textField(*document, "path", host.fullName);
            if (host.path.empty()) {
                host.path = host.fullName;
            }
            const CadDocument handle = addDocument(std::move(host));
            if (const auto selection = answer.find("selection");
                selection != answer.end() && selection->is_array()) {
                for (const json& item : *selection) {
                    const std::string name = textField(item, "name");
                    if (textField(item, "kind") != "shaft") {
                        selection_.push_back(SelectedItem{0, name, {}});
                        continue;
                    }
                    Document part;
                    part.fullName = name;
                    part.path = documents_[static_cast<size_t>(handle.id - 1)].path;
                    part.storeName = name;
                    if (const auto design = item.find("design");
                        design != item.end() && design->is_string()) {
                        part.customProperties.emplace_back(std::string(kDesignParametersProperty),
                                                           design->get<std::string>());
                    }
                    const CadDocument partHandle = addDocument(std::move(part));
                    activeOrder_.pop_back(); // known, not active: openDocument makes it so
                    selection_.push_back(SelectedItem{partOccurrenceType, name, partHandle});
                }
            }
        }
    } catch (const json::exception& error) {
        ::close(fd_);
        hostError(std::string("the CAD host's answer is not understood: ") + error.what());
    } catch (...) {
        ::close(fd_);
        throw;
    }
    units_.emplace(unitSettings_, locale);
}

RemoteHost::~RemoteHost() {
    ::close(fd_);
    if (!handOver_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(handOver_, ignored);
    }
}

std::string RemoteHost::exchange(const std::string& request) {
    sendAll(fd_, request + "\n");
    size_t end = received_.find('\n');
    while (end == std::string::npos) {
        char buffer[4096];
        const ssize_t count = ::read(fd_, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            hostError(count == 0 || errno == ECONNRESET
                          ? std::string("the CAD host closed the connection")
                          : std::string("the CAD host cannot be reached: ") + std::strerror(errno));
        }
        received_.append(buffer, static_cast<size_t>(count));
        end = received_.find('\n');
    }
    std::string line = received_.substr(0, end);
    received_.erase(0, end + 1);
    json answer;
    try {
        answer = json::parse(line);
    } catch (const json::exception&) {
        hostError("the CAD host's answer is not JSON: " + line.substr(0, 200));
    }
    if (!answer.is_object() || !answer.value("ok", false)) {
        const std::string reason =
            answer.is_object() ? textField(answer, "error", "the CAD host refused") : "the CAD host refused";
        hostError(reason);
    }
    return line;
}

CadDocument RemoteHost::addDocument(Document document) {
    document.handle = CadDocument{static_cast<int32_t>(documents_.size()) + 1};
    documents_.push_back(std::move(document));
    activeOrder_.push_back(documents_.back().handle.id);
    return documents_.back().handle;
}

RemoteHost::Document& RemoteHost::known(CadDocument handle, const char* operation) {
    if (handle.id < 1 || handle.id > static_cast<int32_t>(documents_.size()) ||
        !documents_[static_cast<size_t>(handle.id - 1)].open) {
        hostError(std::string(operation) + ": the document is not open");
    }
    return documents_[static_cast<size_t>(handle.id - 1)];
}

RemoteHost::Document& RemoteHost::activeOrThrow(const char* operation) {
    if (activeOrder_.empty()) {
        hostError(std::string(operation) + ": there is no active document");
    }
    return documents_[static_cast<size_t>(activeOrder_.back() - 1)];
}

void RemoteHost::activate(CadDocument handle) {
    activeOrder_.erase(std::remove(activeOrder_.begin(), activeOrder_.end(), handle.id), activeOrder_.end());
    activeOrder_.push_back(handle.id);
}

void RemoteHost::attachHost() {}

void RemoteHost::releaseHost() {}

CadDocument RemoteHost::activeDocument() {
    return activeOrThrow("activeDocument").handle;
}

int32_t RemoteHost::activeDocumentKind() {
    return activeOrThrow("activeDocumentKind").kind;
}

int32_t RemoteHost::unitSetting(int16_t unitType, int16_t setting) {
    activeOrThrow("unitSetting");
    return units_->unitSetting(unitType, setting);
}

double RemoteHost::parseUnit(UnitType unitType, std::string_view text) {
    activeOrThrow("parseUnit");
    return units_->parseUnit(unitType, text);
}

std::string RemoteHost::formatUnit(UnitType unitType, double value, std::optional<int16_t> precision) {
    activeOrThrow("formatUnit");
    return units_->formatUnit(unitType, value, precision);
}

CadDocument RemoteHost::createPartFromTemplate(std::string_view documentType, std::string_view) {
    if (documentType != kPartDocumentType) {
        hostError("createPartFromTemplate: unknown document type \"" + std::string(documentType) + "\"");
    }
    activeOrThrow("createPartFromTemplate");
    ++newPartNumber_;
    Document part;
    part.fullName = newPartNumber_ == 1 ? std::string("Shaft") : "Shaft" + std::to_string(newPartNumber_);
    part.storeName = part.fullName;
    return addDocument(std::move(part));
}

CadDocument RemoteHost::openDocument(std::string_view fileName) {
    for (const Document& document : documents_) {
        if (document.open && document.kind == kPartDocumentKind && !document.path.empty() &&
            document.fullName == fileName) {
            activate(document.handle);
            return document.handle;
        }
    }
    hostError("openDocument: the document holds no selected shaft \"" + std::string(fileName) + "\"");
}

std::string RemoteHost::documentFullName(CadDocument document) {
    return known(document, "documentFullName").fullName;
}

std::string RemoteHost::documentPath(CadDocument document) {
    return known(document, "documentPath").path;
}

void RemoteHost::enableHostInteraction() {}

void RemoteHost::saveDocument(CadDocument handle) {
    Document& part = known(handle, "saveDocument");
    if (part.kind != kPartDocumentKind) {
        hostError("saveDocument: the host's document is saved in the host");
    }
    if (files_ == nullptr) {
        hostError("saveDocument: the part's solid cannot be written here");
    }
    if (handOver_.empty()) {
        handOver_ = makeHandOverFolder();
    }
    const std::filesystem::path file = handOver_ / ("part" + std::to_string(handle.id) + ".step");
    files_->savePart(part.storeName, file.string(), part.customProperties);
    part.storeName = file.string();
    std::string design;
    for (const auto& [name, value] : part.customProperties) {
        if (name == kDesignParametersProperty) {
            design = value;
        }
    }
    json request{{"call", "savePart"},
                 {"name", part.path.empty() ? std::string() : part.fullName},
                 {"label", part.fullName},
                 {"step", file.string()},
                 {"design", design}};
    std::string answer;
    try {
        answer = exchange(request.dump());
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
        throw;
    }
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    const std::string name = textField(json::parse(answer), "name");
    if (name.empty()) {
        hostError("saveDocument: the CAD host named no object for the part");
    }
    part.fullName = name;
    part.path = documents_.front().path;
}

void RemoteHost::closeDocument(CadDocument handle) {
    Document& document = known(handle, "closeDocument");
    if (document.kind != kPartDocumentKind) {
        hostError("closeDocument: the host's document stays open");
    }
    document.open = false;
    activeOrder_.erase(std::remove(activeOrder_.begin(), activeOrder_.end(), handle.id), activeOrder_.end());
    if (files_ != nullptr) {
        files_->forget(document.storeName);
    }
}

int32_t RemoteHost::selectionCount(CadDocument document) {
    if (known(document, "selectionCount").kind != kAssemblyDocumentKind) {
        return 0;
    }
    return static_cast<int32_t>(selection_.size());
}

SelectedItem RemoteHost::selectedItem(CadDocument document, int32_t index) {
    if (index < 1 || index > selectionCount(document)) {
        hostError("selectedItem: there is no selected item " + std::to_string(index));
    }
    return selection_[static_cast<size_t>(index - 1)];
}

std::string RemoteHost::readCustomProperty(CadDocument document, std::string_view name) {
    for (const auto& [key, value] : known(document, "readCustomProperty").customProperties) {
        if (key == name) {
            return value;
        }
    }
    hostError("readCustomProperty: the object has no property \"" + std::string(name) + "\"");
}

void RemoteHost::addCustomProperty(std::string_view name, std::string_view text) {
    Document& document = activeOrThrow("addCustomProperty");
    if (document.kind != kPartDocumentKind) {
        hostError("addCustomProperty: only a part takes the design");
    }
    for (auto& [key, value] : document.customProperties) {
        if (key == name) {
            value = std::string(text);
            return;
        }
    }
    document.customProperties.emplace_back(std::string(name), std::string(text));
}

void RemoteHost::addOccurrence(CadDocument assembly, std::string_view fileName) {
    if (known(assembly, "addOccurrence").kind != kAssemblyDocumentKind) {
        hostError("addOccurrence: the document is not an assembly");
    }
    exchange(json{{"call", "place"}, {"name", std::string(fileName)}}.dump());
}

void RemoteHost::refreshAssembly(CadDocument assembly) {
    if (known(assembly, "refreshAssembly").kind != kAssemblyDocumentKind) {
        hostError("refreshAssembly: the document is not an assembly");
    }
    exchange(json{{"call", "refresh"}}.dump());
}

void RemoteHost::resetModelFeatures(CadDocument part) {
    if (known(part, "resetModelFeatures").kind != kPartDocumentKind) {
        hostError("resetModelFeatures: the document is not a part");
    }
}

} // namespace zelm
