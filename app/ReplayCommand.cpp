// zelm-shaft replay: starts the component as a host would and runs a script of user actions
// against the designer window, printing the message boxes, what the script asks to see, and the
// window's closing.
#include "CommandSupport.h"
#include "Commands.h"
#include "designer/DesignerCalculation.h"
#include "designer/DesignerDriver.h"
#include "designer/RecordingSurface.h"
#include "designer/frmShaft.h"
#include "designer/frmShaftMaterial.h"
#include "entry/DesignerRoot.h"
#include "host/DesignText.h"
#include "host/EmbeddedHost.h"
#include "part/PartStore.h"
#include "support/EnvironmentLocale.h"
#include "support/PlainNumber.h"
#include "support/Settings.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace zelm::cli {

namespace {

struct ScriptLine {
    int number = 0;
    std::vector<std::string> words; // the command and its arguments
    std::string rest;               // the text after the command's second word (typed values)
};

std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

[[noreturn]] void malformed(const std::string& script, int line, const std::string& why) {
    throw CommandExit(kExitUnreadable, script + ":" + std::to_string(line) + ": " + why);
}

std::optional<long long> integerWord(const ScriptLine& line, size_t index) {
    return index < line.words.size() ? parsePlainInteger(line.words[index]) : std::nullopt;
}

int16_t shortWord(const ScriptLine& line, size_t index) {
    return static_cast<int16_t>(*integerWord(line, index));
}

// The form checks of one script line, run before anything runs.
class LineCheck {
public:
    LineCheck(const std::string& script, const ScriptLine& line) : script_(script), line_(line) {}

    const ScriptLine& line() const { return line_; }
    const std::string& command() const { return line_.words[0]; }
    size_t arguments() const { return line_.words.size() - 1; }

    [[noreturn]] void fail(const std::string& why) const { malformed(script_, line_.number, why); }

    void integer(size_t index, long long low, long long high) const {
        const auto value = integerWord(line_, index);
        if (!value || *value < low || *value > high) {
            fail("'" + command() + "' expects a whole number from " + std::to_string(low) + " to " +
                 std::to_string(high));
        }
    }

    void word(size_t index, std::initializer_list<const char*> allowed) const {
        for (const char* word : allowed) {
            if (line_.words[index] == word) {
                return;
            }
        }
        fail("'" + line_.words[index] + "' is not understood after '" + command() + "'");
    }

    // TAG VALUE of a list edit: the value of a choice or check-box row is an entry number.
    void cellEdit(bool choiceRow, bool checkRow, long long lastEntry) const {
        integer(1, -32768, 32767);
        if (choiceRow || checkRow) {
            if (arguments() != 2) {
                fail("'" + command() + "' expects one entry number for this row");
            }
            integer(2, 0, checkRow ? 1 : lastEntry);
        }
    }

private:
    const std::string& script_;
    const ScriptLine& line_;
};

// The rows of the editable lists that take an entry number or a tick instead of typed text.
bool sectionChoiceRow(long long tag) {
    return tag == 1;
}
bool supportChoiceRow(long long tag) {
    return tag == 1 || tag == 2;
}
bool supportCheckRow(long long tag) {
    return tag == 4;
}
bool loadChoiceRow(long long tag) {
    return tag == 1 || tag == 2;
}

const char* iconName(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Warning:
        return "warning";
    case MessageIcon::Error:
        return "error";
    default:
        return "information";
    }
}

class PrintedMessages : public MessageSink {
public:
    void showMessage(int16_t textId, MessageIcon icon, int16_t titleId) override {
        (void)titleId;
        std::cout << "message " << textId << ' ' << iconName(icon) << '\n';
    }
};

// The help viewer of a script run: says what it shows and when it closes.
class PrintedHelpViewer : public HelpViewer {
public:
    HelpWindowHandle showTopic(const std::string& helpFile, int32_t topic) override {
        (void)helpFile;
        std::cout << "help " << topic << '\n';
        open_ = true;
        return 1;
    }
    bool isWindow(HelpWindowHandle handle) const override { return open_ && handle == 1; }
    void closeAll(const std::string& helpFile, int32_t topic) override {
        (void)helpFile;
        (void)topic;
        std::cout << "help closed\n";
        open_ = false;
    }

private:
    bool open_ = false;
};

