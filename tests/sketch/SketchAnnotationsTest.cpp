#include "SketchFixture.h"
#include "model/ShaftLayout.h"
#include "sketch/PictureWriters.h"
#include "sketch/ShaftSketch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

using namespace zelm;
using namespace zelm::testing;

namespace {

// 60 mm of Ø30, a 90 mm cone from Ø25 to Ø30, 150 mm of Ø40: 300 mm, s = 33, drawn from 850 with
// the section edges at 850, 1510, 2500 and 4150. Load 1 (Fy -2000 N) in section 1, load 2
// (Fy +1000 N, Fz -500 N) at 100 mm into section 3, load 3 without any force.
ZELMShafts annotatedShaft() {
    ZELMShafts shaft = makeShaft({{60, 30}, {90, 25}, {150, 40}});
    shaft.Section1(2).setSectionType(4);
    shaft.Section1(2).setSecondConeDiameter(0.030);
    shaft.setLoadCount(3);
    shaft.Loads(1).setRadialForce_XYPlane(-2000);
    shaft.Loads(2) = ShaftsLoads{};
    shaft.Loads(2).setElementNumber(3);
    shaft.Loads(2).setloadDistance(0.100);
    shaft.Loads(2).setRadialForce_XYPlane(1000);
    shaft.Loads(2).setRadialForce_XZPlane(-500);
    shaft.Loads(3) = ShaftsLoads{};
    shaft.Loads(3).setElementNumber(2);
    return shaft;
}

struct Sketch {
    PictureRecorder picShaft{"picShaft", kPicShaftWidthTwips, kPicShaftHeightTwips};
    PictureRecorder pictCalRes{"pictCalRes", kPictCalResWidthTwips, kPictCalResHeightTwips};
    ShaftSketch sketch{picShaft, pictCalRes};

    explicit Sketch(bool shown) {
        sketch.annotations.shown = shown;
        sketch.annotations.fixedSupport = "fixed";
        sketch.annotations.floatingSupport = "floating";
        sketch.annotations.notches = {{4, 60, 60}, {7, 200, 250}};
    }
    const PictureAnnotations& draw(const ZELMShafts& shaft) {
        sketch.drawShaft(shaft, ShaftLayout(shaft).totalLength(), 1, 1, 1);
        return picShaft.annotations();
    }
};

std::optional<AnnotationText> textNamed(const PictureAnnotations& layer, const std::string& text) {
    const auto found = std::find_if(layer.texts.begin(), layer.texts.end(),
                                    [&](const AnnotationText& t) { return t.text == text; });
    return found == layer.texts.end() ? std::nullopt : std::optional<AnnotationText>(*found);
}

bool hasLine(const PictureAnnotations& layer, double x1, double y1, double x2, double y2) {
    return std::any_of(layer.lines.begin(), layer.lines.end(), [&](const AnnotationLine& line) {
        return line.from.x == x1 && line.from.y == y1 && line.to.x == x2 && line.to.y == y2;
    });
}

} // namespace

TEST(SketchAnnotations, DimensionsNumbersAndTheConeAsACone) {
    Sketch pictures(true);
    const PictureAnnotations& layer = pictures.draw(annotatedShaft());
    EXPECT_EQ(layer.scaleWidth, 5000);
    EXPECT_EQ(layer.scaleHeight, 1000);

    // Section numbers over each section's middle, diameters (the cone's both), lengths and total.
    for (const auto& [text, x] : std::vector<std::pair<std::string, double>>{{"1", 1180},
                                                                             {"2", 2005},
                                                                             {"3", 3325},
                                                                             {"\u00D830", 1180},
                                                                             {"\u00D825\u201330", 2005},
                                                                             {"\u00D840", 3325},
                                                                             {"60", 1180},
                                                                             {"90", 2005},
                                                                             {"150", 3325},
                                                                             {"300", 2500}}) {
        const auto found = textNamed(layer, text);
        ASSERT_TRUE(found) << text;
        EXPECT_EQ(found->at.x, x) << text;
    }
    // The cone's slanted outline from half-height 125 (Ø25) to 150 (Ø30), above and below.
    EXPECT_TRUE(hasLine(layer, 1510, 375, 2500, 350));
    EXPECT_TRUE(hasLine(layer, 1510, 625, 2500, 650));
    // The chain of lengths: a dimension line with arrowheads from edge to edge.
    const auto chain = std::find_if(layer.lines.begin(), layer.lines.end(), [](const AnnotationLine& line) {
        return line.from.x == 2500 && line.to.x == 4150 && line.arrowAtFrom && line.arrowAtTo;
    });
    EXPECT_NE(chain, layer.lines.end());
}

