// The script language of user actions and its run through a performer of the actions.
#include "replay/ReplayScript.h"

#include "designer/DesignerCalculation.h"
#include "designer/DesignerDriver.h"
#include "designer/PartCreation.h"
#include "designer/frmShaft.h"
#include "designer/frmShaftMaterial.h"
#include "host/DesignText.h"
#include "model/ShaftsSections.h"
#include "model/ZELMShafts.h"
#include "support/InputText.h"
#include "support/MessageText.h"
#include "support/PlainNumber.h"
#include "support/ZelmError.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <vector>

namespace zelm {

namespace {

// Every script error reads "NAME:LINE: reason", for example "run.txt:7: unknown command 'clik'",
// so parse and run errors point at the same file line.
[[noreturn]] void malformed(const std::string& script, int line, const std::string& why) {
    throw ReplayError(script + ":" + std::to_string(line) + ": " + why);
}

// Gives nullopt when the line has no word at index or the word is not a plain integer, so callers
// can test range and presence in one step.
std::optional<long long> integerWord(const ReplayLine& line, size_t index) {
    return index < line.words.size() ? parsePlainInteger(line.words[index]) : std::nullopt;
}

// A number word whose range LineCheck has already checked before the script runs.
int16_t shortWord(const ReplayLine& line, size_t index) {
    // Dereferences and narrows without checking; each caller's LineCheck already accepted this
    // word within a 16-bit or smaller range.
    return static_cast<int16_t>(*integerWord(line, index));
}

// The form checks of one script line, run before anything runs.
class LineCheck {
public:
    // Holds references only, so a check must not outlive the script name or the line it was made
    // from.
    LineCheck(const std::string& script, const ReplayLine& line) : script_(script), line_(line) {}

    const ReplayLine& line() const { return line_; }
    const std::string& command() const { return line_.words[0]; }
    // Counts the words after the command; a parsed line always has at least the command word.
    size_t arguments() const { return line_.words.size() - 1; }

    [[noreturn]] void fail(const std::string& why) const { malformed(script_, line_.number, why); }

    // Rejects a missing word, a non-integer word and a value outside the inclusive range low..high
    // with the same message.
    void integer(size_t index, long long low, long long high) const {
        const auto value = integerWord(line_, index);
        if (!value || *value < low || *value > high) {
            fail("'" + command() + "' expects a whole number from " + std::to_string(low) + " to " +
                 std::to_string(high));
        }
    }

    // Indexes the words without a bounds check, so callers call it only for indexes that the
    // argument counts guarantee.
    void word(size_t index, std::initializer_list<const char*> allowed) const {
        for (const char* word : allowed) {
            if (line_.words[index] == word) {
                return;
            }
        }
        fail(quotedForMessage(line_.words[index]) + " is not understood after '" + command() + "'");
    }

    // TAG VALUE of a list edit: the value of a choice or check-box row is an entry number.
    void cellEdit(bool choiceRow, bool checkRow, long long lastEntry) const {
        // Repeats the tag check made by callers that first had to dereference the tag to pick the
        // row kind.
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
    const ReplayLine& line_;
};

// The last entry of the section type row (the types run from kSimpleShaft to kCone), and of the
// rows that choose a section (one entry per section the shaft can hold).
constexpr long long kLastSectionType = kCone;
// Entries count from 0, so a shaft of kSectionCapacity sections has its last entry at capacity
// minus one.
constexpr long long kLastSectionEntry = ZELMShafts::kSectionCapacity - 1;

// The rows of the editable lists that take an entry number or a tick instead of typed text.
bool sectionChoiceRow(long long tag) {
    // Row tags whose cells choose from a list; every other tag of these lists is typed text, apart
    // from support tag 4.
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

// Any icon other than Warning and Error prints as "information".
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

// The script's vocabulary: each command's arguments, its help, its form check and its action.
struct ScriptCommand {
    const char* name;
    size_t fewestArguments;
    size_t mostArguments;
    const char* usage;   // its line of the help; empty when an earlier command's line covers it
    const char* meaning; // the rest of that line
    void (*check)(const LineCheck& line);
    void (*run)(ReplayScript& script, const ReplayLine& line);
};

// For commands whose argument count alone is their whole form check.
void noCheck(const LineCheck&) {}

} // namespace

// A friend of ReplayScript, so the table's lambdas, defined in a member function, can reach its
// private members and actions_.
struct ReplayCommands {
    static void clickOn(ReplayScript& script, DesignerButton button) { script.actions_->click(button); }

