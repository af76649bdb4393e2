// zelm-shaft replay: starts the component as a host would and runs a script of user actions
// against the designer window, printing the message boxes, what the script asks to see, and the
// window's closing.
#include "CommandSupport.h"
#include "Commands.h"
#include "designer/DesignerCalculation.h"
#include "designer/MemoryListControl.h"
#include "designer/frmShaft.h"
#include "designer/frmShaftMaterial.h"
#include "entry/clsTrunnix.h"
#include "host/DesignText.h"
#include "host/EmbeddedHost.h"
#include "sketch/PictureRecorder.h"
#include "support/EnvironmentLocale.h"
#include "support/Help.h"
#include "support/LocalisedTexts.h"
#include "support/PlainNumber.h"
#include "support/Settings.h"

#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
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

// Reads the script and checks every line's form before anything runs.
std::vector<ScriptLine> readScript(const std::string& path) {
    const std::string content = readInputText(path, "script");

    const std::map<std::string, std::pair<size_t, size_t>> argumentCounts{
        {"section", {1, 1}},         {"section-cell", {2, 1000}},
        {"feature-side", {1, 1}},    {"add-before", {0, 0}},
        {"add-after", {0, 0}},       {"delete-section", {0, 0}},
        {"add-load", {0, 0}},        {"remove-load", {0, 0}},
        {"calculate", {0, 0}},       {"cancel", {0, 0}},
        {"support-cell", {2, 1000}}, {"load-cell", {2, 1000}},
        {"material", {1, 4}},        {"tab", {1, 1}},
        {"graph", {1, 1}},           {"plane", {1, 1}},
        {"mouse", {2, 2}},           {"help", {0, 0}},
        {"print", {1, 2}},
    };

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
        const std::string& command = line.words[0];
        const auto counts = argumentCounts.find(command);
        if (counts == argumentCounts.end()) {
            malformed(path, number, "unknown command '" + command + "'");
        }
        const size_t arguments = line.words.size() - 1;
        if (arguments < counts->second.first || arguments > counts->second.second) {
            malformed(path, number, "wrong number of arguments for '" + command + "'");
        }
        auto requireInteger = [&](size_t index, long long low, long long high) {
            const auto value = integerWord(line, index);
            if (!value || *value < low || *value > high) {
                malformed(path, number,
                          "'" + command + "' expects a whole number from " + std::to_string(low) + " to " +
                              std::to_string(high));
            }
        };
        auto requireWord = [&](size_t index, std::initializer_list<const char*> allowed) {
            for (const char* word : allowed) {
                if (line.words[index] == word) {
                    return;
                }
            }
            malformed(path, number, "'" + line.words[index] + "' is not understood after '" + command + "'");
        };
        if (command == "section") {
            requireInteger(1, 1, 32767);
        } else if (command == "section-cell" || command == "support-cell" || command == "load-cell") {
            requireInteger(1, -32768, 32767);
            const long long tag = *integerWord(line, 1);
            const bool choice = tag == 1 || (tag == 2 && command != "section-cell");
            const bool check = tag == 4 && command == "support-cell";
            if (choice || check) {
                if (arguments != 2) {
                    malformed(path, number, "'" + command + "' expects one entry number for this row");
                }
                requireInteger(2, check ? 0 : 0, check ? 1 : (command == "section-cell" ? 4 : 24));
            }
        } else if (command == "feature-side") {
            requireWord(1, {"left", "right"});
        } else if (command == "material") {
            requireInteger(1, 0, 11);
            if (arguments != 1 && arguments != 4) {
                malformed(path, number, "'material' expects an entry number, or entry 0 with E, G and RHO");
            }
            if (arguments == 4 && *integerWord(line, 1) != 0) {
                malformed(path, number, "values are typed only for entry 0");
            }
        } else if (command == "tab") {
            requireInteger(1, 1, 2);
        } else if (command == "graph") {
            requireInteger(1, 0, 7);
        } else if (command == "plane") {
            requireInteger(1, 0, 2);
        } else if (command == "mouse") {
            requireWord(1, {"down", "move", "up"});
            if (!parsePlainDouble(line.words[2])) {
                malformed(path, number, "'mouse' expects a picture coordinate");
            }
        } else if (command == "print") {
            requireWord(1, {"design", "list", "state"});
            if (line.words[1] == "list") {
                if (arguments != 2) {
                    malformed(path, number, "'print list' expects a list name");
                }
                requireWord(2, {"sections", "supports", "loads", "xy", "xz"});
            } else if (arguments != 1) {
                malformed(path, number, "too many arguments for 'print'");
            }
        }
        lines.push_back(std::move(line));
    }
    return lines;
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
    std::string selection;
    std::string assembly;
    std::string script;
};

