#include "sketch/GraphAxes.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace zelm;

TEST(GraphAxes, RoundStepsTicksAndTheirTexts) {
    const struct {
        double span;
        int intervals;
        double step;
    } steps[] = {{1000, 4, 250 * 2}, {987.7, 4, 500}, {12.6, 3, 5}, {3e-4, 4, 1e-4},
                 {120, 10, 20},      {7, 1, 10},      {0, 4, 0}};
    for (const auto& c : steps) {
        EXPECT_DOUBLE_EQ(roundStep(c.span, c.intervals), c.step) << c.span << " / " << c.intervals;
    }
    EXPECT_EQ(tickValues(-898.2, 605.9, 500), (std::vector<double>{-1000, -500, 0, 500, 1000}));
    EXPECT_EQ(tickValues(0, 120, 20), (std::vector<double>{0, 20, 40, 60, 80, 100, 120}));
    // A bound a hair off a multiple is that multiple; no step, no ticks.
    EXPECT_EQ(tickValues(0, 120.00000000001, 20).back(), 120);
    EXPECT_TRUE(tickValues(0, 1, 0).empty());
    EXPECT_EQ(tickText(-1000, 500, "."), "-1000");
    EXPECT_EQ(tickText(0.0002, 1e-4, ","), "0,0002");
    EXPECT_EQ(tickText(-0.0, 5, "."), "0");
    EXPECT_EQ(tickText(2.5, 0.5, "."), "2.5");
}

TEST(GraphAxes, ValueTicksSpanTheCurveAndLieWhereTheCurveDrawsTheirValues) {
    GraphAxesInput in;
    in.width = 5000;
    in.height = 1000;
    in.left = 817;
    in.unitsPerMillimetre = 11;
    in.valueScale = 0.15;
    in.length = 300;
    in.sectionEnds = {50, 100, 300};
    in.smallest = -898.2, in.smallestAt = 88;
    in.largest = 605.9, in.largestAt = 0;
    in.unit = "N";
    in.triad = AxisTriad{{"x", "z", "y"}, false};
    const PictureAnnotations layer = graphAxes(in);

    std::vector<double> values;
    for (const AnnotationText& text : layer.texts) {
        if (text.anchor == TextAnchor::End) {
            values.push_back(std::stod(text.text));
            // Beside its tick: Y = H/2 - v * k.
            EXPECT_DOUBLE_EQ(text.at.y, 500 - values.back() * 0.15) << text.text;
            EXPECT_EQ(text.at.x, 817);
        }
    }
    ASSERT_GE(values.size(), 2u);
    const double step = values[1] - values[0];
    EXPECT_LE(values.front(), in.smallest);
    EXPECT_GT(values.front(), in.smallest - step);
    EXPECT_GE(values.back(), in.largest);
    EXPECT_LT(values.back(), in.largest + step);
    EXPECT_NE(std::find(values.begin(), values.end(), 0.0), values.end());

    // The x axis from 0 to the shaft's length; the extremes labelled where they lie.
    const auto labelled = [&](const std::string& shown) {
        return std::find_if(layer.texts.begin(), layer.texts.end(),
                            [&](const AnnotationText& t) { return t.text == shown; });
    };
    ASSERT_NE(labelled("0"), layer.texts.end());
    ASSERT_NE(labelled("300"), layer.texts.end());
    EXPECT_EQ(labelled("300")->at.x, 817 + 300 * 11);
    ASSERT_NE(labelled("max 605.9 N"), layer.texts.end());
    EXPECT_EQ(labelled("max 605.9 N")->at.x, 817);
    ASSERT_NE(labelled("min -898.2 N"), layer.texts.end());
    EXPECT_EQ(labelled("min -898.2 N")->at.x, 817 + 88 * 11);
    // Three section ends marked on the x axis.
    const auto ends = std::count_if(layer.lines.begin(), layer.lines.end(),
                                    [](const AnnotationLine& l) { return l.width == 1.5; });
    EXPECT_EQ(ends, 3);
    ASSERT_TRUE(layer.triad);
    EXPECT_EQ(layer.triad->labels[1], "z");
    EXPECT_FALSE(layer.triad->depthTowardsViewer);
}
