// A designer window on recording seams: the embedded host, in-memory lists and pictures, a
// recorder of message boxes and of the help viewer, and the product's English texts.
#pragma once

#include "designer/DesignerCalculation.h"
#include "designer/MemoryListControl.h"
#include "designer/frmShaft.h"
#include "designer/frmShaftMaterial.h"
#include "host/EmbeddedHost.h"
#include "model/RunState.h"
#include "sketch/PictureRecorder.h"
#include "support/LocaleSource.h"
#include "support/MessageSink.h"
#include "support/Settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zelm::testing {

struct RecordingMessages : MessageSink {
    void showMessage(int16_t textId, MessageIcon icon, int16_t titleId) override {
        EXPECT_EQ(titleId, kMessageTitleId);
        shown.emplace_back(textId, icon);
    }
    std::vector<std::pair<int16_t, MessageIcon>> shown;
    std::vector<int16_t> ids() const {
        std::vector<int16_t> result;
        for (const auto& message : shown) {
            result.push_back(message.first);
        }
        return result;
    }
};

// The folders of the product's data; the material files' password as the build's settings file
// holds it, so that it lives in that file only.
inline std::map<std::string, std::string> testSettings() {
    const FileSettingsReader installed(std::filesystem::path(ZELM_DATA_DIR) / "ZELM.conf");
    return {{"ResourcePath", ZELM_SOURCE_DIR "/data/resources/en"},
            {"DataPath", ZELM_DATA_DIR "/materials"},
            {"DatabasePassword", installed.readProductSetting("DatabasePassword")}};
}

class DesignerTest : public ::testing::Test {
protected:
    explicit DesignerTest(const std::string& decimalSeparator = ".")
        : locale(decimalSeparator), host(settings, locale) {}

    // StartShaft's window: Load and the first activation.
    void open(int16_t standard = 1) {
        run.standardChoosen = standard;
        window = std::make_unique<frmShaft>(context);
        window->Form_Load();
        window->Form_Activate();
    }

    ZELMShafts& model() { return run.shaftModel(); }
    const ShaftsSections& section(int16_t i) { return model().Section1(i); }

    // The user's edits of the three editable lists, by row tag.
    RowHandle row(MemoryListControl& list, int16_t tag) {
        const auto found = list.rowWithTag(tag);
        EXPECT_TRUE(found) << "no row with tag " << tag;
        return found.value_or(0);
    }
    void showSection(int16_t s) { window->selectSectionEntry(static_cast<int16_t>(s - 1)); }
    void typeSection(int16_t tag, const std::string& text) { sections.typeText(row(sections, tag), text); }
    void chooseSectionType(int16_t type) { sections.chooseEntry(row(sections, 1), type); }
    std::string sectionCell(int16_t tag) { return sections.getCell(row(sections, tag), 1).text; }
    void typeSupport(int16_t tag, const std::string& text) { supports.typeText(row(supports, tag), text); }
    void chooseSupport(int16_t tag, int16_t index) { supports.chooseEntry(row(supports, tag), index); }
    void typeLoad(int16_t tag, const std::string& text) { loads.typeText(row(loads, tag), text); }
    void chooseLoad(int16_t tag, int16_t index) { loads.chooseEntry(row(loads, tag), index); }
    int16_t shownNumber(MemoryListControl& list) {
        const CellContent cell = list.getCell(list.firstRow(), 1);
        return static_cast<int16_t>(std::stoi(cell.choices.at(cell.choiceIndex)));
    }

    MapSettingsReader settings = MapSettingsReader(testSettings());
    FixedLocaleSource locale;
    EmbeddedHost host;
    RunState run;
    RecordingMessages messages;
    RecordingHelpViewer viewer;
    modHelp help{viewer, "help/shafts"};
    MemoryListControl sections, supports, loads, resultsXY, resultsXZ;
    PictureRecorder picShaft{"picShaft", 7410, 1860};
    PictureRecorder pictCalRes{"pictCalRes", 10710, 2250};
    DesignerContext context{run,      host,  messages,  locale,    settings, help,      sections,
                            supports, loads, resultsXY, resultsXZ, picShaft, pictCalRes};
    std::unique_ptr<frmShaft> window;
};

} // namespace zelm::testing
