// The Create command: the part built, stored, saved, closed and placed (or not), the window
// unloaded after a built part and left hidden after a failed one, and update mode.
#include "designer/DesignerFixture.h"
#include "host/DesignText.h"

#include <algorithm>
#include <stdexcept>

namespace zelm::testing {
namespace {

class CreateTest : public DesignerTest {
protected:
    CreateTest() {
        settings.set("ParPath", ZELM_SOURCE_DIR "/data/templates");
        host.setSaveDialogAnswer(std::string("/work/parts/shaft.step"));
    }
    bool did(const std::string& action) const {
        const auto& actions = host.actions();
        return std::find(actions.begin(), actions.end(), action) != actions.end();
    }
    bool placedAnything() const {
        return std::any_of(host.actions().begin(), host.actions().end(),
                           [](const std::string& a) { return a.rfind("addOccurrence", 0) == 0; });
    }
};

TEST_F(CreateTest, FromAPartDocumentBuildsSavesAndPlacesNothing) {
    open();
    const std::string design = buildParameterText(run, locale);
    user().click(DesignerButton::Create);

    ASSERT_EQ(partBuilder.builds.size(), 1u);
    EXPECT_EQ(partBuilder.builds[0].partFileName, "Part2");
    EXPECT_EQ(partBuilder.builds[0].featureNames[9], "rw_1");
    const EmbeddedDocument& part = host.documents().back();
    EXPECT_EQ(part.fullName, "/work/parts/shaft.step");
    EXPECT_FALSE(part.open);
    ASSERT_EQ(part.customProperties.size(), 2u);
    EXPECT_EQ(part.customProperties[0], std::make_pair(std::string("ZELM_Parameters"), design));
    EXPECT_EQ(part.customProperties[1].first, "ZELM_Checks"); // the Checks page's settings
    EXPECT_TRUE(did("saveDocument /work/parts/shaft.step"));
    EXPECT_TRUE(did("closeDocument /work/parts/shaft.step"));
    EXPECT_FALSE(placedAnything());
    EXPECT_FALSE(window->loaded());
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(CreateTest, FromAnAssemblyPlacesTheSavedPart) {
    const CadDocument assembly = host.openRunDocument(kAssemblyDocumentKind, "/work/gearbox.asm", "/work");
    open();
    user().click(DesignerButton::Create);
    EXPECT_EQ(host.document(assembly).occurrences, std::vector<std::string>{"/work/parts/shaft.step"});
    EXPECT_FALSE(window->loaded());
}

TEST_F(CreateTest, CancelledSaveClosesThePartAndPlacesNothing) {
    host.openRunDocument(kAssemblyDocumentKind, "/work/gearbox.asm", "/work");
    host.setSaveDialogAnswer(std::string());
    open();
    user().click(DesignerButton::Create);
    EXPECT_TRUE(did("saveDocument Part2 cancelled"));
    EXPECT_TRUE(did("closeDocument Part2"));
    EXPECT_FALSE(placedAnything());
    EXPECT_TRUE(window->loaded()); // back to the design: nothing was saved
    EXPECT_TRUE(window->visible());
}

TEST_F(CreateTest, FailedBuildShowsString128AndKeepsTheWindowHidden) {
    host.openRunDocument(kAssemblyDocumentKind, "/work/gearbox.asm", "/work");
    partBuilder.failure = 5;
    open();
    user().click(DesignerButton::Create);
    EXPECT_EQ(messages.ids(), std::vector<int16_t>{128});
    EXPECT_TRUE(did("closeDocument Part2"));
    EXPECT_FALSE(std::any_of(host.actions().begin(), host.actions().end(),
                             [](const std::string& a) { return a.rfind("saveDocument", 0) == 0; }));
    EXPECT_FALSE(placedAnything());
    EXPECT_TRUE(window->loaded());
    EXPECT_FALSE(window->visible());
    EXPECT_TRUE(run.hasShaftModel()); // the design stays for the next StartShaft
}

// Files that cannot be written, as a full disk or a CAD host refusing the part.
class UnwritableFiles : public DocumentFiles {
public:
    std::string extension(int32_t) const override { return ".step"; }
    void savePart(const std::string&, const std::string&, const CustomProperties&) override {
        throw std::runtime_error("no space left on the device");
    }
    void saveAssembly(const std::string&, const std::vector<std::string>&, const CustomProperties&) override {
    }
    OpenedDocumentFile open(const std::string&) override { return {}; }
    void forget(const std::string&) override {}
};

TEST_F(CreateTest, FailedSaveShowsString128AndKeepsTheWindowHidden) {
    UnwritableFiles files;
    host.setDocumentFiles(&files);
    host.openRunDocument(kAssemblyDocumentKind, "/work/gearbox.asm", "/work");
    open();
    user().click(DesignerButton::Create);
    // Not the silence of a cancelled save: the part was not created, and the design stays.
    EXPECT_EQ(messages.ids(), std::vector<int16_t>{128});
    EXPECT_TRUE(did("closeDocument Part2"));
    EXPECT_FALSE(placedAnything());
    EXPECT_TRUE(window->loaded());
    EXPECT_FALSE(window->visible());
    host.setDocumentFiles(nullptr);
}

TEST_F(CreateTest, UpdateRebuildsTheSelectedPartAndRefreshesTheAssembly) {
    const CadDocument part = host.openRunDocument(kPartDocumentKind, "/work/shaft.par", "/work");
    const CadDocument assembly = host.openRunDocument(kAssemblyDocumentKind, "/work/gearbox.asm", "/work");
    host.setCustomProperty(
        part, "ZELM_Parameters",
        "ZELMSH1#ER#1#ER#0#ER#0#ER#0#ER#0.022#ER#0.012#ER#False#ER#0#ER#210000#ER#81000#ER#7850");
    host.setSelection(assembly, {SelectedItem{partOccurrenceType, "/work/shaft.par", part}});
    run.updateMode = kTrue;
    open();
    typeSection(2, "30 mm"); // the diameter
    user().click(DesignerButton::Create);

    ASSERT_EQ(partBuilder.builds.size(), 1u);
    EXPECT_EQ(partBuilder.builds[0].partFileName, "/work/shaft.par");
    EXPECT_EQ(partBuilder.builds[0].partVariables[2].value, 15.0); // shbase_r_1
    EXPECT_TRUE(did("resetModelFeatures /work/shaft.par"));
    EXPECT_TRUE(did("saveDocument /work/shaft.par"));
    EXPECT_TRUE(did("refreshAssembly /work/gearbox.asm"));
    EXPECT_FALSE(placedAnything());
    EXPECT_EQ(host.document(part).customProperties[0].second.rfind(
                  "ZELMSH1#ER#1#ER#0#ER#0#ER#0#ER#0.03#ER#0.012#ER#", 0),
              0u);
    EXPECT_FALSE(window->loaded());
}

} // namespace
} // namespace zelm::testing
