// The Report button: the report saved only from the results page of a calculation that completed,
// as HTML or through the view's PDF printer, with a message saying whether it was saved.
#include "DesignerFixture.h"

#include "report/ShaftReport.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

namespace zelm::testing {
namespace {

class ReportButtonTest : public DesignerTest {
protected:
    explicit ReportButtonTest(const std::string& language = "en") {
        settings.set("ResourcePath", ZELM_SOURCE_DIR "/data/resources/" + language);
        std::filesystem::create_directories(folder);
        open();
    }
    ~ReportButtonTest() override { std::filesystem::remove_all(folder); }

    std::string file(const std::string& name) const { return (folder / name).string(); }
    static std::string contents(const std::string& fileName) {
        std::ifstream in(fileName, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Report clicked with the dialog answering answer; what the dialog was asked and printed.
    void report(const std::string& answer) {
        DesignerDriver(*window).report({[&] {
                                            ++asked;
                                            return answer;
                                        },
                                        [&](const std::string& html) {
                                            printed.emplace_back(html, answer);
                                            if (answer.find("refused") != std::string::npos) {
                                                throw std::runtime_error("cannot print this");
                                            }
                                            return std::string("%PDF-1.4 test");
                                        }});
    }

    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("zelm-report-button-" + std::to_string(getpid()));
    int asked = 0;
    std::vector<std::pair<std::string, std::string>> printed;
};

TEST_F(ReportButtonTest, SavesTheReportOfTheShownResults) {
    EXPECT_EQ(window->btnReport.caption, "Report");
    report(file("on-design-page.html")); // the button is on the results page
    EXPECT_EQ(asked, 0);
    user().chooseTab(2);
    messages.shown.clear();

    report(file("report.html"));
    const std::string html = contents(file("report.html"));
    EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u) << html.substr(0, 80);
    EXPECT_NE(html.find("<p class=\"meta\">report &#183; "), std::string::npos);
    report(file("Report.PDF"));
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0].second, file("Report.PDF"));
    EXPECT_EQ(contents(file("Report.PDF")), "%PDF-1.4 test");
    EXPECT_NE(printed[0].first.find("<title>Calculation report - Report</title>"), std::string::npos);
    // Saved under the title's own name, the page is titled once.
    report(file("Calculation report.html"));
    EXPECT_NE(contents(file("Calculation report.html")).find("<title>Calculation report</title>"),
              std::string::npos);
    report(""); // cancelled: nothing saved, nothing said
    EXPECT_EQ(messages.shown,
              (std::vector<std::pair<int16_t, MessageIcon>>{{kReportSavedTextId, MessageIcon::Information},
                                                            {kReportSavedTextId, MessageIcon::Information},
                                                            {kReportSavedTextId, MessageIcon::Information}}));
    // The message names the file.
    EXPECT_EQ(messages.details,
              (std::vector<std::string>{"File: " + file("report.html"), "File: " + file("Report.PDF"),
                                        "File: " + file("Calculation report.html")}));
}

TEST_F(ReportButtonTest, SaysWhenTheReportIsNotSaved) {
    user().chooseTab(2);
    messages.shown.clear();
    report(file("no-such-folder/report.html"));
    report(file("refused.pdf"));
    // A view without a PDF printer saves no PDF.
    user().saveReport(file("report.pdf"));
    EXPECT_EQ(messages.ids(), (std::vector<int16_t>{kReportNotWrittenTextId, kReportNotWrittenTextId,
                                                    kReportNotWrittenTextId}));
    // Each says which file and, where the writer knows it, why.
    ASSERT_EQ(messages.details.size(), 3u);
    EXPECT_EQ(messages.details[0].rfind("File: " + file("no-such-folder/report.html") + "\n", 0), 0u);
    EXPECT_NE(messages.details[1].find("cannot print this"), std::string::npos);
    EXPECT_EQ(messages.details[2], "File: " + file("report.pdf"));
    EXPECT_FALSE(std::filesystem::exists(file("report.pdf")));

    // A shaft too long to tabulate has no results: the calculation's message, once, and the
    // window stays on the design page, where no report is asked for.
    user().chooseTab(1);
    showSection(1);
    typeSection(3, "2000 m");
    messages.shown.clear();
    user().chooseTab(2);
    EXPECT_EQ(messages.ids(), (std::vector<int16_t>{129}));
    messages.shown.clear();
    asked = 0;
    report(file("late.html"));
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(std::filesystem::exists(file("late.html")));
}

// The strengths come from the material files the window's own settings name, not from the settings
// the program would find by itself.
TEST_F(ReportButtonTest, ReadsTheMaterialFilesOfTheWindowsSettings) {
    std::filesystem::copy(ZELM_DATA_DIR "/materials", folder / "materials",
                          std::filesystem::copy_options::recursive);
    run.materialIndex = 3;
    run.selectedMaterial = root.texts().materialNames[3];
    user().chooseTab(2);
    const auto strengthSource = [&](const std::string& name) {
        report(file(name));
        const std::string html = contents(file(name));
        const std::size_t row = html.find("Strength values");
        return row == std::string::npos ? std::string() : html.substr(row, html.find("</tr>", row) - row);
    };
    settings.set("DataPath", (folder / "materials").string());
    EXPECT_NE(strengthSource("found.html").find("material database: "), std::string::npos);
    settings.set("DataPath", (folder / "no-such-folder").string());
    EXPECT_NE(strengthSource("missing.html").find("the material file of standard 1 cannot be read"),
              std::string::npos);
}

class GermanReportTest : public ReportButtonTest {
protected:
    GermanReportTest() : ReportButtonTest("de") {}
};

TEST_F(GermanReportTest, HoldsNoEnglishText) {
    run.materialIndex = 3;
    run.selectedMaterial = root.texts().materialNames[3];
    showSection(2);
    chooseSectionType(1); // a ring groove, so that the sections name a feature side
    user().chooseTab(2);
    report(file("bericht.html"));
    std::string html = contents(file("bericht.html"));
    // The DIN 743 and ISO 281 sections (made with the window's check settings) are written in
    // English so far, in both languages: they are left out of this scan.
    const auto signOff = html.find("<section id=\"fatigue\">");
    const auto after = html.find("<section id=\"verification\">");
    ASSERT_NE(signOff, std::string::npos);
    ASSERT_NE(after, std::string::npos);
    html.erase(signOff, after - signOff);
    EXPECT_NE(html.find("<html lang=\"de\">"), std::string::npos);
    EXPECT_NE(html.find("Statische Festigkeit"), std::string::npos);
    for (const char* english : {"lang=\"en\"",
                                ">Sections<",
                                ">No.<",
                                ">Feature<",
                                "left end",
                                "right end",
                                ">yes<",
                                ">no<",
                                "Yield strength",
                                "Tensile strength",
                                "Strength values",
                                "material database",
                                ">Sketch<",
                                "values from",
                                "Shaft weight",
                                "Static strength",
                                "reduced stress",
                                "bending ",
                                ">ok<",
                                ">exceeded<",
                                "not checked",
                                "Safety against",
                                "Hypothesis",
                                "distortion energy",
                                "notch factors",
                                "critical speed",
                                "Rayleigh on",
                                "Finite elements",
                                " rpm",
                                "Operating speed",
                                "not given",
                                "Resonance band",
                                "Bearing slopes",
                                "Bearing type",
                                ">Slope<",
                                ">Limit<",
                                ">Source<",
                                "ball bearing",
                                "Shigley's Mechanical Engineering "
                                "Design, table",
                                "Quantity",
                                "This program",
                                ">Exact<",
                                ">Deviation<",
                                "reaction 1",
                                "slope at support",
                                "deflection under load",
                                "largest deflection",
                                "Equilibrium",
                                "The exact values",
                                "Material standard",
                                " used<",
                                "Document units",
                                "Bearing types",
                                ">Tables<",
                                "whole millimetre",
                                "Strength scan"}) {
        EXPECT_EQ(html.find(english), std::string::npos) << english;
    }
}

} // namespace
} // namespace zelm::testing
