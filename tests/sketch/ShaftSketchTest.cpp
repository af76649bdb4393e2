/*
 * Checks how ShaftSketch draws a shaft. drawShaft sets picShaft's scale and draws onto it the
 * axes, one rectangle per section, support symbols and load arrows, and it records the support and
 * arrow segments it placed. It also draws a grey copy onto pictCalRes without clearing that
 * picture, so the graph drawn there remains. The selected section, support and load are blue and
 * everything else is black. Each drawing pass fails on its own: a support that cannot be placed
 * drops out, and the other passes still draw.
 */
#include "sketch/ShaftSketch.h"
#include "SketchFixture.h"
#include "model/ShaftLayout.h"

#include <gtest/gtest.h>

using namespace zelm;
using namespace zelm::testing;

namespace {

// Holds both pictures and a sketch bound to them. pictCalRes gets its 5000 x 1000 scale here
// because drawShaft only sets picShaft's scale.
struct Pictures {
    PictureRecorder picShaft{"picShaft", kPicShaftWidthTwips, kPicShaftHeightTwips};
    PictureRecorder pictCalRes{"pictCalRes", kPictCalResWidthTwips, kPictCalResHeightTwips};
    ShaftSketch sketch{picShaft, pictCalRes};

    Pictures() {
        pictCalRes.setScaleWidth(5000);
        pictCalRes.setScaleHeight(1000);
    }
    // By default section 1, support 2 and load 1 are selected, and the length passed is the
    // layout's total length.
    void draw(const ZELMShafts& shaft, int16_t section = 1, int16_t support = 2, int16_t load = 1) {
        sketch.drawShaft(shaft, ShaftLayout(shaft).totalLength(), section, support, load);
    }
};

// The vertical left edges of the section rectangles on picShaft (width 1, solid, not the axes).
std::vector<PictureLine> sectionLines(const PictureRecorder& picture) {
    // The axes are dash-dot, so a test for solid width-1 lines keeps only the section outlines.
    return linesWhere(
        picture, [](const PictureLine& line) { return line.width == 1 && line.style == LineStyle::Solid; });
}

} // namespace

TEST(ShaftSketch, SixSectionsOfFiftyMillimetresFillTheMiddleOfTheSketch) {
    Pictures pictures;
    const ZELMShafts shaft = makeShaft(std::vector<SectionSpec>(6, {50, 40}));
    pictures.draw(shaft);
    // The scale factor is 33 here. Each 50 mm section is 50 * 33 / 3 = 550 units wide, and the six
    // of them run from 817 to 817 + 3300 = 4117.
    EXPECT_DOUBLE_EQ(pictures.sketch.sketchOffset(shaft, 33), 817);
    EXPECT_EQ(pictures.picShaft.ScaleWidth(), 5000);
    EXPECT_EQ(pictures.picShaft.ScaleHeight(), 1000);

    // Axes first: the magenta shaft axis and the grey centre line, both dash-dot.
    const auto& lines = pictures.picShaft.lines();
    ASSERT_GE(lines.size(), 2u);
    // Every recorded line also carries the 5000 x 1000 scale it was drawn in.
    EXPECT_EQ(lines[0], (PictureLine{0, 500, 5000, 500, kMagenta, 1, LineStyle::DashDot, 5000, 1000}));
    EXPECT_EQ(lines[1], (PictureLine{2500, 0, 2500, 1000, kGreyText, 1, LineStyle::DashDot, 5000, 1000}));

    // Four edges per section, 550 units wide each, from 817 to 4117; section 1 selected.
    const auto edges = sectionLines(pictures.picShaft);
    ASSERT_EQ(edges.size(), 24u);
    for (int i = 0; i < 6; ++i) {
        const double left = 817 + 550 * i;
        const PictureLine& leftEdge = edges[4 * i];
        EXPECT_EQ(leftEdge.x1, left);
        EXPECT_EQ(leftEdge.y1, 300);
        EXPECT_EQ(leftEdge.y2, 700);
        EXPECT_EQ(edges[4 * i + 2].x1, left + 550);
        // Only section 1, the default selection, is blue.
        EXPECT_EQ(leftEdge.colour, i == 0 ? kBlue : kBlack);
    }
    EXPECT_EQ(edges.back().x2, 4117);

    // The supports stand at the two ends of the drawn shaft, the load in the middle of section 1.
    ASSERT_EQ(pictures.sketch.supportSymbols().size(), 2u);
    EXPECT_EQ(pictures.sketch.supportSymbols()[0], (SketchSegment{817, 500, 817, 625}));
    // The second support stands at the right end, 300 mm in: 817 + 33 * 300 / 3 = 4117. The symbol
    // segment runs from the axis at 500 down to 625.
    EXPECT_EQ(pictures.sketch.supportSymbols()[1], (SketchSegment{817 + 33 * 300 / 3.0, 500, 4117, 625}));
    ASSERT_EQ(pictures.sketch.loadArrows().size(), 1u);
    // The load sits 25 mm into section 1: 33 * 25 / 3 = 275. Its arrow runs from y 100 down to the
    // axis.
    EXPECT_EQ(pictures.sketch.loadArrows()[0], (SketchSegment{817 + 33 * 25 / 3.0, 100, 817 + 275, 500}));
}