// The window's lists and pictures, and the script that acts on them.
class ScriptRun : public ModalDisplay {
public:
    ScriptRun(std::string scriptName, std::vector<ScriptLine> lines, RunState& run)
        : scriptName_(std::move(scriptName)), lines_(std::move(lines)), run_(run) {}

    void runModal(frmShaft& window) override {
        while (next_ < lines_.size() && window.loaded() && window.visible()) {
            const ScriptLine& line = lines_[next_++];
            run(line, window);
        }
    }

    size_t linesLeft() const { return lines_.size() - next_; }
    int nextLineNumber() const { return next_ < lines_.size() ? lines_[next_].number : 0; }

    MemoryListControl sections, supports, loads, resultsXY, resultsXZ;
    PictureRecorder picShaft{"picShaft", 7410, 1860};
    PictureRecorder pictCalRes{"pictCalRes", 10710, 2250};

private:
    [[noreturn]] void fail(const ScriptLine& line, const std::string& why) {
        malformed(scriptName_, line.number, why);
    }

    RowHandle rowWithTag(const ScriptLine& line, MemoryListControl& list, int16_t tag) {
        const auto row = list.rowWithTag(tag);
        if (!row) {
            fail(line, "the list shows no row " + std::to_string(tag));
        }
        return *row;
    }

    void editCell(const ScriptLine& line, MemoryListControl& list, bool choiceRow, bool checkRow) {
        const auto tag = static_cast<int16_t>(*parsePlainInteger(line.words[1]));
        const RowHandle row = rowWithTag(line, list, tag);
        const CellContent cell = list.getCell(row, 1);
        if (checkRow) {
            if (cell.editKind != EditKind::CheckBox) {
                fail(line, "row " + line.words[1] + " is not a check box");
            }
            list.setChecked(row, *parsePlainInteger(line.words[2]) == 1);
        } else if (choiceRow) {
            const long long index = *parsePlainInteger(line.words[2]);
            if (cell.editKind != EditKind::Choice || index >= static_cast<long long>(cell.choices.size())) {
                fail(line, "row " + line.words[1] + " offers no entry " + line.words[2]);
            }
            list.chooseEntry(row, static_cast<int16_t>(index));
        } else {
            if (cell.editKind != EditKind::FreeText) {
                fail(line, "row " + line.words[1] + " does not take typed text");
            }
            list.typeText(row, line.rest);
        }
    }

    static void click(CommandButton& button, const std::function<void()>& handler) {
        if (button.clickable()) {
            handler();
        }
    }

    void chooseMaterial(const ScriptLine& line, frmShaft& window) {
        if (!window.btnSetMaterial.clickable()) {
            return;
        }
        window.btnSetMaterial_Click();
        frmShaftMaterial* dialog = window.materialDialog();
        if (dialog == nullptr) {
            return;
        }
        const auto entry = static_cast<int16_t>(*parsePlainInteger(line.words[1]));
        if (dialog->cmbSelectMaterial.listIndex != entry) {
            dialog->selectMaterialEntry(entry);
        }
        if (line.words.size() == 5) {
            const std::array<std::pair<TextBox*, void (frmShaftMaterial::*)()>, 3> boxes{
                {{&dialog->txtModElasShaft, &frmShaftMaterial::txtModElasShaft_LostFocus},
                 {&dialog->txtModRigidity, &frmShaftMaterial::txtModRigidity_LostFocus},
                 {&dialog->txtSpMassShaft, &frmShaftMaterial::txtSpMassShaft_LostFocus}}};
            for (size_t i = 0; i < boxes.size(); ++i) {
                if (!boxes[i].first->locked) {
                    boxes[i].first->text = line.words[2 + i];
                }
                (dialog->*boxes[i].second)();
            }
        }
        dialog->btnOK_Click();
        if (dialog->loaded()) {
            dialog->Form_Unload(); // the close box
        }
        window.materialDialogClosed();
    }

