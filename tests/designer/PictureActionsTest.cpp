// The window's pictures beyond the mouse on the graph: Position x typed, a click on the sketch,
// and the sketch's annotation layer with the notches the check evaluates.
#include "designer/DesignerCalculation.h"
#include "designer/DesignerFixture.h"
#include "designer/SketchAnnotationSource.h"
#include "model/ShaftLayout.h"

#include <algorithm>

namespace zelm::testing {
namespace {

class PictureActionsTest : public DesignerTest {
protected:
    ResultView& view() { return window->calculation().view; }
    std::string refusal(const std::string& typed) {
        std::string shown = root.texts().texts.text(kCursorPositionRefusedTextId);
        shown.replace(shown.find("%1"), 2, typed);
        const double length = ShaftLayout(model()).totalLength();
        shown.replace(shown.find("%2"), 2, host.formatUnit(UnitType::Length, length / 1000, 3));
        return shown;
    }
};

TEST_F(PictureActionsTest, ATypedPositionPlacesTheCursorThereWithItsValue) {
    open();
    user().click(DesignerButton::Calculate);
    ASSERT_EQ(window->selectedTab(), 2);
    const double length = ShaftLayout(model()).totalLength();
    // Typed in the document's unit, rounded to the whole millimetre the cursor works in.
    for (const auto& [typed, millimetres] : std::vector<std::pair<std::string, double>>{
             {"82", 82}, {"82.4 mm", 82}, {"0", 0}, {"30.5", 30}, {"31.5 mm", 32}}) {
        user().typeCursorPosition(typed);
        EXPECT_EQ(view().cursorX, millimetres) << typed;
        EXPECT_EQ(view().lineDrag().x1, view().pictureXAt(millimetres)) << typed;
        EXPECT_TRUE(view().lineDrag().visible);
        EXPECT_EQ(view().txtXCoordinate, host.formatUnit(UnitType::Length, millimetres / 1000, 3)) << typed;
        EXPECT_EQ(view().txtValue, view().readoutAt(millimetres).value()) << typed;
        EXPECT_EQ(window->statusText, "");
    }
    user().typeCursorPosition(host.formatUnit(UnitType::Length, length / 1000, 3));
    EXPECT_EQ(view().cursorX, length) << "the shaft's end is a position";

    // Text that is no length on the shaft leaves the cursor where it was and says why.
    user().typeCursorPosition("40");
    for (const std::string typed : {"abc", "-1", "1e6", "12.5.3", ""}) {
        user().typeCursorPosition(typed);
        EXPECT_EQ(view().cursorX, 40) << typed;
        EXPECT_EQ(window->statusText, refusal(typed)) << typed;
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(PictureActionsTest, AClickOnTheSketchSelectsTheSectionDrawnThere) {
    open();
    ASSERT_GE(model().Count(), 2);
    const ShaftSketch& sketch = window->calculation().sketch;
    const double length = ShaftLayout(model()).totalLength();
    for (int16_t wanted = 1; wanted <= model().Count(); ++wanted) {
        double X = 0;
        while (X < 5000 && sketch.sectionAt(model(), length, X) != wanted) {
            X += 1;
        }
        user().sketchClick(X);
        EXPECT_EQ(window->shownSection(), wanted);
        EXPECT_EQ(sectionCell(2), host.formatUnit(UnitType::Length, section(wanted).Diameter(), 3));
    }
    // Off the shaft nothing changes.
    user().sketchClick(1);
    EXPECT_EQ(window->shownSection(), model().Count());
}

TEST_F(PictureActionsTest, TheSketchShowsItsLayerWithTheChecksNotchesUntilTheUserTurnsItOff) {
    open();
    const PictureAnnotations& layer = picShaft.annotations();
    ASSERT_FALSE(layer.empty());
    // Every notch the check evaluates but a plain surface carries its row number of the check.
    const std::vector<SketchNotchMark> notches = sketchNotchMarks(model(), CheckSettingsRecord{});
    ASSERT_FALSE(notches.empty());
    const auto triangles = std::count_if(layer.marks.begin(), layer.marks.end(), [](const AnnotationMark& m) {
        return m.shape == MarkShape::TriangleDown;
    });
    EXPECT_EQ(static_cast<size_t>(triangles), notches.size());
    const auto fixed = std::find_if(layer.texts.begin(), layer.texts.end(), [&](const AnnotationText& t) {
        return t.text.find(root.texts().texts.text(kFixedSupportTextId)) != std::string::npos;
    });
    EXPECT_NE(fixed, layer.texts.end());

    const std::vector<PictureLine> drawing = picShaft.lines();
    user().setViewOption(ViewOption::SketchDimensions, false);
    EXPECT_TRUE(picShaft.annotations().empty());
    EXPECT_EQ(picShaft.lines(), drawing);
    user().setViewOption(ViewOption::SketchDimensions, true);
    EXPECT_FALSE(picShaft.annotations().empty());
}

TEST_F(PictureActionsTest, TheSettingTurnsTheLayersOff) {
    settings.set(kAnnotationsSetting, "no");
    open();
    EXPECT_TRUE(picShaft.annotations().empty());
    EXPECT_FALSE(window->calculation().view.axesShown);
}

} // namespace
} // namespace zelm::testing
