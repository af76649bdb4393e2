// Undo and redo of the design edits: every edit taken back in turn gives the design before it,
// and redo gives the edits again.
#include "designer/DesignerFixture.h"
#include "host/DesignText.h"

namespace zelm::testing {
namespace {

class UndoTest : public DesignerTest {
protected:
    std::string design() const { return buildParameterText(run, locale); }
};

TEST_F(UndoTest, UndoingEveryEditGivesEachDesignBackAndRedoGivesThemAgain) {
    open();
    std::vector<std::string> designs{design()};
    const std::function<void()> edits[] = {
        [&] { typeSection(2, "30 mm"); },
        [&] { user().click(DesignerButton::AddAfter); },
        [&] { typeSection(3, "55 mm"); },
        [&] { chooseSectionType(4); },
        [&] { user().click(DesignerButton::AddLoad); },
        [&] { typeLoad(9, "12.5"); },
        [&] { typeSupport(3, "4 mm"); },
        [&] { user().chooseFeatureSide(0); },
        [&] {
            showSection(1);
            user().click(DesignerButton::Delete);
        },
        [&] { user().click(DesignerButton::RemoveLoad); },
    };
    for (const auto& edit : edits) {
        edit();
        if (design() != designs.back()) {
            designs.push_back(design());
        }
    }
    ASSERT_GE(designs.size(), 9u);
    EXPECT_TRUE(window->canUndo());
    EXPECT_FALSE(window->canRedo());
    for (size_t i = designs.size() - 1; i > 0; --i) {
        user().undo();
        EXPECT_EQ(design(), designs[i - 1]) << "undo to " << i - 1;
    }
    EXPECT_FALSE(window->canUndo());
    EXPECT_FALSE(window->designChanged());
    // The lists show the design undone to.
    EXPECT_EQ(sectionCell(2), "22.000 mm");
    EXPECT_EQ(window->cboSection.items.size(), 6u);
    for (size_t i = 1; i < designs.size(); ++i) {
        user().redo();
        EXPECT_EQ(design(), designs[i]) << "redo to " << i;
    }
    EXPECT_FALSE(window->canRedo());
    // A new edit after an undo drops what could be redone.
    user().undo();
    typeSection(2, "26 mm");
    EXPECT_FALSE(window->canRedo());
    user().redo();
    EXPECT_EQ(sectionCell(2), "26.000 mm");
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(UndoTest, ActionsThatChangeNothingAreNoEdits) {
    open();
    user().click(DesignerButton::Calculate);
    user().chooseTab(1);
    showSection(3);
    typeSection(2, "abc");
    EXPECT_FALSE(window->canUndo());
    user().undo(); // nothing to take back
    EXPECT_FALSE(window->designChanged());
}

TEST_F(UndoTest, UndoOnTheResultsPageGoesBackToTheDesignPage) {
    open();
    typeSection(2, "30 mm");
    user().click(DesignerButton::Calculate);
    ASSERT_EQ(window->selectedTab(), 2);
    user().undo();
    EXPECT_EQ(window->selectedTab(), 1);
    EXPECT_EQ(sectionCell(2), "22.000 mm");
}

} // namespace
} // namespace zelm::testing
