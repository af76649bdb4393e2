// Scripts of user actions against the designer: the script language and a run of a script through
// any performer of the user's actions (the window classes directly, or real widgets). Both the
// command line and the desktop program replay through it, so that they print the same for a
// script; entry's DesignerSession opens the designer for it.
#pragma once

#include "designer/DesignerActions.h"
#include "designer/HelpViewer.h"
#include "designer/MemoryListControl.h"
#include "designer/ModalDisplay.h"
#include "host/EmbeddedHost.h"
#include "host/PartBuilder.h"
#include "support/LocaleSource.h"
#include "support/MessageSink.h"
#include "support/Settings.h"

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace zelm {

class frmShaft;
class frmShaftMaterial;

// A script that cannot be read or run: a malformed line (the message names the script and the
// line), an unreadable input, or the designer failing as a host would see it.
class ReplayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How the designer is opened for a script.
struct ReplayOptions {
    int standard = 1;
    std::string updateFile; // update mode: the selected part holds this file's design text
    std::string selection;  // update mode with another selection: none, other, two
    std::string assembly;   // the active document is an assembly: unsaved, saved, or the file of a saved one
    std::string updateAssembly; // update mode from this STEP assembly, the occurrence `select` selected
    std::string select;
    std::string saveAs;      // the save dialog's answer for a new part
    bool saveCancel = false; // the save dialog is cancelled
    std::string script;      // path, or "-" for standard input; empty: no script
    int remoteHost = -1;     // the socket of a CAD host in another process; -1: the embedded host
};

struct ReplayLine {
    int number = 0;
    std::vector<std::string> words; // the command and its arguments
    std::string rest;               // the text after the command's second word (typed values)
};

// Reads a script and checks every line's form before anything runs; a ReplayError names the
// first malformed line.
std::vector<ReplayLine> parseReplayScript(const std::string& name, const std::string& content);

// The script language, one line per command, for a program's help.
std::string replayScriptHelp();

// The lists a script prints, as the window fills them.
struct ReplayLists {
    const MemoryListControl& sections;
    const MemoryListControl& supports;
    const MemoryListControl& loads;
    const MemoryListControl& resultsXY;
    const MemoryListControl& resultsXZ;
};

// A script run: the designer's modal displays, running the script's lines while the window is
// shown. As displays they act through a DesignerDriver; a program with real widgets calls
// runWindow and runMaterialDialog from its own displays with its own performer.
class ReplayScript : public ModalDisplay, public MaterialDialogDisplay {
public:
    ReplayScript(std::string name, std::vector<ReplayLine> lines, const ReplayLists& lists,
                 std::ostream& out);

    void runModal(frmShaft& window) override;
    void runModal(frmShaftMaterial& dialog) override;

    // Runs lines until the script ends or the window is closed or hidden.
    void runWindow(frmShaft& window, DesignerActions& actions);
    // The material dialog of a "material" line: the line's entry and values, OK, the close box.
    void runMaterialDialog(DesignerActions& actions);

    size_t linesLeft() const { return lines_.size() - next_; }
    // The host whose recorded actions "print documents" shows.
    void setHost(const EmbeddedHost* host) { host_ = host; }
    // After the window has closed: runs the lines that print the host's documents, up to the
    // first line that needs the window.
    void runHostLines();
    int nextLineNumber() const { return next_ < lines_.size() ? lines_[next_].number : 0; }

private:
    friend struct ReplayCommands;
    [[noreturn]] void fail(const ReplayLine& line, const std::string& why) const;
    const MemoryListControl& shownList(DesignerList list) const;
    bool canEdit() const;
    void chooseSection(const ReplayLine& line);
    void editCell(const ReplayLine& line, DesignerList list, bool choiceRow, bool checkRow);
    void chooseMaterial(const ReplayLine& line);
    void print(const ReplayLine& line);
    void printList(const MemoryListControl& list);
    void printState();

    std::string name_;
    std::vector<ReplayLine> lines_;
    ReplayLists lists_;
    std::ostream& out_;
    size_t next_ = 0;
    frmShaft* window_ = nullptr;
    DesignerActions* actions_ = nullptr;
    const ReplayLine* materialLine_ = nullptr;
    const EmbeddedHost* host_ = nullptr;
};

// Message boxes as lines "message ID ICON", questions as "question ID accepted": a script
// accepts every question.
class PrintedMessages : public MessageSink {
public:
    explicit PrintedMessages(std::ostream& out) : out_(out) {}
    void showMessage(int16_t textId, MessageIcon icon, int16_t titleId) override;
    bool confirm(int16_t textId, int16_t acceptId, int16_t rejectId, int16_t titleId) override;

private:
    std::ostream& out_;
};

// The help viewer of a script run: says what it shows ("help TOPIC") and when it closes
// ("help closed"); with a viewer of its own it shows the pages there as well.
class PrintedHelpViewer : public HelpViewer {
public:
    explicit PrintedHelpViewer(std::ostream& out, HelpViewer* shown = nullptr) : out_(out), shown_(shown) {}
    HelpWindowHandle showTopic(const std::string& helpFile, int32_t topic) override;
    bool isWindow(HelpWindowHandle handle) const override;
    void closeAll(const std::string& helpFile, int32_t topic) override;

private:
    std::ostream& out_;
    HelpViewer* shown_;
    bool open_ = false;
};

// A script run builds no parts: a build it is asked for is refused.
class NoPartBuilder : public PartBuilder {
public:
    void buildPart(std::string&, std::vector<PartVariable>&, std::vector<std::string>&, std::string&,
                   int16_t&) override;
};

} // namespace zelm
