/*
 * Checks the recorder and the two writers that turn its record into text and SVG. PictureRecorder
 * stores each line together with the scale in effect when it was drawn. It also stores named line
 * controls, which Cls leaves in place. pictureOperationsText writes one text line per operation,
 * and writes a "picture" line again whenever the scale changes before a line. pictureSvg maps user
 * coordinates onto pixels at 15 twips per pixel, adds a caption strip, and joins touching segments
 * of one style into polylines, which an optional tolerance can thin.
 */
#include "sketch/PictureWriters.h"
#include "support/ZelmError.h"

#include <gtest/gtest.h>

using namespace zelm;

TEST(PictureRecorder, ClearKeepsControlsAndRefusesAZeroScale) {
    PictureRecorder picture("pictCalRes", kPictCalResWidthTwips, kPictCalResHeightTwips);
    // 10710 twips at 15 twips per pixel is the 714 pixels that the SVG tests draw across.
    EXPECT_EQ(picture.ScaleWidth(), 10710); // a fresh picture counts in twips
    picture.setLineControl("lineDrag", {5, 0, 5, 10, true, kCursorColour, 1});
    picture.Line(0, 0, 1, 1, kBlack, 1, LineStyle::Solid);
    picture.Cls();
    EXPECT_TRUE(picture.lines().empty());
    EXPECT_EQ(picture.lineControl("lineDrag").x1, 5);
    // A control name that was never set throws instead of returning a default.
    EXPECT_THROW(picture.lineControl("shLineDrag"), ZelmError);
    EXPECT_THROW(picture.setScaleWidth(0), ZelmError);
    // 1e308 * 10 overflows to infinity, which Line refuses instead of recording.
    EXPECT_THROW(picture.Line(0, 0, 1e308 * 10, 1, kBlack, 1, LineStyle::Solid), ZelmError);
}

TEST(PictureWriters, OperationTextKeepsEachLineWithItsScale) {
    PictureRecorder picture("pictCalRes", kPictCalResWidthTwips, kPictCalResHeightTwips);
    picture.Cls();
    picture.setScaleWidth(5000);
    picture.setScaleHeight(1000);
    picture.Line(0, 500, 5000, 500, kMagenta, 1, LineStyle::Dot);
    picture.setScaleWidth(2500.5);
    picture.Line(817, 0.1, 1e-05, -0.0, rgbColour(1, 2, 3), 3, LineStyle::DashDot);
    picture.setLineControl("lineDrag", {2500, 0, 2500, 1000, false, kCursorColour, 1});
    // The first header carries the scale of the first line even though the clear came before it.
    // Rescaling to 2500.5 emits a new header before the next line. -0.0 is written as 0 and 1e-05
    // keeps its exponent. Controls come last, with their visibility written as 0.
    EXPECT_EQ(pictureOperationsText(picture), "picture pictCalRes 5000 1000\n"
                                              "clear pictCalRes\n"
                                              "line pictCalRes 0 500 5000 500 #FF00FF 1 dot\n"
                                              "picture pictCalRes 2500.5 1000\n"
                                              "line pictCalRes 817 0.1 1e-05 0 #010203 3 dashdot\n"
                                              "control lineDrag 2500 0 2500 1000 0\n");
}

