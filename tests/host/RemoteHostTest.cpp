// The remote host against a scripted host at the other end of a socket pair: what it reads at
// hello, what it hands over, and how a refusal or a lost host reaches the designer.
#include "host/RemoteHost.h"
#include "host/DesignText.h"
#include "support/ZelmError.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace zelm {
namespace {

using nlohmann::json;

// The other end: reads one request per answer, keeps it, and sends the answer; then hangs up.
class ScriptedHost {
public:
    explicit ScriptedHost(std::vector<json> answers) {
        int fds[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) {
            throw std::runtime_error("socketpair");
        }
        designerEnd = fds[0];
        thread_ = std::thread([this, fd = fds[1], answers = std::move(answers)] {
            std::string buffer;
            for (const json& answer : answers) {
                size_t end;
                while ((end = buffer.find('\n')) == std::string::npos) {
                    char chunk[4096];
                    const ssize_t count = ::read(fd, chunk, sizeof chunk);
                    if (count <= 0) {
                        ::close(fd);
                        return;
                    }
                    buffer.append(chunk, static_cast<size_t>(count));
                }
                json request = json::parse(buffer.substr(0, end));
                buffer.erase(0, end + 1);
                if (request.value("call", "") == "savePart") {
                    // The file exists while the host reads it.
                    request["stepExists"] = std::filesystem::exists(request.value("step", ""));
                }
                requests.push_back(request);
                const std::string line = answer.dump() + "\n";
                if (::write(fd, line.data(), line.size()) < 0) {
                    break;
                }
            }
            ::close(fd);
        });
    }
    ~ScriptedHost() { finish(); }
    void finish() {
        if (thread_.joinable()) {
            thread_.join();
        }
    }