struct ReplayOptions {
    int standard = 1;
    std::string updateFile;
    std::string updateAssembly;
    std::string select;
    std::string selection;
    std::string assembly;
    std::string saveAs;
    bool saveCancel = false;
    std::string script;
};

// The window's lists and pictures, and the script that acts on them through the driver.
class ScriptRun : public ModalDisplay, public MaterialDialogDisplay {
public:
    ScriptRun(std::string scriptName, std::vector<ScriptLine> lines, RecordingSurface& surface)
        : lists(surface), scriptName_(std::move(scriptName)), lines_(std::move(lines)) {}

    void runModal(frmShaft& window) override;
    // The material dialog of a "material" line: the line's entry and values, OK, the close box.
    void runModal(frmShaftMaterial& dialog) override;

    size_t linesLeft() const { return lines_.size() - next_; }
    // After the window has closed: runs the lines that print the host's documents, up to the
    // first line that needs the window.
    void runHostLines() {
        while (next_ < lines_.size() && lines_[next_].words.size() == 2 &&
               lines_[next_].words[0] == "print" && lines_[next_].words[1] == "documents") {
            print(lines_[next_++]);
        }
    }
    int nextLineNumber() const { return next_ < lines_.size() ? lines_[next_].number : 0; }

    RecordingSurface& lists;
    // The host whose recorded actions "print documents" shows.
    const EmbeddedHost* host = nullptr;

    void chooseSection(const ScriptLine& line);
    void editCell(const ScriptLine& line, DesignerList list, bool choiceRow, bool checkRow);
    void chooseMaterial(const ScriptLine& line);
    void print(const ScriptLine& line);
    DesignerDriver& driver() { return *driver_; }

private:
    [[noreturn]] void fail(const ScriptLine& line, const std::string& why) {
        malformed(scriptName_, line.number, why);
    }

    MemoryListControl& memoryList(DesignerList list) {
        return list == DesignerList::Sections   ? lists.sections
               : list == DesignerList::Supports ? lists.supports
                                                : lists.loads;
    }

    static std::string cellText(const std::optional<CellContent>& cell);
    static void printList(const MemoryListControl& list);
    void printState();

    std::string scriptName_;
    std::vector<ScriptLine> lines_;
    size_t next_ = 0;
    frmShaft* window_ = nullptr;
    std::optional<DesignerDriver> driver_;
    const ScriptLine* materialLine_ = nullptr;
};

// The script's vocabulary: each command's arguments, its help, its form check and its action.
struct ScriptCommand {
    const char* name;
    size_t fewestArguments;
    size_t mostArguments;
    const char* usage;   // its line of the help; empty when an earlier command's line covers it
    const char* meaning; // the rest of that line
    void (*check)(const LineCheck& line);
    void (*run)(ScriptRun& script, const ScriptLine& line);
};

void noCheck(const LineCheck&) {}

void clickOn(ScriptRun& script, DesignerButton button) {
    script.driver().click(button);
}

