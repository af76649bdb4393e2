// The status line: why a typed value was not taken and what its row takes, and the warning after
// results beyond the linear beam theory.
#include "designer/DesignerFixture.h"
#include "host/DesignText.h"
#include "results/LinearRange.h"

namespace zelm::testing {
namespace {

class StatusLineTest : public DesignerTest {
protected:
    const std::string& text(int16_t id) { return root.texts().texts.text(id); }
    // The reason's text with the typed text in place, then what the row takes.
    std::string expected(int16_t reason, const std::string& typed, int16_t takes) {
        std::string shown = text(reason);
        shown.replace(shown.find("%1"), 2, typed);
        return shown + ' ' + text(takes);
    }
};

TEST_F(StatusLineTest, ARefusedDiameterKeepsItsValueAndSaysWhy) {
    open();
    const struct {
        const char* typed;
        int16_t reason;
    } cases[] = {
        {"abc", kNotANumberTextId}, {"12.5.3", kNotANumberTextId},
        {"1e999", kTooLargeTextId}, {"-5", kBelowZeroTextId},
        {"0", kZeroTextId},         {"0 mm", kZeroTextId},
    };
    for (const auto& c : cases) {
        const std::string before = buildParameterText(run, locale);
        typeSection(2, c.typed);
        EXPECT_EQ(buildParameterText(run, locale), before) << c.typed;
        EXPECT_EQ(sectionCell(2), "22.000 mm") << c.typed;
        EXPECT_EQ(window->statusText, expected(c.reason, c.typed, kLengthRowsTakeTextId)) << c.typed;
    }
    // The same value written another way, and a value taken, leave the line empty.
    typeSection(2, "22");
    EXPECT_EQ(window->statusText, "");
    typeSection(2, "abc");
    typeSection(2, "24 mm");
    EXPECT_EQ(window->statusText, "");
    EXPECT_DOUBLE_EQ(section(1).Diameter(), 0.024);
}

TEST_F(StatusLineTest, LoadsTakeNegativeForcesAndRefuseWhatIsNoNumber) {
    open();
    typeLoad(4, "-500");
    EXPECT_EQ(window->statusText, "");
    EXPECT_DOUBLE_EQ(model().Loads(1).RadialForce_XYPlane(), -500.0);
    typeLoad(4, "abc");
    EXPECT_EQ(window->statusText, expected(kNotANumberTextId, "abc", kLoadRowsTakeTextId));
    EXPECT_DOUBLE_EQ(model().Loads(1).RadialForce_XYPlane(), -500.0);
    typeLoad(9, "1e999 N·m");
    EXPECT_EQ(window->statusText, expected(kTooLargeTextId, "1e999 N·m", kLoadRowsTakeTextId));
    typeLoad(3, "-2");
    EXPECT_EQ(window->statusText, expected(kBelowZeroTextId, "-2", kDistanceRowsTakeTextId));
    // Beyond its section (8 mm long) a distance does not fit; the message says so as well.
    typeLoad(3, "500");
    EXPECT_EQ(window->statusText, expected(kDoesNotFitTextId, "500", kDistanceRowsTakeTextId));
    EXPECT_EQ(messages.ids(), std::vector<int16_t>{93});
}

TEST_F(StatusLineTest, ResultsBeyondTheLinearTheoryCarryAWarningUntilTheNextCalculation) {
    open();
    typeSection(3, "100 m");
    user().click(DesignerButton::Calculate);
    ASSERT_EQ(window->selectedTab(), 2);
    EXPECT_EQ(window->statusText.rfind("Results beyond the linear beam theory: the largest slope is ", 0), 0u)
        << window->statusText;
    EXPECT_EQ(window->statusText,
              linearTheoryWarning(window->calculation().tables, text(kLinearTheoryWarningTextId), "."));
    user().chooseTab(1);
    typeSection(3, "34 mm");
    user().click(DesignerButton::Calculate);
    EXPECT_EQ(window->statusText, "");
}

} // namespace
} // namespace zelm::testing