TEST(SketchAnnotations, LoadsByDirectionAndSizeSupportsByKindAndNumberedNotches) {
    Sketch pictures(true);
    const ZELMShafts shaft = annotatedShaft();
    const PictureAnnotations& layer = pictures.draw(shaft);
    const ShaftLayout layout(shaft);
    const double x1 = 850 + 33 * layout.loadPosition(1) / 3, x2 = 850 + 33 * layout.loadPosition(2) / 3;

    // -2000 N, the largest: the longest arrow, from above onto the axis; +1000 N from below, its
    // length between the shortest (120) and the longest (330) by its size.
    EXPECT_TRUE(hasLine(layer, x1, 500 - 330, x1, 500));
    EXPECT_TRUE(hasLine(layer, x2, 500 + 120 + 210 * 0.5, x2, 500));
    const auto arrows = std::count_if(layer.lines.begin(), layer.lines.end(),
                                      [](const AnnotationLine& line) { return line.width == 2.0; });
    EXPECT_EQ(arrows, 2) << "the load without forces has no arrow";
    // Fz -500 N points away from the viewer: a circled cross at load 2, the only mark of xz.
    ASSERT_EQ(std::count_if(layer.marks.begin(), layer.marks.end(),
                            [](const AnnotationMark& m) { return m.shape != MarkShape::TriangleDown; }),
              1);
    const auto cross = std::find_if(layer.marks.begin(), layer.marks.end(), [](const AnnotationMark& m) {
        return m.shape == MarkShape::CircleCross;
    });
    ASSERT_NE(cross, layer.marks.end());
    EXPECT_EQ(cross->at.x, x2);
    EXPECT_TRUE(textNamed(layer, "F2z -500 N"));
    EXPECT_TRUE(textNamed(layer, "F1y -2000 N"));

    // Support 1 is axially rigid, support 2 is not.
    EXPECT_TRUE(textNamed(layer, "1 fixed"));
    EXPECT_TRUE(textNamed(layer, "2 floating"));

    // Notch 4 at the shoulder (60 mm: the section edge at 1510), notch 7 in the middle of its
    // extent (225 mm: 75 mm into section 3), each on the upper outline of the wider side.
    const auto shoulder = textNamed(layer, "4");
    ASSERT_TRUE(shoulder);
    EXPECT_EQ(shoulder->at.x, 1510);
    EXPECT_EQ(shoulder->at.y, 500 - 150);
    const auto extent = textNamed(layer, "7");
    ASSERT_TRUE(extent);
    EXPECT_DOUBLE_EQ(extent->at.x, 2500 + 75 * 33 / 3.0);
    EXPECT_EQ(extent->at.y, 500 - 200);
}

TEST(SketchAnnotations, TheLayerLeavesTheDrawingAsItIsAndAClearRemovesIt) {
    const ZELMShafts shaft = annotatedShaft();
    Sketch annotated(true), plain(false);
    annotated.draw(shaft);
    plain.draw(shaft);
    EXPECT_FALSE(annotated.picShaft.annotations().empty());
    EXPECT_TRUE(plain.picShaft.annotations().empty());
    EXPECT_EQ(annotated.picShaft.lines(), plain.picShaft.lines());
    EXPECT_EQ(pictureOperationsText(annotated.picShaft), pictureOperationsText(plain.picShaft));
    EXPECT_TRUE(annotated.pictCalRes.annotations().empty()) << "the graph's copy is not annotated";

    annotated.picShaft.Cls();
    EXPECT_TRUE(annotated.picShaft.annotations().empty());
}

TEST(SketchAnnotations, AClickFindsTheSectionDrawnThere) {
    Sketch pictures(true);
    const ZELMShafts shaft = annotatedShaft();
    pictures.draw(shaft);
    for (const auto& [X, section] : std::vector<std::pair<double, int16_t>>{
             {849, 0}, {850, 1}, {1509, 1}, {1511, 2}, {2499, 2}, {4150, 3}, {4151, 0}}) {
        EXPECT_EQ(pictures.sketch.sectionAt(shaft, 300, X), section) << X;
    }
}

TEST(SketchAnnotations, TheSvgImageDrawsTheLayerOverThePicture) {
    Sketch pictures(true);
    pictures.draw(annotatedShaft());
    const std::string svg = pictureSvg(pictures.picShaft, {}, 0.0, 2.0);
    EXPECT_NE(svg.find("width=\"988\" height=\"248\""), std::string::npos);
    const auto layer = svg.find("<g class=\"annotations\">");
    ASSERT_NE(layer, std::string::npos);
    // Texts on a white halo; arrowheads as filled polygons; "1 fixed" at 1/5000 of 988 pixels.
    EXPECT_NE(svg.find(">1 fixed</text>", layer), std::string::npos);
    EXPECT_NE(svg.find("paint-order=\"stroke\"", layer), std::string::npos);
    EXPECT_NE(svg.find("<polygon points=", layer), std::string::npos);

    Sketch plain(false);
    plain.draw(annotatedShaft());
    EXPECT_EQ(pictureSvg(plain.picShaft).find("annotations"), std::string::npos);
}