const ScriptCommand kScriptCommands[] = {
    {"section", 1, 1, "section S", "choose section S in the section selector",
     [](const LineCheck& c) { c.integer(1, 1, 32767); },
     [](ScriptRun& s, const ScriptLine& l) { s.chooseSection(l); }},
    {"section-cell", 2, 1000, "section-cell TAG VALUE",
     "edit the section list's row TAG (tag 1: type index 0-4)",
     [](const LineCheck& c) {
         c.integer(1, -32768, 32767);
         c.cellEdit(sectionChoiceRow(*integerWord(c.line(), 1)), false, 4);
     },
     [](ScriptRun& s, const ScriptLine& l) {
         s.editCell(l, DesignerList::Sections, sectionChoiceRow(*integerWord(l, 1)), false);
     }},
    {"feature-side", 1, 1, "feature-side left|right", "click a feature side option",
     [](const LineCheck& c) {
         c.word(1, {"left", "right"});
     },
     [](ScriptRun& s, const ScriptLine& l) {
         s.driver().chooseFeatureSide(l.words[1] == "left" ? int16_t{0} : int16_t{1});
     }},
    {"add-before", 0, 0,
     "add-before | add-after | delete-section | add-load | remove-load | calculate | create | cancel | help",
     "", noCheck, [](ScriptRun& s, const ScriptLine&) { clickOn(s, DesignerButton::AddBefore); }},
    {"add-after", 0, 0, "", "", noCheck,
     [](ScriptRun& s, const ScriptLine&) { clickOn(s, DesignerButton::AddAfter); }},
    {"delete-section", 0, 0, "", "", noCheck,
     [](ScriptRun& s, const ScriptLine&) { clickOn(s, DesignerButton::Delete); }},
    {"add-load", 0, 0, "", "", noCheck,
     [](ScriptRun& s, const ScriptLine&) { clickOn(s, DesignerButton::AddLoad); }},
    {"remove-load", 0, 0, "", "", noCheck,
     [](ScriptRun& s, const ScriptLine&) { clickOn(s, DesignerButton::RemoveLoad); }},
    {"calculate", 0, 0, "", "", noCheck,
     [](ScriptRun& s, const ScriptLine&) { clickOn(s, DesignerButton::Calculate); }},
    {"create", 0, 0, "", "", noCheck,
     [](ScriptRun& s, const ScriptLine&) { clickOn(s, DesignerButton::Create); }},
    {"cancel", 0, 0, "", "", noCheck,
     [](ScriptRun& s, const ScriptLine&) { clickOn(s, DesignerButton::Cancel); }},
    {"help", 0, 0, "", "", noCheck,
     [](ScriptRun& s, const ScriptLine&) { clickOn(s, DesignerButton::Help); }},
    {"support-cell", 2, 1000, "support-cell TAG VALUE",
     "tags 1, 2: entry index; tag 4: 1 ticked, 0 not; else typed text",
     [](const LineCheck& c) {
         c.integer(1, -32768, 32767);
         const long long tag = *integerWord(c.line(), 1);
         c.cellEdit(supportChoiceRow(tag), supportCheckRow(tag), 24);
     },
     [](ScriptRun& s, const ScriptLine& l) {
         const long long tag = *integerWord(l, 1);
         s.editCell(l, DesignerList::Supports, supportChoiceRow(tag), supportCheckRow(tag));
     }},
    {"load-cell", 2, 1000, "load-cell TAG VALUE", "tags 1, 2: entry index; else typed text",
     [](const LineCheck& c) {
         c.integer(1, -32768, 32767);
         c.cellEdit(loadChoiceRow(*integerWord(c.line(), 1)), false, 24);
     },
     [](ScriptRun& s, const ScriptLine& l) {
         s.editCell(l, DesignerList::Loads, loadChoiceRow(*integerWord(l, 1)), false);
     }},
    {"material", 1, 4, "material K [E G RHO]", "choose material entry K (values typed for entry 0), then OK",
     [](const LineCheck& c) {
         c.integer(1, 0, 11);
         if (c.arguments() != 1 && c.arguments() != 4) {
             c.fail("'material' expects an entry number, or entry 0 with E, G and RHO");
         }
         if (c.arguments() == 4 && *integerWord(c.line(), 1) != 0) {
             c.fail("values are typed only for entry 0");
         }
     },
     [](ScriptRun& s, const ScriptLine& l) { s.chooseMaterial(l); }},
    {"tab", 1, 1, "tab 1|2    graph K    plane P  mouse down|move|up X", "",
     [](const LineCheck& c) { c.integer(1, 1, 2); },
     [](ScriptRun& s, const ScriptLine& l) { s.driver().chooseTab(shortWord(l, 1)); }},
    {"graph", 1, 1, "", "", [](const LineCheck& c) { c.integer(1, 0, 7); },
     [](ScriptRun& s, const ScriptLine& l) { s.driver().chooseGraphKind(shortWord(l, 1)); }},
    {"plane", 1, 1, "", "", [](const LineCheck& c) { c.integer(1, 0, 2); },
     [](ScriptRun& s, const ScriptLine& l) { s.driver().chooseGraphPlane(shortWord(l, 1)); }},
    {"mouse", 2, 2, "", "",
     [](const LineCheck& c) {
         c.word(1, {"down", "move", "up"});
         if (!parsePlainDouble(c.line().words[2])) {
             c.fail("'mouse' expects a picture coordinate");
         }
     },
     [](ScriptRun& s, const ScriptLine& l) {
         const double x = *parsePlainDouble(l.words[2]);
         if (l.words[1] == "down") {
             s.driver().pictureMouseDown(x);
         } else if (l.words[1] == "move") {
             s.driver().pictureMouseMove(x);
         } else {
             s.driver().pictureMouseUp(x);
         }
     }},
    {"print", 1, 2, "print design | print state | print documents | print list sections|supports|loads|xy|xz",
     "",
     [](const LineCheck& c) {
         c.word(1, {"design", "list", "state", "documents"});
         if (c.line().words[1] == "list") {
             if (c.arguments() != 2) {
                 c.fail("'print list' expects a list name");
             }
             c.word(2, {"sections", "supports", "loads", "xy", "xz"});
         } else if (c.arguments() != 1) {
             c.fail("too many arguments for 'print'");
         }
     },
     [](ScriptRun& s, const ScriptLine& l) { s.print(l); }},
};

