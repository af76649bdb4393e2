// The Checks page: the check settings edited in their list, the DIN 743 notches and bearing lives
// after Calculate with failing rows marked, the settings stored with the part and read back in
// update mode, and the Report button's report made with them.
#include "designer/DesignerFixture.h"
#include "host/DesignText.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace zelm::testing {
namespace {

class ChecksPageTest : public DesignerTest {
protected:
    MemoryListControl& checksList = surface.checks;
    ChecksPage& page() { return window->checks(); }
    const CheckSettingsRecord& record() { return page().record; }
    RowHandle checkRow(int16_t tag) { return row(checksList, tag); }
    std::string checkCell(int16_t tag) { return checksList.getCell(checkRow(tag), 1).text; }
    void type(int16_t tag, const std::string& text) { user().typeCheckSetting(checkRow(tag), text); }
    void choose(int16_t tag, int16_t entry) { user().chooseCheckSetting(checkRow(tag), entry); }
    bool hasRow(int16_t tag) { return checksList.rowWithTag(tag).has_value(); }
    // The default shaft (a shoulder after each of its first five sections) on the Checks page,
    // of a quenched and tempered steel.
    void openWithShoulders() {
        open();
        user().chooseTab(3);
        choose(checkrow::MaterialClass, 2);
        type(checkrow::TensileStrength, "1000");
        type(checkrow::YieldStrength, "800");
    }
    const CheckRow* notchRow(const std::string& feature) {
        for (const CheckRow& r : page().notchRows) {
            if (r.cells.at(1) == feature) {
                return &r;
            }
        }
        return nullptr;
    }
};

TEST_F(ChecksPageTest, AShoulderIsNotCheckedUntilItsRadiusIsTyped) {
    openWithShoulders();
    ASSERT_TRUE(window->picChecksVisible);
    EXPECT_FALSE(window->picDesignParameterVisible);
    // One radius row per shoulder.
    EXPECT_TRUE(hasRow(checkrow::Shoulder + 1));
    EXPECT_TRUE(hasRow(checkrow::Shoulder + 5));
    EXPECT_FALSE(hasRow(checkrow::Shoulder + 6));
    EXPECT_EQ(page().notchHeaders(),
              (std::vector<std::string>{"Position x (mm)", "Notch", "d (mm)", "S_D", "S_F", "Verdict"}));
    const CheckRow* shoulder = notchRow("shoulder after section 1");
    ASSERT_NE(shoulder, nullptr);
    EXPECT_TRUE(shoulder->notChecked);
    EXPECT_EQ(shoulder->cells.at(3), "");
    EXPECT_NE(shoulder->cells.at(5).find("fillet radius unknown"), std::string::npos)
        << shoulder->cells.at(5);

    type(checkrow::Shoulder + 1, "1.5");
    EXPECT_EQ(record().filletRadiusAfter(1), 1.5);
    EXPECT_EQ(checkCell(checkrow::Shoulder + 1), "1.5");
    shoulder = notchRow("shoulder after section 1");
    ASSERT_NE(shoulder, nullptr);
    EXPECT_FALSE(shoulder->notChecked);
    EXPECT_NE(shoulder->cells.at(3), "");
    EXPECT_NE(page().summary.find("S_D"), std::string::npos) << page().summary;

    // The other shoulder takes the default for all once one is typed.
    EXPECT_TRUE(notchRow("shoulder after section 2")->notChecked);
    type(checkrow::OtherShoulders, "2");
    EXPECT_FALSE(notchRow("shoulder after section 2")->notChecked);
    // Emptied, the radius is unknown again.
    type(checkrow::OtherShoulders, "");
    EXPECT_FALSE(record().defaultRadius.has_value());
    EXPECT_TRUE(notchRow("shoulder after section 2")->notChecked);
}

TEST_F(ChecksPageTest, RefusedValuesKeepTheRecordAndSayWhy) {
    openWithShoulders();
    const struct {
        int16_t tag;
        const char* typed;
        const char* says;
    } cases[] = {
        {checkrow::RequiredSafety, "abc", "Not taken: \"abc\" is not a number."},
        {checkrow::RequiredSafety, "0", "Not taken: \"0\" is zero."},
        {checkrow::RequiredSafety, "", "Check settings are numbers above 0"},
        {checkrow::PeakFactor, "0.5", "Not taken: \"0.5\" does not fit"},
        {checkrow::Speed, "-100", "Not taken: \"-100\" is below zero."},
        {checkrow::Shoulder + 1, "1e999", "Not taken: \"1e999\" is too large"},
    };
    for (const auto& c : cases) {
        const std::string before = checkSettingsJson(record());
        const std::string shown = checkCell(c.tag);
        type(c.tag, c.typed);
        EXPECT_EQ(checkSettingsJson(record()), before) << c.typed;
        EXPECT_EQ(checkCell(c.tag), shown) << c.typed;
        EXPECT_EQ(page().statusText.rfind(c.says, 0), 0u) << page().statusText;
    }
    type(checkrow::RequiredSafety, "2");
    EXPECT_EQ(record().sMin, 2.0);
    EXPECT_EQ(page().statusText, "");
}

TEST_F(ChecksPageTest, BearingsBringTheirRowsAndAShortLifeIsMarked) {
    openWithShoulders();
    EXPECT_FALSE(hasRow(checkrow::C + 1));
    choose(checkrow::Bearing + 1, 1); // deep-groove ball bearing
    ASSERT_TRUE(record().bearings[0].has_value());
    EXPECT_EQ(record().bearings[0]->bearing.type, BearingType::DeepGrooveBall);
    EXPECT_TRUE(hasRow(checkrow::C0 + 1));
    EXPECT_FALSE(hasRow(checkrow::Y + 1));
    ASSERT_EQ(page().bearingRows.size(), 2u);
    EXPECT_TRUE(page().bearingRows[0].notChecked); // no C yet

    type(checkrow::C + 1, "5000");
    type(checkrow::Speed, "1500");
    const CheckRow& life = page().bearingRows[0];
    EXPECT_EQ(life.cells.at(1), "deep-groove ball bearing");
    EXPECT_NE(life.cells.at(5), ""); // L10h at the speed
    EXPECT_FALSE(life.failing);

    type(checkrow::RequiredLife, "20000");
    EXPECT_FALSE(page().bearingRows[0].failing);
    EXPECT_FALSE(page().bearingRows[0].notChecked);
    type(checkrow::RequiredLife, "1e12");
    EXPECT_TRUE(page().bearingRows[0].failing);
    EXPECT_NE(page().summary.find("ISO 281: exceeded"), std::string::npos) << page().summary;

    // Another type brings its own factors; none takes the bearing away.
    choose(checkrow::Bearing + 1, 4); // tapered roller bearing
    EXPECT_TRUE(hasRow(checkrow::Y + 1));
    EXPECT_FALSE(hasRow(checkrow::C0 + 1));
    EXPECT_EQ(record().bearings[0]->bearing.C, 5000.0);
    choose(checkrow::Bearing + 1, 0);
    EXPECT_FALSE(record().bearings[0].has_value());
    EXPECT_FALSE(hasRow(checkrow::C + 1));
}

TEST_F(ChecksPageTest, TheSettingsAreReachableOnTheirPageOnly) {
    open();
    user().chooseTab(3);
    user().chooseTab(1);
    user().typeCheckSetting(checkRow(checkrow::Speed), "1000");
    EXPECT_FALSE(record().speed.has_value());
    user().chooseTab(7); // no such page
    EXPECT_EQ(window->selectedTab(), 1);
    user().chooseTab(3);
    user().typeCheckSetting(checkRow(checkrow::Speed), "1000");
    EXPECT_EQ(record().speed, 1000.0);
    user().typeCheckSetting(99999, "1"); // no such row: nothing
    user().chooseCheckSetting(checkRow(checkrow::Torsion), 9);
    EXPECT_EQ(record().torsion, TorsionKind::Static);
    user().chooseCheckSetting(checkRow(checkrow::Torsion), 2);
    EXPECT_EQ(record().torsion, TorsionKind::Alternating);
    user().tickCheckSetting(checkRow(checkrow::PressFit + 2), true);
    EXPECT_TRUE(record().pressFit[1]);
    ASSERT_TRUE(std::any_of(page().notchRows.begin(), page().notchRows.end(), [](const CheckRow& r) {
        return r.cells.at(1).find("press fit") != std::string::npos;
    }));
}

// ---- With the part ----

class ChecksWithThePartTest : public ChecksPageTest {
protected:
    ChecksWithThePartTest() {
        settings.set("ParPath", ZELM_SOURCE_DIR "/data/templates");
        host.setSaveDialogAnswer(std::string("/work/parts/shaft.step"));
    }
    std::string stored(const std::string& name) {
        for (const auto& [key, value] : host.documents().back().customProperties) {
            if (key == name) {
                return value;
            }
        }
        return {};
    }
    // The window in update mode on a part holding properties.
    void openOnPart(const std::vector<std::pair<std::string, std::string>>& properties) {
        window.reset();
        const CadDocument part = host.openRunDocument(kPartDocumentKind, "Shaft1", "/work/Shaft1.par");
        for (const auto& [name, value] : properties) {
            host.setCustomProperty(part, name, value);
        }
        const CadDocument assembly = host.openRunDocument(kAssemblyDocumentKind, "Asm1", "/work/Asm1.asm");
        host.setSelection(assembly, {SelectedItem{partOccurrenceType, "/work/Shaft1.par", part}});
        run.updateMode = kTrue;
        open();
    }
};

TEST_F(ChecksWithThePartTest, CreateStoresTheSettingsAndUpdateReadsThemBack) {
    openWithShoulders();
    type(checkrow::Shoulder + 1, "1.5");
    type(checkrow::Speed, "1450");
    choose(checkrow::Bearing + 2, 3); // cylindrical roller bearing
    type(checkrow::C + 2, "62000");
    choose(checkrow::MaterialClass, 2); // quenched and tempered
    const std::string expected = checkSettingsJson(record());
    user().click(DesignerButton::Create);
    const std::string design = stored(std::string(kDesignParametersProperty));
    const std::string checks = stored(std::string(kCheckSettingsProperty));
    ASSERT_FALSE(checks.empty());
    EXPECT_EQ(checks.find('\n'), std::string::npos); // one line in the part

    openOnPart(
        {{std::string(kDesignParametersProperty), design}, {std::string(kCheckSettingsProperty), checks}});
    EXPECT_EQ(checkSettingsJson(record()), expected);
    EXPECT_EQ(page().statusText, "");
    user().chooseTab(3);
    EXPECT_EQ(checkCell(checkrow::Shoulder + 1), "1.5");
    EXPECT_EQ(checkCell(checkrow::C + 2), "62000");

    // A part built before the settings were stored opens with the defaults; one whose settings
    // cannot be read too, and the page says why.
    openOnPart({{std::string(kDesignParametersProperty), design}});
    EXPECT_EQ(checkSettingsJson(record()), checkSettingsJson(CheckSettingsRecord{}));
    EXPECT_EQ(page().statusText, "");
    openOnPart(
        {{std::string(kDesignParametersProperty), design}, {std::string(kCheckSettingsProperty), "{"}});
    EXPECT_EQ(checkSettingsJson(record()), checkSettingsJson(CheckSettingsRecord{}));
    EXPECT_EQ(page().statusText.rfind("The part's check settings cannot be read (", 0), 0u)
        << page().statusText;
    EXPECT_TRUE(window->loaded());
}

TEST_F(ChecksPageTest, TheReportIsMadeWithTheWindowsSettings) {
    openWithShoulders();
    type(checkrow::Shoulder + 1, "1.5");
    type(checkrow::Speed, "1450");
    user().chooseTab(2);
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("zelm-checks-report-" + std::to_string(getpid()) + ".html");
    user().saveReport(file.string());
    std::ifstream in(file);
    std::ostringstream html;
    html << in.rdbuf();
    std::filesystem::remove(file);
    EXPECT_NE(html.str().find("DIN 743"), std::string::npos);
    EXPECT_NE(html.str().find("shoulder after section 1"), std::string::npos);
    EXPECT_EQ(html.str().find("Not run: DIN 743"), std::string::npos);
    EXPECT_NE(html.str().find("1450"), std::string::npos); // the page's speed
}

} // namespace
} // namespace zelm::testing