    static std::string cellText(const std::optional<CellContent>& cell) {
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

    static void printList(const MemoryListControl& list) {
        for (const MemoryListControl::Row& row : list.rows()) {
            std::cout << "row " << (row.cell ? row.cell->rowTag : 0) << ' ' << row.label.textId;
            if (!row.label.number.empty()) {
                std::cout << ' ' << row.label.number;
            }
            std::cout << " | " << cellText(row.cell) << '\n';
        }
    }

    void printState(frmShaft& window) {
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

    void run(const ScriptLine& line, frmShaft& window) {
        const std::string& command = line.words[0];
        // The controls of the design page cannot be reached while the results page is shown.
        static const std::set<std::string> designPage{
            "section",  "section-cell", "feature-side", "add-before", "add-after", "delete-section",
            "add-load", "remove-load",  "support-cell", "load-cell",  "material"};
        if (designPage.count(command) != 0 && !window.picDesignParameterVisible) {
            return;
        }
        if (command == "section") {
            const std::string wanted = line.words[1];
            const auto& items = window.cboSection.items;
            const auto found =
                std::find(items.begin(), items.end(), std::to_string(*parsePlainInteger(wanted)));
            if (found == items.end()) {
                fail(line, "the section selector offers no section " + wanted);
            }
            window.selectSectionEntry(static_cast<int16_t>(found - items.begin()));
        } else if (command == "section-cell") {
            editCell(line, sections, *parsePlainInteger(line.words[1]) == 1, false);
        } else if (command == "support-cell") {
            const long long tag = *parsePlainInteger(line.words[1]);
            editCell(line, supports, tag == 1 || tag == 2, tag == 4);
        } else if (command == "load-cell") {
            const long long tag = *parsePlainInteger(line.words[1]);
            editCell(line, loads, tag == 1 || tag == 2, false);
        } else if (command == "feature-side") {
            const int16_t index = line.words[1] == "left" ? 0 : 1;
            if (window.optFeatureSide[index].enabled) {
                window.selectFeatureSide(index);
            }
        } else if (command == "add-before") {
            click(window.btnAddBefore, [&] { window.btnAddBefore_Click(); });
        } else if (command == "add-after") {
            click(window.btnAddAfter, [&] { window.btnAddAfter_Click(); });
        } else if (command == "delete-section") {
            click(window.btnDelete, [&] { window.btnDelete_Click(); });
        } else if (command == "add-load") {
            click(window.btnAddLoad, [&] { window.btnAddLoad_Click(); });
        } else if (command == "remove-load") {
            click(window.btnRemoveLoad, [&] { window.btnRemoveLoad_Click(); });
        } else if (command == "calculate") {
            click(window.btnCalculate, [&] { window.btnCalculate_Click(); });
        } else if (command == "cancel") {
            click(window.btnCancel, [&] { window.btnCancel_Click(); });
        } else if (command == "help") {
            click(window.btnHelp, [&] { window.btnHelp_Click(); });
        } else if (command == "material") {
            chooseMaterial(line, window);
        } else if (command == "tab") {
            window.selectTab(static_cast<int16_t>(*parsePlainInteger(line.words[1])));
        } else if (command == "graph" || command == "plane" || command == "mouse") {
            // The graph picture and its options are on the results page.
            if (window.selectedTab() != 2) {
                return;
            }
            if (command == "graph") {
                window.chooseGraphKind(static_cast<int16_t>(*parsePlainInteger(line.words[1])));
            } else if (command == "plane") {
                window.chooseGraphPlane(static_cast<int16_t>(*parsePlainInteger(line.words[1])));
            } else {
                const double x = *parsePlainDouble(line.words[2]);
                if (line.words[1] == "down") {
                    window.pictCalRes_MouseDown(x);
                } else if (line.words[1] == "move") {
                    window.pictCalRes_MouseMove(x);
                } else {
                    window.pictCalRes_MouseUp(x);
                }
            }
        } else if (command == "print") {
            if (line.words[1] == "design") {
                std::cout << buildParameterText(run_, FixedLocaleSource::point()) << '\n';
            } else if (line.words[1] == "state") {
                printState(window);
            } else {
                const std::string& name = line.words[2];
                printList(name == "sections"   ? sections
                          : name == "supports" ? supports
                          : name == "loads"    ? loads
                          : name == "xy"       ? resultsXY
                                               : resultsXZ);
            }
        }
    }

    std::string scriptName_;
    std::vector<ScriptLine> lines_;
    RunState& run_;
    size_t next_ = 0;
};

void replay(const ReplayOptions& options) {
    if (options.updateFile == "-" && options.script == "-") {
        throw CommandExit(kExitUnreadable,
                          "standard input can hold the script or the stored design, not both");
    }
    std::vector<ScriptLine> lines = readScript(options.script);
    // The stored design as the file holds it, without the white space around it: an empty file
    // is a part whose property is empty, not a part without the property.
    const std::optional<std::string> stored =
        options.updateFile.empty() ? std::nullopt
                                   : std::optional(trimmed(readInputText(options.updateFile, "design file")));

    const SettingsReader& settings = productSettings();
    const LocaleSource& locale = userLocale();
    EmbeddedHost host(settings, locale);
    RunState run;
    PrintedMessages messages;
    PrintedHelpViewer viewer;
    modHelp help(viewer, helpFilePath(settings));
    ScriptRun script(options.script, std::move(lines), run);

    // The host's documents: a new part, or an assembly saved or never saved.
    CadDocument active = host.activeDocument();
    if (!options.assembly.empty()) {
        active = host.openRunDocument(kAssemblyDocumentKind, "Assembly1",
                                      options.assembly == "saved" ? "Assembly1.asm" : "");
    }
    const bool update = !options.updateFile.empty() || !options.selection.empty();
    if (update) {
        const CadDocument part = host.openRunDocument(kPartDocumentKind, "Shaft1", "Shaft1.par");
        if (stored) {
            host.setCustomProperty(part, "ZELM_Parameters", *stored);
        }
        host.activate(active);
        const SelectedItem occurrence{partOccurrenceType, "Shaft1.par", part};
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

    DesignerContext context{run,
                            host,
                            messages,
                            locale,
                            settings,
                            help,
                            script.sections,
                            script.supports,
                            script.loads,
                            script.resultsXY,
                            script.resultsXZ,
                            script.picShaft,
                            script.pictCalRes};
    clsTrunnix component(context, script);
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
                        "Update mode: one selected part occurrence holds this file's design text");
    command
        ->add_option("--selection", options->selection,
                     "Update mode with another selection: none, other (not a part occurrence) or two")
        ->check(CLI::IsMember({"none", "other", "two"}));
    command
        ->add_option("--assembly", options->assembly, "The active document is an assembly, saved or unsaved")
        ->check(CLI::IsMember({"saved", "unsaved"}));
    command->add_option("SCRIPT", options->script, "Script of user actions, or - for standard input")
        ->required();
    command->footer(R"(Script: one user action per line; '#' starts a comment.
  section S                      choose section S in the section selector
  section-cell TAG VALUE         edit the section list's row TAG (tag 1: type index 0-4)
  feature-side left|right        click a feature side option
  add-before | add-after | delete-section | add-load | remove-load | calculate | cancel | help
  support-cell TAG VALUE         tags 1, 2: entry index; tag 4: 1 ticked, 0 not; else typed text
  load-cell TAG VALUE            tags 1, 2: entry index; else typed text
  material K [E G RHO]           choose material entry K (values typed for entry 0), then OK
  tab 1|2    graph K    plane P  mouse down|move|up X
  print design | print state | print list sections|supports|loads|xy|xz
The design page's controls (sections, supports, loads, material) do nothing while the results
page is shown, as the graph and the cursor do on the design page. Numbers are typed in the
user's locale; lengths may carry a unit ("2 mm", "0.002 m").
Output: "message ID ICON" for every message box, the print results, "help TOPIC" and
"help closed" for the help viewer, and "closed" when the window closes.)");
    command->callback([options] { replay(*options); });
}

} // namespace zelm::cli
