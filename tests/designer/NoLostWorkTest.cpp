// Closing the designer never loses a changed design without a question, and a Create whose save
// dialog was cancelled returns to the window with the design kept.
#include "designer/DesignerFixture.h"
#include "host/DesignText.h"

#include <ostream>
#include <vector>

namespace zelm::testing {
namespace {

class NoLostWorkTest : public DesignerTest {
protected:
    std::string design() const { return buildParameterText(run, locale); }
};

struct ClosingCase {
    const char* name;
    bool change;
    const char* setting; // AskBeforeDiscarding
    bool answer;
    bool asked;
    bool closed;
    bool closeBox; // else Cancel
};

void PrintTo(const ClosingCase& c, std::ostream* out) {
    *out << c.name << (c.closeBox ? ", close box" : ", Cancel");
}

class ClosingTest : public NoLostWorkTest, public ::testing::WithParamInterface<ClosingCase> {};

TEST_P(ClosingTest, CancelAndTheCloseBoxAskOnlyWhenTheDesignChanged) {
    const ClosingCase& c = GetParam();
    settings.set(kAskBeforeDiscardingSetting, c.setting);
    messages.answer = c.answer;
    open();
    if (c.change) {
        typeSection(2, "30 mm");
    }
    const std::string edited = design();
    if (c.closeBox) {
        user().closeWindow();
    } else {
        user().click(DesignerButton::Cancel);
    }
    EXPECT_EQ(messages.questions,
              c.asked ? std::vector<int16_t>{kDiscardQuestionTextId} : std::vector<int16_t>{});
    EXPECT_EQ(window->loaded(), !c.closed);
    if (!c.closed) {
        EXPECT_TRUE(window->visible());
        EXPECT_EQ(design(), edited);
        EXPECT_TRUE(window->designChanged());
    }
}

std::vector<ClosingCase> closingCases() {
    const ClosingCase cases[] = {
        {"unchanged", false, "", true, false, true, false},
        {"changed, discarded", true, "", true, true, true, false},
        {"changed, kept", true, "", false, true, false, false},
        {"changed, question turned off", true, "no", false, false, true, false},
        {"changed, question turned on", true, "yes", false, true, false, false},
    };
    std::vector<ClosingCase> all;
    for (ClosingCase c : cases) {
        all.push_back(c);
        c.closeBox = true;
        all.push_back(c);
    }
    return all;
}

INSTANTIATE_TEST_SUITE_P(Closing, ClosingTest, ::testing::ValuesIn(closingCases()));

TEST_F(NoLostWorkTest, AnEditUndoneByHandIsNoChange) {
    open();
    typeSection(2, "30 mm");
    EXPECT_TRUE(window->designChanged());
    typeSection(2, "22 mm");
    EXPECT_FALSE(window->designChanged());
    user().click(DesignerButton::Cancel);
    EXPECT_TRUE(messages.questions.empty());
    EXPECT_FALSE(window->loaded());
}

TEST_F(NoLostWorkTest, ACancelledSaveDialogReturnsToTheWindowWithTheDesign) {
    settings.set("ParPath", ZELM_SOURCE_DIR "/data/templates");
    host.setSaveDialogAnswer(std::string());
    open();
    typeSection(2, "30 mm");
    const std::string edited = design();
    user().click(DesignerButton::Create);
    EXPECT_TRUE(window->loaded());
    EXPECT_TRUE(window->visible());
    EXPECT_EQ(design(), edited);
    EXPECT_TRUE(messages.shown.empty());
    // A second Create saves where the dialog now says.
    host.setSaveDialogAnswer(std::string("/work/parts/shaft.step"));
    user().click(DesignerButton::Create);
    EXPECT_FALSE(window->loaded());
    EXPECT_TRUE(messages.questions.empty()); // a saved part is no lost work
}

} // namespace
} // namespace zelm::testing