const ScriptCommand* findCommand(const std::string& name) {
    for (const ScriptCommand& command : kScriptCommands) {
        if (name == command.name) {
            return &command;
        }
    }
    return nullptr;
}

// The script part of the help, one line per entry of the vocabulary.
std::string scriptHelp() {
    std::string help = "Script: one user action per line; '#' starts a comment.\n";
    for (const ScriptCommand& command : kScriptCommands) {
        if (*command.usage == '\0') {
            continue;
        }
        std::string line = std::string("  ") + command.usage;
        if (*command.meaning != '\0') {
            line.resize(std::max<size_t>(line.size() + 1, 33), ' ');
            line += command.meaning;
        }
        help += line + '\n';
    }
    return help +
           R"(The design page's controls (sections, supports, loads, material) do nothing while the results
page is shown, as the graph and the cursor do on the design page. Numbers are typed in the
user's locale; lengths may carry a unit ("2 mm", "0.002 m").
Output: "message ID ICON" for every message box, the print results, "help TOPIC" and
"help closed" for the help viewer, and "closed" when the window closes. "print documents" lines
left when the window has closed (after a Create) still run. Without --save-as, a new part is saved
in the folder of the setting EmbeddedHost/SaveFolder (the current folder when it is empty).)";
}

// Reads the script and checks every line's form before anything runs.
std::vector<ScriptLine> readScript(const std::string& path) {
    const std::string content = readInputText(path, "script");

    std::vector<ScriptLine> lines;
    std::istringstream in(content);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        const auto comment = raw.find('#');
        const std::string text = trimmed(comment == std::string::npos ? raw : raw.substr(0, comment));
        if (text.empty()) {
            continue;
        }
        ScriptLine line;
        line.number = number;
        std::istringstream words(text);
        for (std::string word; words >> word;) {
            line.words.push_back(word);
        }
        // The typed value: everything after the command and its tag, as the user typed it.
        {
            size_t position = 0;
            for (int skip = 0; skip < 2 && position != std::string::npos; ++skip) {
                position = text.find_first_not_of(" \t", position);
                position = position == std::string::npos ? position : text.find_first_of(" \t", position);
            }
            line.rest = position == std::string::npos ? std::string() : trimmed(text.substr(position));
        }
        const LineCheck check(path, line);
        const ScriptCommand* command = findCommand(line.words[0]);
        if (command == nullptr) {
            check.fail("unknown command '" + line.words[0] + "'");
        }
        if (check.arguments() < command->fewestArguments || check.arguments() > command->mostArguments) {
            check.fail("wrong number of arguments for '" + line.words[0] + "'");
        }
        command->check(check);
        lines.push_back(std::move(line));
    }
    return lines;
}

void ScriptRun::runModal(frmShaft& window) {
    window_ = &window;
    driver_.emplace(window);
    while (next_ < lines_.size() && window.loaded() && window.visible()) {
        const ScriptLine& line = lines_[next_++];
        findCommand(line.words[0])->run(*this, line);
    }
}