    int designerEnd = -1;
    std::vector<json> requests;

private:
    std::thread thread_;
};

// Writes the custom properties as the part's file.
class WrittenFiles : public DocumentFiles {
public:
    std::string extension(int32_t) const override { return ".step"; }
    void savePart(const std::string& documentName, const std::string& fileName,
                  const CustomProperties&) override {
        saved.push_back(documentName);
        std::ofstream(fileName) << "ISO-10303-21;\n";
    }
    void saveAssembly(const std::string&, const std::vector<std::string>&, const CustomProperties&) override {
    }
    OpenedDocumentFile open(const std::string&) override { return {}; }
    void forget(const std::string& documentName) override { forgotten.push_back(documentName); }
    std::vector<std::string> saved, forgotten;
};

const json kHelloNew = {{"ok", true},
                        {"protocol", kRemoteHostProtocol},
                        {"mode", "new"},
                        {"standard", 3},
                        {"document", {{"name", "Unnamed"}, {"path", ""}}},
                        {"units", {{"Length", "in"}, {"LengthPrecision", 4}}},
                        {"selection", json::array()}};

std::string hostErrorText(const std::function<void()>& call) {
    try {
        call();
    } catch (const ZelmError& error) {
        return error.kind() == ErrorKind::Host ? error.what() : "not a host error";
    }
    return "no error";
}

TEST(RemoteHost, NewShaftIsHandedOverAsStepAndPlaced) {
    ScriptedHost peer({kHelloNew, {{"ok", true}, {"name", "Shaft001"}}, {{"ok", true}}});
    WrittenFiles files;
    {
        RemoteHost host(peer.designerEnd, FixedLocaleSource::point());
        host.setDocumentFiles(&files);
        EXPECT_FALSE(host.start().update);
        EXPECT_EQ(host.start().standard, 3);
        // The host's document never saved: its name stands for its path, the designer goes on.
        const CadDocument assembly = host.activeDocument();
        EXPECT_EQ(host.activeDocumentKind(), kAssemblyDocumentKind);
        EXPECT_EQ(host.documentPath(assembly), "Unnamed");
        // The units come from the host: inches with 4 decimals, the rest as the default.
        EXPECT_EQ(host.formatUnit(UnitType::Length, 0.0254), "1.0000 in");
        EXPECT_EQ(host.formatUnit(UnitType::Force, 12.5), "12.50 N");
        EXPECT_DOUBLE_EQ(host.parseUnit(UnitType::Length, "2"), 0.0508);

        const CadDocument part = host.createPartFromTemplate(kPartDocumentType, "Shaft.par");
        EXPECT_EQ(host.activeDocument(), part);
        EXPECT_EQ(host.documentPath(part), "");
        host.addCustomProperty(kDesignParametersProperty, "ZELMSH3#ER#1");
        host.saveDocument(part);
        EXPECT_EQ(host.documentFullName(part), "Shaft001");
        EXPECT_EQ(host.documentPath(part), "Unnamed");
        host.closeDocument(part);
        EXPECT_EQ(host.activeDocument(), assembly);
        host.addOccurrence(assembly, "Shaft001");
        EXPECT_EQ(files.saved, std::vector<std::string>{"Shaft"});
        ASSERT_EQ(files.forgotten.size(), 1u);
    }
    peer.finish();
    ASSERT_EQ(peer.requests.size(), 3u);
    EXPECT_EQ(peer.requests[0]["call"], "hello");
    EXPECT_EQ(peer.requests[0]["protocol"], kRemoteHostProtocol);
    const json& save = peer.requests[1];
    EXPECT_EQ(save["call"], "savePart");
    EXPECT_EQ(save["name"], "");
    EXPECT_EQ(save["design"], "ZELMSH3#ER#1");
    EXPECT_TRUE(save["stepExists"].get<bool>());
    // Handed over and gone: the designer leaves no file behind.
    EXPECT_FALSE(std::filesystem::exists(save["step"].get<std::string>()));
    EXPECT_EQ(peer.requests[2], (json{{"call", "place"}, {"name", "Shaft001"}}));
}

TEST(RemoteHost, UpdateReadsTheSelectionAndReplacesTheObject) {
    json hello = kHelloNew;
    hello["mode"] = "update";
    hello["document"] = {{"name", "Gearbox"}, {"path", "/work/Gearbox.FCStd"}};
    hello["selection"] = {{{"kind", "shaft"}, {"name", "Shaft001"}, {"design", "ZELMSH1#ER#2"}},
                          {{"kind", "other"}, {"name", "Box"}}};
    ScriptedHost peer({hello, {{"ok", true}, {"name", "Shaft001"}}, {{"ok", true}}});
    WrittenFiles files;
    {
        RemoteHost host(peer.designerEnd, FixedLocaleSource::point());
        host.setDocumentFiles(&files);
        EXPECT_TRUE(host.start().update);
        const CadDocument assembly = host.activeDocument();
        EXPECT_EQ(host.documentPath(assembly), "/work/Gearbox.FCStd");
        ASSERT_EQ(host.selectionCount(assembly), 2);
        const SelectedItem shaft = host.selectedItem(assembly, 1);
        EXPECT_EQ(shaft.Type, partOccurrenceType);
        EXPECT_EQ(host.readCustomProperty(shaft.OccurrenceDocument, kDesignParametersProperty),
                  "ZELMSH1#ER#2");
        EXPECT_NE(host.selectedItem(assembly, 2).Type, partOccurrenceType);
        EXPECT_NE(hostErrorText([&] { host.selectedItem(assembly, 3); }), "no error");
        EXPECT_NE(hostErrorText([&] { host.openDocument("Box"); }), "no error");

        const CadDocument part = host.openDocument(shaft.OccurrenceFileName);
        EXPECT_EQ(host.activeDocumentKind(), kPartDocumentKind);
        host.addCustomProperty(kDesignParametersProperty, "ZELMSH1#ER#3");
        host.saveDocument(part);
        host.closeDocument(part);
        host.refreshAssembly(assembly);
        EXPECT_EQ(files.saved, std::vector<std::string>{"Shaft001"});
    }
    peer.finish();
    ASSERT_EQ(peer.requests.size(), 3u);
    EXPECT_EQ(peer.requests[1]["name"], "Shaft001");
    EXPECT_EQ(peer.requests[1]["design"], "ZELMSH1#ER#3");
    EXPECT_EQ(peer.requests[2], (json{{"call", "refresh"}}));
}

TEST(RemoteHost, RefusalsAndALostHostAreHostErrors) {
    {
        ScriptedHost peer({kHelloNew, {{"ok", false}, {"error", "the document was closed"}}});
        WrittenFiles files;
        RemoteHost host(peer.designerEnd, FixedLocaleSource::point());
        host.setDocumentFiles(&files);
        const CadDocument part = host.createPartFromTemplate(kPartDocumentType, "Shaft.par");
        EXPECT_EQ(hostErrorText([&] { host.saveDocument(part); }), "the document was closed");
        // Not handed over: the part is still new, and the host is gone now.
        EXPECT_EQ(host.documentPath(part), "");
        EXPECT_EQ(hostErrorText([&] { host.addOccurrence(host.activeDocument(), "Shaft"); }),
                  "addOccurrence: the document is not an assembly");
        host.closeDocument(part);
        EXPECT_EQ(hostErrorText([&] { host.addOccurrence(host.activeDocument(), "Shaft"); }),
                  "the CAD host closed the connection");
    }
    {
        json other = kHelloNew;
        other["protocol"] = 2;
        ScriptedHost peer(std::vector<json>{other});
        EXPECT_EQ(hostErrorText([&] { RemoteHost(peer.designerEnd, FixedLocaleSource::point()); }),
                  "the CAD host speaks protocol 2, the designer 1");
    }
    {
        ScriptedHost peer(std::vector<json>{});
        EXPECT_EQ(hostErrorText([&] { RemoteHost(peer.designerEnd, FixedLocaleSource::point()); }),
                  "the CAD host closed the connection");
    }
    {
        // A host without a document: the designer has nothing to work in.
        json empty = kHelloNew;
        empty.erase("document");
        ScriptedHost peer(std::vector<json>{empty});
        RemoteHost host(peer.designerEnd, FixedLocaleSource::point());
        EXPECT_EQ(hostErrorText([&] { host.activeDocument(); }),
                  "activeDocument: there is no active document");
    }
}

} // namespace
} // namespace zelm
