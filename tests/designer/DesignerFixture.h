// A designer window on recording seams, wired by DesignerRoot: the embedded host, in-memory lists
// and pictures, recorders of message boxes, of the help viewer and of part builds, the modal
// displays running the test's actions, and the product's English texts.
#pragma once

#include "RecordingHelpViewer.h"
#include "designer/DesignerCalculation.h"
#include "designer/DesignerDriver.h"
#include "designer/frmShaft.h"
#include "designer/frmShaftMaterial.h"
#include "entry/DesignerRoot.h"
#include "host/EmbeddedHost.h"
#include "model/RunState.h"
#include "replay/RecordingSurface.h"
#include "support/LocaleSource.h"
#include "support/MessageSink.h"
#include "support/RecordingMessages.h"
#include "support/Settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zelm::testing {

// The folders of the product's data; the material files' password as the build's settings file
// holds it, so that it lives in that file only.
inline std::map<std::string, std::string> testSettings() {
    const FileSettingsReader installed(std::filesystem::path(ZELM_DATA_DIR) / "ZELM.conf");
    return {{"ResourcePath", ZELM_SOURCE_DIR "/data/resources/en"},
            {"DataPath", ZELM_DATA_DIR "/materials"},
            {"DatabasePassword", installed.readProductSetting("DatabasePassword")}};
}

// The designer window's modal display in a test: runs the user's actions it was given.
struct ScriptedDisplay : ModalDisplay {
    void runModal(frmShaft& window) override {
        ++shown;
        if (user) {
            user(window);
        }
    }
    std::function<void(frmShaft&)> user;
    int shown = 0;
};

// The material dialog's modal display in a test: runs the user's actions it was given; the dialog
// is closed by its close box when they leave it open.
struct ScriptedMaterialDisplay : MaterialDialogDisplay {
    void runModal(frmShaftMaterial& dialog) override {
        ++shown;
        if (user) {
            user(dialog);
        }
    }
    std::function<void(frmShaftMaterial&)> user;
    int shown = 0;
};

// Records the builds it is asked for; fails them with failure when it is not 0.
struct RecordingPartBuilder : PartBuilder {
    void buildPart(std::string&, std::vector<PartVariable>& partVariables,
                   std::vector<std::string>& featureNames, std::string& partFileName, int16_t&) override {
        builds.push_back({partVariables, featureNames, partFileName});
        if (failure != 0) {
            throw PartBuildError(failure, "the test's builder refuses");
        }
    }
    int16_t failure = 0;
    struct Build {
        std::vector<PartVariable> partVariables;
        std::vector<std::string> featureNames;
        std::string partFileName;
    };
    std::vector<Build> builds;
};

class DesignerTest : public ::testing::Test {
protected:
    explicit DesignerTest(const std::string& decimalSeparator = ".")
        : locale(decimalSeparator), host(settings, locale) {}

    // StartShaft's window: Load and the first activation.
    void open(int16_t standard = 1) {
        run.standardChoosen = standard;
        window = std::make_unique<frmShaft>(root.context());
        window->Form_Load();
        window->Form_Activate();
    }
    // The user, acting on the open window.
    DesignerDriver user() { return DesignerDriver(*window); }

    ZELMShafts& model() { return run.shaftModel(); }
    const ShaftsSections& section(int16_t i) { return model().Section1(i); }

    // The user's edits of the three editable lists, by row tag.
    RowHandle row(MemoryListControl& list, int16_t tag) {
        const auto found = list.rowWithTag(tag);
        EXPECT_TRUE(found) << "no row with tag " << tag;
        return found.value_or(0);
    }
    void showSection(int16_t s) { user().chooseSection(static_cast<int16_t>(s - 1)); }
    void typeSection(int16_t tag, const std::string& text) {
        user().typeInCell(DesignerList::Sections, row(sections, tag), text);
    }
    void chooseSectionType(int16_t type) {
        user().chooseInCell(DesignerList::Sections, row(sections, 1), type);
    }
    std::string sectionCell(int16_t tag) { return sections.getCell(row(sections, tag), 1).text; }
    void typeSupport(int16_t tag, const std::string& text) {
        user().typeInCell(DesignerList::Supports, row(supports, tag), text);
    }
    void chooseSupport(int16_t tag, int16_t index) {
        user().chooseInCell(DesignerList::Supports, row(supports, tag), index);
    }
    void typeLoad(int16_t tag, const std::string& text) {
        user().typeInCell(DesignerList::Loads, row(loads, tag), text);
    }
    void chooseLoad(int16_t tag, int16_t index) {
        user().chooseInCell(DesignerList::Loads, row(loads, tag), index);
    }
    int16_t shownNumber(MemoryListControl& list) {
        const CellContent cell = list.getCell(list.firstRow(), 1);
        return static_cast<int16_t>(std::stoi(cell.choices.at(cell.choiceIndex)));
    }

    MapSettingsReader settings = MapSettingsReader(testSettings());
    FixedLocaleSource locale;
    EmbeddedHost host{settings, locale};
    RecordingMessages messages;
    RecordingHelpViewer viewer;
    RecordingSurface surface;
    RecordingPartBuilder partBuilder;
    NoEventPump events;
    ScriptedDisplay display;
    ScriptedMaterialDisplay materialDisplay;
    DesignerRoot root{{host, messages, locale, settings, viewer, surface.surface(), partBuilder, events,
                       display, materialDisplay}};
    RunState& run = root.run();
    modHelp& help = root.help();
    MemoryListControl& sections = surface.sections;
    MemoryListControl& supports = surface.supports;
    MemoryListControl& loads = surface.loads;
    MemoryListControl& resultsXY = surface.resultsXY;
    MemoryListControl& resultsXZ = surface.resultsXZ;
    PictureRecorder& picShaft = surface.picShaft;
    PictureRecorder& pictCalRes = surface.pictCalRes;
    std::unique_ptr<frmShaft> window;
};

} // namespace zelm::testing