void ScriptRun::chooseSection(const ScriptLine& line) {
    if (!driver_->canEdit(DesignerList::Sections)) {
        return;
    }
    const std::string& wanted = line.words[1];
    const auto& items = window_->cboSection.items;
    const auto found = std::find(items.begin(), items.end(), std::to_string(*parsePlainInteger(wanted)));
    if (found == items.end()) {
        fail(line, "the section selector offers no section " + wanted);
    }
    driver_->chooseSection(static_cast<int16_t>(found - items.begin()));
}

void ScriptRun::editCell(const ScriptLine& line, DesignerList list, bool choiceRow, bool checkRow) {
    if (!driver_->canEdit(list)) {
        return;
    }
    MemoryListControl& shown = memoryList(list);
    const auto row = shown.rowWithTag(shortWord(line, 1));
    if (!row) {
        fail(line, "the list shows no row " + line.words[1]);
    }
    const CellContent cell = shown.getCell(*row, 1);
    if (checkRow) {
        if (cell.editKind != EditKind::CheckBox) {
            fail(line, "row " + line.words[1] + " is not a check box");
        }
        driver_->tickCell(list, *row, *parsePlainInteger(line.words[2]) == 1);
    } else if (choiceRow) {
        const long long index = *parsePlainInteger(line.words[2]);
        if (cell.editKind != EditKind::Choice || index >= static_cast<long long>(cell.choices.size())) {
            fail(line, "row " + line.words[1] + " offers no entry " + line.words[2]);
        }
        driver_->chooseInCell(list, *row, static_cast<int16_t>(index));
    } else {
        if (cell.editKind != EditKind::FreeText) {
            fail(line, "row " + line.words[1] + " does not take typed text");
        }
        driver_->typeInCell(list, *row, line.rest);
    }
}

void ScriptRun::chooseMaterial(const ScriptLine& line) {
    materialLine_ = &line;
    driver_->click(DesignerButton::SetMaterial);
    materialLine_ = nullptr;
}

void ScriptRun::runModal(frmShaftMaterial&) {
    const ScriptLine& line = *materialLine_;
    driver_->chooseMaterial(shortWord(line, 1));
    if (line.words.size() == 5) {
        const std::array<MaterialValueBox, 3> boxes{MaterialValueBox::ModulusOfElasticity,
                                                    MaterialValueBox::ModulusOfRigidity,
                                                    MaterialValueBox::SpecificMass};
        for (size_t i = 0; i < boxes.size(); ++i) {
            driver_->typeMaterialValue(boxes[i], line.words[2 + i]);
            driver_->leaveMaterialValue(boxes[i]);
        }
    }
    driver_->clickMaterialOk();
    driver_->closeMaterialDialog();
}

std::string ScriptRun::cellText(const std::optional<CellContent>& cell) {
    if (!cell) {
        return {};
    }
    switch (cell->editKind) {
    case EditKind::Choice:
        return std::to_string(cell->choiceIndex) + "/" + std::to_string(cell->choices.size());
    case EditKind::CheckBox:
        return cell->checked ? "1" : "0";
    default:
        return cell->text;
    }
}

void ScriptRun::printList(const MemoryListControl& list) {
    for (const MemoryListControl::Row& row : list.rows()) {
        std::cout << "row " << (row.cell ? row.cell->rowTag : 0) << ' ' << row.label.textId;
        if (!row.label.number.empty()) {
            std::cout << ' ' << row.label.number;
        }
        std::cout << " | " << cellText(row.cell) << '\n';
    }
}

void ScriptRun::printState() {
    frmShaft& window = *window_;
    const ResultView& view = window.calculation().view;
    auto enabled = [](const CommandButton& button) { return button.enabled ? "enabled" : "disabled"; };
    std::cout << "tab " << window.selectedTab() << '\n'
              << "section " << window.cboSection.text() << '\n'
              << "selectedSupport " << window.selectedSupport << '\n'
              << "selectedLoad " << window.selectedLoad << '\n'
              << "btnAddBefore " << enabled(window.btnAddBefore) << '\n'
              << "btnAddAfter " << enabled(window.btnAddAfter) << '\n'
              << "btnDelete " << enabled(window.btnDelete) << '\n'
              << "btnAddLoad " << enabled(window.btnAddLoad) << '\n'
              << "btnRemoveLoad " << enabled(window.btnRemoveLoad) << '\n'
              << "loadStatus " << window.loadStatus << '\n'
              << "txtXCoordinate " << view.txtXCoordinate << '\n'
              << "txtValue " << view.txtValue << '\n';
}