TEST(PictureWriters, SvgMapsUserCoordinatesOntoThePictureInPixels) {
    PictureRecorder picture("picShaft", kPicShaftWidthTwips, kPicShaftHeightTwips);
    picture.setScaleWidth(5000);
    picture.setScaleHeight(1000);
    picture.Line(0, 500, 5000, 500, kMagenta, 1, LineStyle::DashDot);
    picture.Line(2500, 0, 2500, 1000, kBlue, 4, LineStyle::Solid);
    picture.setLineControl("hidden", {1, 1, 2, 2, false, kCursorColour, 1});
    picture.setAxisGlyph("X", "Y", "<Z>");
    // The second argument holds the caption lines written in the strip under the picture.
    const std::string svg = pictureSvg(picture, {"x = 12 & more"});

    // 7410 x 1860 twips is 494 x 124 pixels; a caption strip goes under the picture.
    EXPECT_NE(svg.find("width=\"494\" height=\"148\""), std::string::npos);
    EXPECT_NE(svg.find("<rect x=\"0\" y=\"0\" width=\"494\" height=\"124\" fill=\"#FFFFFF\"/>"),
              std::string::npos);
    // y 500 of 1000 lands at 62 of 124 pixels, and x 5000 fills all 494. Dash-dot becomes the dash
    // array 9 3 2 3.
    EXPECT_NE(svg.find("<line x1=\"0\" y1=\"62\" x2=\"494\" y2=\"62\" stroke=\"#FF00FF\" stroke-width=\"1\" "
                       "stroke-dasharray=\"9 3 2 3\""),
              std::string::npos);
    EXPECT_NE(
        svg.find("<line x1=\"247\" y1=\"0\" x2=\"247\" y2=\"124\" stroke=\"#0000FF\" stroke-width=\"4\"/>"),
        std::string::npos);
    // A control that is set invisible is not drawn, so its colour does not appear anywhere in the
    // SVG.
    EXPECT_EQ(svg.find("#F939D8"), std::string::npos); // the hidden control is not drawn
    // Axis glyphs and captions are XML-escaped.
    EXPECT_NE(svg.find("&lt;Z&gt;"), std::string::npos);
    EXPECT_NE(svg.find(">x = 12 &amp; more</text>"), std::string::npos);
}

TEST(PictureWriters, SvgJoinsACurveIntoOnePolyline) {
    PictureRecorder picture("pictCalRes", kPictCalResWidthTwips, kPictCalResHeightTwips);
    picture.setScaleWidth(5000);
    picture.setScaleHeight(1000);
    picture.Line(0, 500, 2500, 400, kBlue, 3, LineStyle::Solid);
    picture.Line(2500, 400, 5000, 500, kBlue, 3, LineStyle::Solid);
    picture.Line(5000, 500, 5000, 0, kGreyText, 3, LineStyle::Solid); // another colour: a line of its own
    const std::string svg = pictureSvg(picture);
    // The two blue segments meet at 2500,400 and join into one polyline. x 2500 of 5000 over 714
    // pixels gives 357, and y 400 of 1000 over 150 pixels gives 60.
    EXPECT_NE(svg.find("<polyline points=\"0,75 357,60 714,75\" stroke=\"#0000FF\" stroke-width=\"3\""),
              std::string::npos)
        << svg;
    EXPECT_NE(svg.find("<line x1=\"714\" y1=\"75\" x2=\"714\" y2=\"0\" stroke=\"#808080\""),
              std::string::npos);
}

TEST(PictureWriters, SvgThinsACurveOnlyWithinItsTolerance) {
    // User coordinates in pixels: 714 x 150.
    PictureRecorder picture("pictCalRes", kPictCalResWidthTwips, kPictCalResHeightTwips);
    picture.setScaleWidth(714);
    picture.setScaleHeight(150);
    // A straight run of 100 steps, then a corner, then points 0.005 and 0.02 px off a straight run.
    double x = 0, y = 100;
    auto to = [&](double nextX, double nextY) {
        picture.Line(x, y, nextX, nextY, kBlue, 3, LineStyle::Solid);
        x = nextX;
        y = nextY;
    };
    for (int i = 1; i <= 100; ++i) {
        to(i, 100 - i * 0.5);
    }
    to(110, 50);
    to(120, 50.005);
    to(130, 50);
    to(140, 50.02);
    to(150, 50);

    const std::string all = pictureSvg(picture);
    // With no tolerance every step of the straight run stays in the polyline.
    EXPECT_NE(all.find("<polyline points=\"0,100 1,99.5 2,99 "), std::string::npos) << all;

    // At 0.01 px the straight run collapses to its ends 0,100 and 100,50. Point 110,50 lies on the
    // line to 130,50, and 120,50.005 is only 0.005 off it, so both go. Point 140,50.02 is 0.02 off
    // and stays.
    const std::string thinned = pictureSvg(picture, {}, 0.01);
    EXPECT_NE(thinned.find("<polyline points=\"0,100 100,50 130,50 140,50.02 150,50\""), std::string::npos)
        << thinned;
}
