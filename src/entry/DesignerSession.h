// The desktop launch: the designer opened as a CAD host would open it, on the embedded host with
// the documents and selection a script run's options describe, or on the CAD host at the other
// end of the remote host's socket.
#pragma once

#include "host/EmbeddedHost.h"
#include "host/RemoteHost.h"
#include "replay/ReplayScript.h"
#include "support/LocaleSource.h"
#include "support/Settings.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace zelm {

class DesignerRoot;

// What the designer is opened with, as a CAD host would open it: the script (if any), the stored
// design, and the embedded host with its documents and selection as the options describe them,
// or the CAD host at the other end of the remote host's socket, which says all that itself.
class DesignerSession {
public:
    // Reads the script and the stored design; a ReplayError when either cannot be read or the
    // script is malformed.
    DesignerSession(const ReplayOptions& options, const SettingsReader& settings, const LocaleSource& locale);

    // Opens the designer through the root's component (StartShaft, or UpdateShaft when the
    // options ask for update mode) and prints "closed" when the window is closed at the end.
    // The designer's failure is a ReplayError; the lines the closed window left are reported on
    // errors, after the program's name.
    void run(DesignerRoot& root, ReplayScript* script, std::ostream& out, std::ostream& errors,
             const std::string& program);

    // The script's lines, taken by the script run.
    std::vector<ReplayLine> takeLines() { return std::move(lines_); }
    // The host the designer talks to: the remote one when the options name it, else the embedded.
    CadHost& cadHost() { return remote_ ? static_cast<CadHost&>(*remote_) : host; }
    // The files the host keeps its parts in (owned by the caller, outliving the session).
    void setDocumentFiles(DocumentFiles* files);
    EmbeddedHost host;

private:
    bool prepareHost();
    CadDocument openFile(const std::string& path);
    CadDocument openAssemblyFile(const std::string& path);
    void requireStoredDesign(CadDocument part, const std::string& name);

    ReplayOptions options_;
    std::optional<RemoteHost> remote_;
    std::vector<ReplayLine> lines_;
    std::optional<std::string> stored_;
    bool updateFromStep_ = false; // --update names a STEP part
};

} // namespace zelm