TEST(ShaftSketch, SectionHeightIsFiveTimesTheDiameterCappedAtHalfTheSketch) {
    const struct {
        double diameterMm;
        double top, bottom;
    } cases[] = {{20, 400, 600},
                 {99, 5, 995},
                 {100, 20, 980},
                 {250, 20, 980},
                 {22.1, 390, 610} /* 110.5 rounds to the even 110 */,
                 {0.5, 498, 502}};
    for (const auto& c : cases) {
        Pictures pictures;
        pictures.draw(makeShaft({{120, c.diameterMm}}));
        const auto edges = sectionLines(pictures.picShaft);
        ASSERT_EQ(edges.size(), 4u);
        EXPECT_EQ(edges[0].y1, c.top) << c.diameterMm;
        EXPECT_EQ(edges[0].y2, c.bottom) << c.diameterMm;
    }
}

TEST(ShaftSketch, ShortShaftsStartAtTheFixedLeftEdge) {
    for (double length : {25.0, 10.0, 25.5}) {
        Pictures pictures;
        const ZELMShafts shaft = makeShaft({{length, 10}});
        pictures.draw(shaft);
        const double scale = sketchScaleFactor(5000, length);
        // Shafts of up to 25 mm start at the fixed x 1250. From 25.5 mm on, the start is whatever
        // sketchOffset gives.
        const double expected = length <= 25 ? 1250 : pictures.sketch.sketchOffset(shaft, scale);
        EXPECT_EQ(sectionLines(pictures.picShaft)[0].x1, expected) << length;
        EXPECT_EQ(pictures.sketch.supportSymbols()[0].x1, expected) << length;
    }
}

TEST(ShaftSketch, LongShaftsUseHalfTheLengthAsWidthAndWiderSymbols) {
    Pictures pictures;
    ZELMShafts shaft = makeShaft({{7000, 120}, {7000, 120}});
    pictures.draw(shaft);
    // At 14000 mm the scale width becomes half the length, 7000, and the scale factor drops to 1.
    EXPECT_EQ(pictures.picShaft.ScaleWidth(), 7000);
    EXPECT_EQ(sketchScaleFactor(7000, 14000), 1);
    // s = 1: each section Round(7000/3) = 2333 wide, offset (7000 - 2 * 2333) / 2 = 1167.
    const auto edges = sectionLines(pictures.picShaft);
    EXPECT_EQ(edges[0].x1, 1167);
    EXPECT_EQ(edges[2].x1, 1167 + 2333);

    const auto supportLines = linesOfWidth(pictures.picShaft, 4);
    ASSERT_EQ(supportLines.size(), 8u);
    // The support base is 220 units wide on a long shaft, against 110 on a standard one.
    EXPECT_EQ(supportLines[3].x1, 1167 - 110); // base of support 1
    EXPECT_EQ(supportLines[3].x2, 1167 + 110);
    const auto arrowLines = linesOfWidth(pictures.picShaft, 2);
    ASSERT_EQ(arrowLines.size(), 3u);
    // The load sits at 3500 mm, the middle of section 1, so x = 1167 + 3500 / 3. The arrow's
    // second line ends 100 units left of it and 100 above the axis.
    EXPECT_DOUBLE_EQ(arrowLines[1].x2, 1167 + 3500 / 3.0 - 100);
    EXPECT_EQ(arrowLines[1].y2, 400);

    // Just under 14 m the sketch keeps the standard width and the narrow symbols.
    Pictures shorter;
    // 13999.5 mm is below 14000, so the standard width and the narrow symbols stay.
    shorter.draw(makeShaft({{6999.5, 120}, {7000, 120}}));
    EXPECT_EQ(shorter.picShaft.ScaleWidth(), 5000);
    EXPECT_EQ(linesOfWidth(shorter.picShaft, 4)[3].x2 - linesOfWidth(shorter.picShaft, 4)[3].x1, 110);
}

TEST(ShaftSketch, OnlyTheSupportThatIsNotAxiallyRigidHasASecondBase) {
    Pictures pictures;
    ZELMShafts shaft = makeShaft(std::vector<SectionSpec>(6, {50, 40}));
    pictures.draw(shaft);
    // Support 2 (not rigid) gets the width-3 line 100 below its base, support 1 none.
    const auto secondBases = linesOfWidth(pictures.picShaft, 3);
    ASSERT_EQ(secondBases.size(), 1u);
    EXPECT_EQ(secondBases[0],
              (PictureLine{4117 - 55, 725, 4117 + 55, 725, kBlue, 3, LineStyle::Solid, 5000, 1000}));

    shaft.Supports(1).setAxiallyRigid(kFalse);
    shaft.Supports(2).setAxiallyRigid(kTrue);
    pictures.draw(shaft);
    const auto swapped = linesOfWidth(pictures.picShaft, 3);
    ASSERT_EQ(swapped.size(), 1u);
    EXPECT_EQ(swapped[0].x1, 817 - 55);
    // After the swap the second base moves to support 1 at 817. It stays black because the
    // selection is still support 2.
    EXPECT_EQ(swapped[0].colour, kBlack);
}