void ScriptRun::print(const ScriptLine& line) {
    if (line.words[1] == "design") {
        std::cout << buildParameterText(window_->context().run, FixedLocaleSource::point()) << '\n';
    } else if (line.words[1] == "state") {
        printState();
    } else if (line.words[1] == "documents") {
        for (const std::string& action : host->actions()) {
            std::cout << "document " << action << '\n';
        }
    } else {
        const std::string& name = line.words[2];
        printList(name == "sections"   ? lists.sections
                  : name == "supports" ? lists.supports
                  : name == "loads"    ? lists.loads
                  : name == "xy"       ? lists.resultsXY
                                       : lists.resultsXZ);
    }
}

// A STEP file, recognised by its content: the exchange structure's first keyword.
bool isStepFile(const std::string& path) {
    if (path == "-") {
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    std::string start(13, '\0');
    file.read(start.data(), static_cast<std::streamsize>(start.size()));
    return file && start == "ISO-10303-21;";
}

std::string absolutePath(const std::string& path) {
    return std::filesystem::absolute(std::filesystem::path(path)).lexically_normal().generic_string();
}

// Opens a file as a host document; a file the host cannot open is unreadable input.
CadDocument openFile(EmbeddedHost& host, const std::string& path) {
    try {
        return host.openDocument(absolutePath(path));
    } catch (const std::exception& error) {
        throw CommandExit(kExitUnreadable, error.what());
    }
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
    throw CommandExit(kExitUnreadable, assembly.fullName + " holds no part occurrence named " + name);
}

void replay(const ReplayOptions& options) {
    if (options.updateFile == "-" && options.script == "-") {
        throw CommandExit(kExitUnreadable,
                          "standard input can hold the script or the stored design, not both");
    }
    if (!options.updateFile.empty() && !options.updateAssembly.empty()) {
        throw CommandExit(kExitUnreadable, "--update and --update-assembly cannot be given together");
    }
    if (options.updateAssembly.empty() != options.select.empty()) {
        throw CommandExit(kExitUnreadable, "--update-assembly and --select go together");
    }
    std::vector<ScriptLine> lines = readScript(options.script);
    const bool updateFromStep = !options.updateFile.empty() && isStepFile(options.updateFile);
    // The stored design as the file holds it, without the white space around it: an empty file
    // is a part whose property is empty, not a part without the property.
    const std::optional<std::string> stored =
        options.updateFile.empty() || updateFromStep
            ? std::nullopt
            : std::optional(trimmed(readInputText(options.updateFile, "design file")));

    const SettingsReader& settings = productSettings();
    const LocaleSource& locale = userLocale();
    PartStore partStore(settings);
    EmbeddedHost host(settings, locale);
    host.setDocumentFiles(&partStore);
    if (options.saveCancel) {
        host.setSaveDialogAnswer(std::string());
    } else if (!options.saveAs.empty()) {
        host.setSaveDialogAnswer(absolutePath(options.saveAs));
    }
    PrintedMessages messages;
    PrintedHelpViewer viewer;
    NoEventPump events;
    RecordingSurface surface;
    ScriptRun script(options.script, std::move(lines), surface);
    script.host = &host;

    // The host's documents: a new part, or an assembly saved, never saved, or a file.
    CadDocument active = host.activeDocument();
    if (!options.updateAssembly.empty()) {
        active = openFile(host, options.updateAssembly);
        if (host.activeDocumentKind() != kAssemblyDocumentKind) {
            throw CommandExit(kExitUnreadable, options.updateAssembly + " is not an assembly");
        }
    } else if (options.assembly == "saved" || options.assembly == "unsaved") {
        active = host.openRunDocument(kAssemblyDocumentKind, "Assembly1",
                                      options.assembly == "saved" ? "Assembly1.asm" : "");
    } else if (!options.assembly.empty()) {
        if (std::filesystem::exists(options.assembly)) {
            active = openFile(host, options.assembly);
            if (host.activeDocumentKind() != kAssemblyDocumentKind) {
                throw CommandExit(kExitUnreadable, options.assembly + " is not an assembly");
            }
        } else {
            active = host.newAssemblyFile(absolutePath(options.assembly));
        }
    }
    const bool update =
        !options.updateFile.empty() || !options.updateAssembly.empty() || !options.selection.empty();
    if (update) {
        CadDocument part;
        std::string partFile;
        if (!options.updateAssembly.empty()) {
            partFile = occurrenceNamed(host.document(active), options.select);
            part = openFile(host, partFile);
        } else if (updateFromStep) {
            part = openFile(host, options.updateFile);
            partFile = host.documentFullName(part);
        } else {
            part = host.openRunDocument(kPartDocumentKind, "Shaft1", "Shaft1.par");
            partFile = "Shaft1.par";
            if (stored) {
                host.setCustomProperty(part, "ZELM_Parameters", *stored);
            }
        }
        host.activate(active);
        const SelectedItem occurrence{partOccurrenceType, partFile, part};
        std::vector<SelectedItem> selection{occurrence};
        if (options.selection == "none") {
            selection.clear();
        } else if (options.selection == "other") {
            selection = {SelectedItem{1, "", {}}};
        } else if (options.selection == "two") {
            selection = {occurrence, occurrence};
        }
        host.setSelection(active, selection);
    }

    DesignerRoot root(
        {host, messages, locale, settings, viewer, surface.surface(), partStore, events, script, script});
    clsTrunnix& component = root.component();
    int16_t standard = static_cast<int16_t>(options.standard);
    try {
        if (update) {
            component.UpdateShaft(standard);
        } else {
            component.StartShaft(standard);
        }
    } catch (const CommandExit&) {
        throw;
    } catch (const std::exception& error) {
        // What a host would receive as an automation error.
        std::cout.flush();
        throw CommandExit(kExitUnreadable, std::string("the designer failed: ") + error.what());
    }
    if (component.window() == nullptr) {
        std::cout << "closed\n";
    }
    script.runHostLines();
    std::cout.flush();
    if (script.linesLeft() > 0) {
        std::cerr << "zelm-shaft: the window closed before line " << script.nextLineNumber() << " of "
                  << options.script << "; the remaining " << script.linesLeft() << " line(s) did not run\n";
    }
}

} // namespace

