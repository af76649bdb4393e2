// Design files opened and saved from the window, the recent files, the method the user chooses,
// and the mnemonics of the window's captions.
#include "designer/DesignFiles.h"
#include "designer/DesignerFixture.h"
#include "host/DesignText.h"
#include "support/TestFolder.h"

#include <fstream>
#include <sstream>

namespace zelm::testing {
namespace {

class DesignFilesTest : public DesignerTest {
protected:
    DesignFilesTest() { open(); }
    std::string design() const { return buildParameterText(run, locale); }
    std::string file(const std::string& name) const { return (folder.path() / name).string(); }
    static std::string contents(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    TestFolder folder;
};

TEST_F(DesignFilesTest, ASavedDesignOpensAgainAndTheOpeningIsAnEditUndoTakesBack) {
    const std::string original = design();
    typeSection(2, "30 mm");
    user().click(DesignerButton::AddLoad);
    typeLoad(4, "-750");
    const std::string edited = design();
    user().saveDesign(file("edited.txt"));
    EXPECT_EQ(window->statusText, "Design saved to " + file("edited.txt"));
    // The file is the design text the command line reads.
    RunState saved = readDesignTextStrictly(contents(file("edited.txt")), "file");
    EXPECT_EQ(buildParameterText(saved, locale), edited);

    while (window->canUndo()) {
        user().undo();
    }
    ASSERT_EQ(design(), original);
    user().chooseTab(2);
    user().openDesign(file("edited.txt"));
    EXPECT_EQ(design(), edited);
    EXPECT_EQ(window->selectedTab(), 1);
    EXPECT_EQ(window->designFile(), file("edited.txt"));
    EXPECT_EQ(window->cboSection.items.size(), 6u);
    user().undo();
    EXPECT_EQ(design(), original);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(DesignFilesTest, AFileThatIsNotADesignOfThisStandardIsRefusedAndNothingIsLost) {
    typeSection(2, "30 mm");
    const std::string shown = design();
    std::string other = shown;
    other.replace(0, 7, "ZELMSH3");
    // The sixth field, the first section's diameter, is not a number.
    std::string badField = shown;
    size_t at = 0;
    for (int field = 1; field < 6; ++field) {
        at = badField.find("#ER#", at) + 4;
    }
    badField.replace(at, badField.find("#ER#", at) - at, "abc");
    struct Case {
        std::string name, content, detail;
    };
    const std::vector<Case> cases{
        {"missing.txt", "", "missing.txt"},
        {"empty.txt", "  \n", "the design text is empty"},
        {"field.txt", badField, "field 6"},
        {"din.txt", other, "material standard 3; this designer is open for standard 1"},
    };
    for (const Case& refused : cases) {
        SCOPED_TRACE(refused.name);
        if (refused.name != "missing.txt") {
            folder.write(refused.name, refused.content);
        }
        messages.shown.clear();
        messages.details.clear();
        user().openDesign(file(refused.name));
        EXPECT_EQ(messages.ids(), std::vector<int16_t>{kDesignNotOpenedTextId});
        ASSERT_EQ(messages.details.size(), 1u);
        EXPECT_NE(messages.details[0].find(refused.detail), std::string::npos) << messages.details[0];
        EXPECT_EQ(design(), shown);
    }
    EXPECT_TRUE(window->designFile().empty());
}

TEST_F(DesignFilesTest, ASaveThatFailsSaysWhyAndKeepsTheFileItWouldReplace) {
    folder.write("kept.txt", "old");
    messages.details.clear();
    user().saveDesign(file("no-such-folder/shaft.txt"));
    user().saveDesign(folder.string()); // a folder
    EXPECT_EQ(messages.ids(), (std::vector<int16_t>{kDesignNotSavedTextId, kDesignNotSavedTextId}));
    ASSERT_EQ(messages.details.size(), 2u);
    EXPECT_EQ(messages.details[0].rfind("File: " + file("no-such-folder/shaft.txt") + "\n", 0), 0u);
    EXPECT_TRUE(window->designFile().empty());
    EXPECT_TRUE(window->recentDesignFiles().empty());
    EXPECT_EQ(contents(file("kept.txt")), "old");
}

TEST_F(DesignFilesTest, RecentFilesAreTheLastOpenedOrSavedFirstAndAGoneFileLeavesThem) {
    for (int i = 1; i <= kRecentDesignFiles + 1; ++i) {
        user().saveDesign(file(std::to_string(i) + ".txt"));
    }
    user().openDesign(file("3.txt"));
    std::vector<std::string> expected{file("3.txt"), file("7.txt"), file("6.txt"),
                                      file("5.txt"), file("4.txt"), file("2.txt")};
    EXPECT_EQ(window->recentDesignFiles(), expected);
    // They are the user's settings, read by the next window as well.
    EXPECT_EQ(root.context().remembered.readProductSetting(recentFileSetting(1)), file("3.txt"));
    std::filesystem::remove(file("6.txt"));
    user().openDesign(file("6.txt"));
    expected.erase(expected.begin() + 2);
    EXPECT_EQ(window->recentDesignFiles(), expected);
}

TEST_F(DesignFilesTest, TheChosenMethodMakesTheResultsShownAndIsRememberedForTheNextWindow) {
    user().chooseTab(2);
    ASSERT_EQ(window->calculation().tables.method, ElasticLineMethod::Millimetre);
    user().chooseMethod(ElasticLineMethod::Exact);
    EXPECT_EQ(window->calculation().tables.method, ElasticLineMethod::Exact);
    EXPECT_TRUE(window->calculation().tables.exactLine);
    EXPECT_EQ(root.context().remembered.readProductSetting(kMethodSetting), "exact");

    window->Form_Unload();
    open();
    EXPECT_EQ(window->elasticLineMethod(), ElasticLineMethod::Exact);
    EXPECT_EQ(window->calculation().tables.method, ElasticLineMethod::Exact);
    // On the design page the choice waits for the next Calculate.
    user().chooseMethod(ElasticLineMethod::Millimetre);
    EXPECT_EQ(window->calculation().tables.method, ElasticLineMethod::Exact);
    user().click(DesignerButton::Calculate);
    EXPECT_EQ(window->calculation().tables.method, ElasticLineMethod::Millimetre);
}

TEST(Mnemonics, EachCaptionGetsAFreeLetterOfItsOwn) {
    struct Case {
        std::vector<std::string> captions;
        std::string taken;
        std::vector<std::string> marked;
    };
    const std::vector<Case> cases{
        {{"Calculate", "Create", "Cancel"}, "", {"&Calculate", "C&reate", "C&ancel"}},
        {{"Insert <--", "Insert -->"}, "I", {"I&nsert <--", "In&sert -->"}},
        {{"Öffnen", "Ändern"}, "", {"Ö&ffnen", "Ä&ndern"}},
        {{"R&D", "ab"}, "", {"&R&&D", "&ab"}},
        {{"aa", "a"}, "", {"&aa", "a"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(withMnemonics(c.captions, c.taken), c.marked);
    }
}

} // namespace
} // namespace zelm::testing