TEST(ShaftSketch, SelectedItemsAreBlueAndTheRestBlack) {
    ZELMShafts shaft = makeShaft(std::vector<SectionSpec>(3, {40, 30}));
    shaft.setLoadCount(2);
    // Load 2 sits 10 mm into section 2.
    shaft.Loads(2).setElementNumber(2);
    shaft.Loads(2).setloadDistance(0.01);

    const auto coloursOf = [](const std::vector<PictureLine>& lines, size_t perItem) {
        std::vector<Colour> colours;
        for (size_t i = 0; i < lines.size(); i += perItem) {
            colours.push_back(lines[i].colour);
        }
        return colours;
    };
    Pictures pictures;
    // Section lines come four per section, supports four per symbol and arrows three per load, so
    // every fourth or third line carries that item's colour.
    pictures.draw(shaft, 2, 1, 2);
    EXPECT_EQ(coloursOf(sectionLines(pictures.picShaft), 4), (std::vector<Colour>{kBlack, kBlue, kBlack}));
    EXPECT_EQ(coloursOf(linesOfWidth(pictures.picShaft, 4), 4), (std::vector<Colour>{kBlue, kBlack}));
    EXPECT_EQ(coloursOf(linesOfWidth(pictures.picShaft, 2), 3), (std::vector<Colour>{kBlack, kBlue}));

    // Drawing again with nothing selected leaves every item black.
    pictures.draw(shaft, 0, 0, 0);
    for (const PictureLine& line : pictures.picShaft.lines()) {
        EXPECT_NE(line.colour, kBlue);
    }
}

TEST(ShaftSketch, GreyCopyGoesBehindTheGraphWithoutClearingIt) {
    Pictures pictures;
    pictures.pictCalRes.Line(0, 500, 5000, 500, kMagenta, 1, LineStyle::Dot);
    const ZELMShafts shaft = makeShaft(std::vector<SectionSpec>(6, {50, 40}));
    pictures.draw(shaft);
    const PictureRecorder& graph = pictures.pictCalRes;
    ASSERT_FALSE(graph.lines().empty());
    // The magenta line drawn beforehand is still first, which shows that the copy is added without
    // a clear.
    EXPECT_EQ(graph.lines()[0].colour, kMagenta); // kept
    for (size_t i = 1; i < graph.lines().size(); ++i) {
        EXPECT_EQ(graph.lines()[i].colour, kGreyText);
    }
    // Per section: four edges at width 2 and two full-height boundary lines at width 1.
    const auto boundaries = linesWhere(
        graph, [](const PictureLine& line) { return line.width == 1 && line.style == LineStyle::Solid; });
    // Six sections give twelve full-height boundary lines, two per section.
    ASSERT_EQ(boundaries.size(), 12u);
    EXPECT_EQ(boundaries[0], (PictureLine{817, 0, 817, 1000, kGreyText, 1, LineStyle::Solid, 5000, 1000}));
    EXPECT_EQ(boundaries[1].x1, 817 + 550);
    // Edges (24), triangles without stems (2 x 3), one double base, one arrow (3).
    EXPECT_EQ(linesOfWidth(graph, 2).size(), 24u + 6u + 1u + 3u);
    const auto stems =
        linesWhere(graph, [](const PictureLine& line) { return line.x1 == line.x2 && line.y1 == 500; });
    EXPECT_TRUE(stems.empty());
}

TEST(ShaftSketch, AFailingPassEndsSilentlyAndTheOthersStillDraw) {
    Pictures pictures;
    ZELMShafts shaft = makeShaft(std::vector<SectionSpec>(2, {60, 30}));
    // A support standing on a section beyond the model's capacity cannot be placed.
    shaft.Supports(2).setElementNumber(30);
    pictures.draw(shaft);
    // Only support 1 is drawn, yet the load and both sections still draw.
    EXPECT_EQ(pictures.sketch.supportSymbols().size(), 1u);
    EXPECT_EQ(linesOfWidth(pictures.picShaft, 4).size(), 4u);
    EXPECT_EQ(pictures.sketch.loadArrows().size(), 1u);
    EXPECT_EQ(sectionLines(pictures.picShaft).size(), 8u);

    // A shaft of length 0 has no scale: only the axes are drawn.
    Pictures empty;
    ZELMShafts zero = makeShaft({{10, 10}});
    // A length of 0 leaves no scale factor, so only the two axes are drawn and the graph copy is
    // not drawn at all.
    empty.sketch.drawShaft(zero, 0.0, 1, 1, 1);
    EXPECT_EQ(empty.picShaft.lines().size(), 2u);
    EXPECT_TRUE(empty.pictCalRes.lines().empty());
}