void registerReplayCommand(CLI::App& app) {
    auto options = std::make_shared<ReplayOptions>();
    auto* command = app.add_subcommand(
        "replay", "Open the designer as a host would and run a script of user actions against it");
    command->add_option("--standard", options->standard, "Material standard passed to the component (1 to 4)")
        ->check(CLI::Range(-32768, 32767))
        ->capture_default_str();
    command->add_option("--update", options->updateFile,
                        "Update mode: one selected part occurrence holds this file's design text, or "
                        "is this STEP part built by ZELM Shaft");
    command->add_option("--update-assembly", options->updateAssembly,
                        "Update mode from a STEP assembly: the active document, with the part "
                        "occurrence --select NAME selected");
    command->add_option("--select", options->select, "The part occurrence selected in --update-assembly");
    command
        ->add_option("--selection", options->selection,
                     "Update mode with another selection: none, other (not a part occurrence) or two")
        ->check(CLI::IsMember({"none", "other", "two"}));
    command->add_option("--assembly", options->assembly,
                        "The active document is an assembly: saved, unsaved (in memory), or a STEP "
                        "assembly file (made at the first part placed in it when it does not exist)");
    auto* saveAs = command->add_option("--save-as", options->saveAs,
                                       "The save dialog's answer for a new part: this file name");
    command->add_flag("--save-cancel", options->saveCancel, "The save dialog is cancelled")->excludes(saveAs);
    command->add_option("SCRIPT", options->script, "Script of user actions, or - for standard input")
        ->required();
    command->footer(scriptHelp());
    command->callback([options] { replay(*options); });
}

} // namespace zelm::cli