    // The table is a function-local static built once; its order sets the order of the help lines,
    // and a name's first entry is the one found.
    static const ScriptCommand* commands(size_t& count) {
        static const ScriptCommand kScriptCommands[] = {
            {"section", 1, 1, "section S", "choose section S in the section selector",
             [](const LineCheck& c) { c.integer(1, 1, 32767); },
             [](ReplayScript& s, const ReplayLine& l) { s.chooseSection(l); }},
            {"section-cell", 2, 1000, "section-cell TAG VALUE",
             "edit the section list's row TAG (tag 1: type index 0-4)",
             [](const LineCheck& c) {
                 // Checked before the dereference on the next line, since the tag decides whether
                 // the row takes an entry number.
                 c.integer(1, -32768, 32767);
                 c.cellEdit(sectionChoiceRow(*integerWord(c.line(), 1)), false, kLastSectionType);
             },
             [](ReplayScript& s, const ReplayLine& l) {
                 // Only the tag picks the row kind here; editCell still checks the cell's real
                 // kind against it.
                 s.editCell(l, DesignerList::Sections, sectionChoiceRow(*integerWord(l, 1)), false);
             }},
            {"feature-side", 1, 1, "feature-side left|right", "click a feature side option",
             [](const LineCheck& c) {
                 c.word(1, {"left", "right"});
             },
             [](ReplayScript& s, const ReplayLine& l) {
                 // Left is option 0 and right is option 1; the check allows only these two words.
                 s.actions_->chooseFeatureSide(l.words[1] == "left" ? int16_t{0} : int16_t{1});
             }},
            {"add-before", 0, 0,
             "add-before | add-after | delete-section | add-load | remove-load | calculate | create | cancel "
             "| help",
             "", noCheck, [](ReplayScript& s, const ReplayLine&) { clickOn(s, DesignerButton::AddBefore); }},
            {"add-after", 0, 0, "", "", noCheck,
             [](ReplayScript& s, const ReplayLine&) { clickOn(s, DesignerButton::AddAfter); }},
            {"delete-section", 0, 0, "", "", noCheck,
             [](ReplayScript& s, const ReplayLine&) { clickOn(s, DesignerButton::Delete); }},
            {"add-load", 0, 0, "", "", noCheck,
             [](ReplayScript& s, const ReplayLine&) { clickOn(s, DesignerButton::AddLoad); }},
            {"remove-load", 0, 0, "", "", noCheck,
             [](ReplayScript& s, const ReplayLine&) { clickOn(s, DesignerButton::RemoveLoad); }},
            {"calculate", 0, 0, "", "", noCheck,
             [](ReplayScript& s, const ReplayLine&) { clickOn(s, DesignerButton::Calculate); }},
            {"create", 0, 0, "", "", noCheck,
             [](ReplayScript& s, const ReplayLine&) { clickOn(s, DesignerButton::Create); }},
            {"cancel", 0, 0, "", "", noCheck,
             [](ReplayScript& s, const ReplayLine&) { clickOn(s, DesignerButton::Cancel); }},
            {"undo", 0, 0, "undo | redo", "take the last design edit back, or do it again", noCheck,
             [](ReplayScript& s, const ReplayLine&) { s.actions_->undo(); }},
            {"redo", 0, 0, "", "", noCheck, [](ReplayScript& s, const ReplayLine&) { s.actions_->redo(); }},
            {"help", 0, 0, "", "", noCheck,
             [](ReplayScript& s, const ReplayLine&) { clickOn(s, DesignerButton::Help); }},
            {"support-cell", 2, 1000, "support-cell TAG VALUE",
             "tags 1, 2: entry index; tag 4: 1 ticked, 0 not; else typed text",
             [](const LineCheck& c) {
                 // Same order as the section cell: validate the tag, then use it to classify the
                 // row.
                 c.integer(1, -32768, 32767);
                 const long long tag = *integerWord(c.line(), 1);
                 c.cellEdit(supportChoiceRow(tag), supportCheckRow(tag), kLastSectionEntry);
             },
             [](ReplayScript& s, const ReplayLine& l) {
                 const long long tag = *integerWord(l, 1);
                 s.editCell(l, DesignerList::Supports, supportChoiceRow(tag), supportCheckRow(tag));
             }},
            {"load-cell", 2, 1000, "load-cell TAG VALUE", "tags 1, 2: entry index; else typed text",
             [](const LineCheck& c) {
                 c.integer(1, -32768, 32767);
                 c.cellEdit(loadChoiceRow(*integerWord(c.line(), 1)), false, kLastSectionEntry);
             },
             [](ReplayScript& s, const ReplayLine& l) {
                 s.editCell(l, DesignerList::Loads, loadChoiceRow(*integerWord(l, 1)), false);
             }},
            {"material", 1, 4, "material K [E G RHO]",
             "choose material entry K (values typed for entry 0), then OK",
             [](const LineCheck& c) {
                 // Entries 0..11. Two or three arguments fall inside the table's 1..4 count but
                 // are still refused: only K alone or K with all three values is a valid form.
                 c.integer(1, 0, 11);
                 if (c.arguments() != 1 && c.arguments() != 4) {
                     c.fail("'material' expects an entry number, or entry 0 with E, G and RHO");
                 }
                 if (c.arguments() == 4 && *integerWord(c.line(), 1) != 0) {
                     c.fail("values are typed only for entry 0");
                 }
             },
             [](ReplayScript& s, const ReplayLine& l) { s.chooseMaterial(l); }},
            {"tab", 1, 1, "tab 1|2    graph K    plane P  mouse down|move|up X", "",
             [](const LineCheck& c) { c.integer(1, 1, 2); },
             [](ReplayScript& s, const ReplayLine& l) { s.actions_->chooseTab(shortWord(l, 1)); }},
            {"graph", 1, 1, "", "", [](const LineCheck& c) { c.integer(1, 0, 7); },
             [](ReplayScript& s, const ReplayLine& l) { s.actions_->chooseGraphKind(shortWord(l, 1)); }},
            {"plane", 1, 1, "", "", [](const LineCheck& c) { c.integer(1, 0, 2); },
             [](ReplayScript& s, const ReplayLine& l) { s.actions_->chooseGraphPlane(shortWord(l, 1)); }},
            {"mouse", 2, 2, "", "",
             [](const LineCheck& c) {
                 // The coordinate is only checked to be a number here; the picture decides what it
                 // does with it.
                 c.word(1, {"down", "move", "up"});
                 if (!parsePlainDouble(c.line().words[2])) {
                     c.fail("'mouse' expects a picture coordinate");
                 }
             },
             [](ReplayScript& s, const ReplayLine& l) {
                 // Safe to dereference: the check refused a word that does not parse as a number.
                 const double x = *parsePlainDouble(l.words[2]);
                 if (l.words[1] == "down") {
                     s.actions_->pictureMouseDown(x);
                 } else if (l.words[1] == "move") {
                     s.actions_->pictureMouseMove(x);
                 } else {
                     s.actions_->pictureMouseUp(x);
                 }
             }},
            {"print", 1, 2,
             "print design | print state | print documents | print list sections|supports|loads|xy|xz", "",
             [](const LineCheck& c) {
                 // "print list" needs exactly the list name; every other print form takes no
                 // further word.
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
             [](ReplayScript& s, const ReplayLine& l) { s.print(l); }},
            {"report", 1, 1, "report FILE",
             "Report on the results page, saved as FILE (a PDF for .pdf where the program prints PDF)",
             noCheck, [](ReplayScript& s, const ReplayLine& l) { s.actions_->saveReport(l.words[1]); }},
        };
        // Fills the count for the caller, who walks the table as a span of that length.
        count = std::size(kScriptCommands);
        return kScriptCommands;
    }

    // A linear search by name; nullptr means the command is unknown, which the parser reports.
    static const ScriptCommand* find(const std::string& name) {
        size_t count = 0;
        const ScriptCommand* table = commands(count);
        for (size_t i = 0; i < count; ++i) {
            if (name == table[i].name) {
                return &table[i];
            }
        }
        return nullptr;
    }
};

// The script part of the help, one line per entry of the vocabulary.
std::string replayScriptHelp() {
    // Builds the help from the table, so a new command appears in the help once it has a usage
    // text.
    std::string help = "Script: one user action per line; '#' starts a comment.\n";
    size_t count = 0;
    const ScriptCommand* table = ReplayCommands::commands(count);
    for (const ScriptCommand& command : std::span(table, count)) {
        // Skips entries whose usage an earlier line already covers.
        if (*command.usage == '\0') {
            continue;
        }
        std::string line = std::string("  ") + command.usage;
        if (*command.meaning != '\0') {
            // Pads the usage to 32 characters and puts the meaning at column 33, with at least one
            // space. For example, "  section S" (11 characters) is padded to 33; a usage of 40
            // characters gets a single space.
            line.resize(std::max<size_t>(line.size() + 1, 33), ' ');
            line += command.meaning;
        }
        help += line + '\n';
    }
    return help +
           R"(The design page's controls (sections, supports, loads, material) do nothing while the results
page is shown, as the graph and the cursor do on the design page. Numbers are typed in the
user's locale; lengths may carry a unit ("2 mm", "0.002 m").
Output: "message ID ICON" for every message box, "question ID accepted" for every question
(a script accepts them all), the print results, "help TOPIC" and
"help closed" for the help viewer, and "closed" when the window closes. "print documents" (what the
host did to its documents) also runs after the window has closed, e.g. after a Create.)";
}

// Reads the script and checks every line's form before anything runs.
std::vector<ReplayLine> parseReplayScript(const std::string& path, const std::string& content) {
    // A failing line throws at once, so a script either comes back whole or runs no line at all.
    std::vector<ReplayLine> lines;
    std::istringstream in(content);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        // A '#' anywhere ends the line, including inside a typed value.
        const auto comment = raw.find('#');
        const std::string text = trimmedBlanks(comment == std::string::npos ? raw : raw.substr(0, comment));
        // Blank and comment lines are dropped but still counted, so errors name the line in the
        // file.
        if (text.empty()) {
            continue;
        }
        ReplayLine line;
        line.number = number;
        std::istringstream words(text);
        for (std::string word; words >> word;) {
            line.words.push_back(word);
        }
        // The typed value: everything after the command and its tag, as the user typed it.
        {
            // Walks over two words, first to the start and then to the end of each, leaving
            // position just after the tag.
            size_t position = 0;
            // The loop stops once position is npos, so find_first_not_of is never called from
            // npos.
            for (int skip = 0; skip < 2 && position != std::string::npos; ++skip) {
                position = text.find_first_not_of(kBlanks, position);
                position = position == std::string::npos ? position : text.find_first_of(kBlanks, position);
            }
            // "support-cell 3 12,5 mm" gives rest "12,5 mm", so a typed value keeps its inner
            // blanks. A line of two words or fewer gives an empty rest.
            line.rest = position == std::string::npos ? std::string() : trimmedBlanks(text.substr(position));
        }
        const LineCheck check(path, line);
        // Unknown names are refused here, which lets runWindow dereference find's result without a
        // test.
        const ScriptCommand* command = ReplayCommands::find(line.words[0]);
        if (command == nullptr) {
            check.fail("unknown command " + quotedForMessage(line.words[0]));
        }
        if (check.arguments() < command->fewestArguments || check.arguments() > command->mostArguments) {
            check.fail("wrong number of arguments for '" + line.words[0] + "'");
        }
        // The command's own form check runs last, after the count check it may rely on.
        command->check(check);
        lines.push_back(std::move(line));
    }
    return lines;
}

ReplayScript::ReplayScript(std::string name, std::vector<ReplayLine> lines, const ReplayLists& lists,
                           std::ostream& out)
    : name_(std::move(name)), lines_(std::move(lines)), lists_(lists), out_(out) {}

// Run-time failures use the same "NAME:LINE:" form as parse errors.
void ReplayScript::fail(const ReplayLine& line, const std::string& why) const {
    malformed(name_, line.number, why);
}

// Any list other than Sections and Supports maps to the loads list.
const MemoryListControl& ReplayScript::shownList(DesignerList list) const {
    return list == DesignerList::Sections   ? lists_.sections
           : list == DesignerList::Supports ? lists_.supports
                                            : lists_.loads;
}

// Asks a driver over the current window; list edits and section choices are silently skipped when
// it says no, as for a user on the results page. Only valid while runWindow has set window_.
bool ReplayScript::canEdit() const {
    return DesignerDriver(*window_).canEdit(DesignerList::Sections);
}

// Called when the window is shown modally; the script acts on it through a DesignerDriver.
void ReplayScript::runModal(frmShaft& window) {
    DesignerDriver driver(window);
    runWindow(window, driver);
}

// next_ persists between calls, so a later run resumes where the last one stopped. The loop ends
// as soon as a line closes or hides the window, such as create or cancel, leaving the remaining
// lines to runHostLines or linesLeft.
void ReplayScript::runWindow(frmShaft& window, DesignerActions& actions) {
    window_ = &window;
    actions_ = &actions;
    while (next_ < lines_.size() && window.loaded() && window.visible()) {
        const ReplayLine& line = lines_[next_++];
        ReplayCommands::find(line.words[0])->run(*this, line);
    }
}

// Matches the section number as decimal text against the selector's items, then chooses by
// position. For example, "section 03" looks for the item "3"; if that item is third, index 2 is
// chosen.
void ReplayScript::chooseSection(const ReplayLine& line) {
    if (!canEdit()) {
        return;
    }
    const std::string& wanted = line.words[1];
    const auto& items = window_->cboSection.items;
    const auto found = std::find(items.begin(), items.end(), std::to_string(*parsePlainInteger(wanted)));
    if (found == items.end()) {
        fail(line, "the section selector offers no section " + wanted);
    }
    actions_->chooseSection(static_cast<int16_t>(found - items.begin()));
}

// Finds the row by its tag and checks column 1's edit kind against what the command expects before
// acting.
void ReplayScript::editCell(const ReplayLine& line, DesignerList list, bool choiceRow, bool checkRow) {
    if (!canEdit()) {
        return;
    }
    const MemoryListControl& shown = shownList(list);
    const auto row = shown.rowWithTag(shortWord(line, 1));
    if (!row) {
        fail(line, "the list shows no row " + line.words[1]);
    }
    const CellContent cell = shown.getCell(*row, 1);
    if (checkRow) {
        if (cell.editKind != EditKind::CheckBox) {
            fail(line, "row " + line.words[1] + " is not a check box");
        }
        actions_->tickCell(list, *row, *parsePlainInteger(line.words[2]) == 1);
    } else if (choiceRow) {
        const long long index = *parsePlainInteger(line.words[2]);
        // The parse check only bounded the entry by the largest possible list; here it must be
        // below the cell's actual choice count.
        if (cell.editKind != EditKind::Choice || index >= static_cast<long long>(cell.choices.size())) {
            fail(line, "row " + line.words[1] + " offers no entry " + line.words[2]);
        }
        actions_->chooseInCell(list, *row, static_cast<int16_t>(index));
    } else {
        if (cell.editKind != EditKind::FreeText) {
            fail(line, "row " + line.words[1] + " does not take typed text");
        }
        // Passes line.rest so a typed value keeps its spaces and unit, for example "0.002 m".
        actions_->typeInCell(list, *row, line.rest);
    }
}

// materialLine_ is set only for the click's duration: the click opens the material dialog modally,
// whose runModal reads the line through runMaterialDialog.
void ReplayScript::chooseMaterial(const ReplayLine& line) {
    materialLine_ = &line;
    actions_->click(DesignerButton::SetMaterial);
    materialLine_ = nullptr;
}

// The driver wraps the main window, not the dialog argument; the dialog's actions go through it.
void ReplayScript::runModal(frmShaftMaterial&) {
    DesignerDriver driver(*window_);
    runMaterialDialog(driver);
}

// Swaps in the dialog's performer for the dialog and restores the window's performer at the end,
// so later lines act on the window again.
void ReplayScript::runMaterialDialog(DesignerActions& actions) {
    DesignerActions* const windowActions = actions_;
    actions_ = &actions;
    const ReplayLine& line = *materialLine_;
    actions_->chooseMaterial(shortWord(line, 1));
    // Five words means entry 0 followed by E, G and RHO, the only form the check allows with
    // values.
    if (line.words.size() == 5) {
        const std::array<MaterialValueBox, 3> boxes{MaterialValueBox::ModulusOfElasticity,
                                                    MaterialValueBox::ModulusOfRigidity,
                                                    MaterialValueBox::SpecificMass};
        // Each value is typed and its box is then left, before moving to the next box.
        for (size_t i = 0; i < boxes.size(); ++i) {
            actions_->typeMaterialValue(boxes[i], line.words[2 + i]);
            actions_->leaveMaterialValue(boxes[i]);
        }
    }
    // Clicks OK and then closes the dialog through its close box.
    actions_->clickMaterialOk();
    actions_->closeMaterialDialog();
    actions_ = windowActions;
}

namespace {

// No cell prints as empty; a choice prints as "index/count", for example "2/5"; a check box prints
// as 1 or 0; other cells print their text.
std::string cellText(const std::optional<CellContent>& cell) {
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

} // namespace

void ReplayScript::printList(const MemoryListControl& list) {
    for (const MemoryListControl::Row& row : list.rows()) {
        // Rows without a cell print tag 0; the label's number is added only when it has one.
        out_ << "row " << (row.cell ? row.cell->rowTag : 0) << ' ' << row.label.textId;
        if (!row.label.number.empty()) {
            out_ << ' ' << row.label.number;
        }
        out_ << " | " << cellText(row.cell) << '\n';
    }
}

// Prints one "name value" line for each field, in a fixed order that script output can be compared
// against.
void ReplayScript::printState() {
    frmShaft& window = *window_;
    const ResultView& view = window.calculation().view;
    auto enabled = [](const CommandButton& button) { return button.enabled ? "enabled" : "disabled"; };
    out_ << "tab " << window.selectedTab() << '\n'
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

void ReplayScript::print(const ReplayLine& line) {
    if (line.words[1] == "design") {
        out_ << buildParameterText(window_->context().run, FixedLocaleSource::point()) << '\n';
    } else if (line.words[1] == "state") {
        printState();
    } else if (line.words[1] == "documents") {
        // Prints nothing when no host has been set.
        if (host_ != nullptr) {
            for (const std::string& action : host_->actions()) {
                out_ << "document " << action << '\n';
            }
        }
    } else {
        const std::string& name = line.words[2];
        // The parse check allows only these five names, so xz is reached only by "xz".
        printList(name == "sections"   ? lists_.sections
                  : name == "supports" ? lists_.supports
                  : name == "loads"    ? lists_.loads
                  : name == "xy"       ? lists_.resultsXY
                                       : lists_.resultsXZ);
    }
}

// Runs only consecutive "print documents" lines and stops at the first other line, which stays
// unrun for linesLeft and nextLineNumber to report.
void ReplayScript::runHostLines() {
    while (next_ < lines_.size() && lines_[next_].words.size() == 2 && lines_[next_].words[0] == "print" &&
           lines_[next_].words[1] == "documents") {
        print(lines_[next_++]);
    }
}

// The title is not printed; only the text number and the icon name are.
void PrintedMessages::showMessage(int16_t textId, MessageIcon icon, int16_t) {
    out_ << "message " << textId << ' ' << iconName(icon) << '\n';
}

// Every question is answered yes, so a script follows the accepting path.
bool PrintedMessages::confirm(int16_t textId, int16_t, int16_t, int16_t) {
    out_ << "question " << textId << " accepted\n";
    return true;
}

// Always returns handle 1, which isWindow recognises while a topic is open; the optional inner
// viewer shows the page as well.
HelpWindowHandle PrintedHelpViewer::showTopic(const std::string& helpFile, int32_t topic) {
    out_ << "help " << topic << '\n';
    if (shown_ != nullptr) {
        shown_->showTopic(helpFile, topic);
    }
    open_ = true;
    return 1;
}

// True only for handle 1, and only between showTopic and closeAll.
bool PrintedHelpViewer::isWindow(HelpWindowHandle handle) const {
    return open_ && handle == 1;
}

// Prints the close, forwards it to the inner viewer if one is set, and marks handle 1 as no longer
// a window.
void PrintedHelpViewer::closeAll(const std::string& helpFile, int32_t topic) {
    out_ << "help closed\n";
    if (shown_ != nullptr) {
        shown_->closeAll(helpFile, topic);
    }
    open_ = false;
}

void NoPartBuilder::buildPart(std::string&, std::vector<PartVariable>&, std::vector<std::string>&,
                              std::string&, int16_t&) {
    // Refuses every build with error code 1 and this text.
    throw PartBuildError(1, "a script run builds no parts");
}

} // namespace zelm
