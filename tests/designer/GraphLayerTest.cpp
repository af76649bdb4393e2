// The axes layer over the result graph: ticks that span the curve's values where the curve draws
// them, the triad of the plane drawn, the three planes on one scale, and a graph without the layer
// drawn exactly as with it.
#include "ResultViewFixture.h"
#include "sketch/PictureWriters.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <regex>

using namespace zelm;
using namespace zelm::testing;

namespace {

struct Tick {
    double value;
    double yPixels;
};

// The value axis's labels in an SVG image of the graph: the layer's texts anchored at their end.
std::vector<Tick> valueTicks(const std::string& svg) {
    std::vector<Tick> ticks;
    const std::regex label(R"re(<text x="[-0-9.]+" y="([-0-9.]+)" text-anchor="end"[^>]*>([^<]*)</text>)re");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), label); it != std::sregex_iterator(); ++it) {
        ticks.push_back({std::stod((*it)[2].str()), std::stod((*it)[1].str())});
    }
    return ticks;
}

} // namespace

TEST(GraphLayer, EveryKindsSvgHasValueTicksSpanningItsCurveAtTheCurvesHeights) {
    ResultPage page(threeHundredMillimetreShaft());
    ResultView& view = *page.view;
    for (int16_t kind = 0; kind < 8; ++kind) {
        view.optGraph_Click(kind);
        ASSERT_TRUE(view.plottedRange) << kind;
        const auto range = *view.plottedRange;
        const std::vector<Tick> ticks = valueTicks(pictureSvg(page.pictCalRes));
        if (range.smallest == 0 && range.largest == 0) {
            // No torque on this shaft: the zero tick alone.
            ASSERT_EQ(ticks.size(), 1u) << kind;
            EXPECT_EQ(ticks[0].value, 0) << kind;
            continue;
        }
        ASSERT_GE(ticks.size(), 2u) << kind;
        const double step = ticks[1].value - ticks[0].value;
        EXPECT_GT(step, 0) << kind;
        // From the tick at or below the smallest value (or 0) to the one at or above the largest,
        // as far as the picture shows them (500 units each side of the zero line).
        const auto beyondPicture = [&](double value) { return std::fabs(value) * range.valueScale > 500; };
        const double low = std::min(range.smallest, 0.0), high = std::max(range.largest, 0.0);
        EXPECT_TRUE(ticks.front().value <= low || beyondPicture(ticks.front().value - step)) << kind;
        EXPECT_GT(ticks.front().value, low - step) << kind;
        EXPECT_TRUE(ticks.back().value >= high || beyondPicture(ticks.back().value + step)) << kind;
        EXPECT_LT(ticks.back().value, high + step) << kind;
        for (const Tick& tick : ticks) {
            // 150 pixels for the picture's 1000 units; the label's baseline 3 pixels below the tick.
            const double curveY = (500 - tick.value * range.valueScale) * 0.15;
            EXPECT_NEAR(tick.yPixels, curveY + 3, 0.006) << kind << ": " << tick.value;
        }
    }
}

TEST(GraphLayer, TheTriadShowsThePlaneDrawn) {
    ResultPage page(threeHundredMillimetreShaft());
    page.texts.setText(69, "x");
    page.texts.setText(70, "y");
    page.texts.setText(71, "z");
    ResultView& view = *page.view;
    view.optGraph_Click(1);
    const struct {
        int16_t plane;
        std::array<std::string, 3> labels;
        bool towardsViewer;
    } cases[] = {{0, {"x", "y", "z"}, true}, {1, {"x", "z", "y"}, false}, {2, {"x", "y/z", ""}, true}};
    for (const auto& c : cases) {
        view.optPlane_Click(c.plane);
        const auto& triad = page.pictCalRes.annotations().triad;
        ASSERT_TRUE(triad) << c.plane;
        EXPECT_EQ(triad->labels, c.labels);
        EXPECT_EQ(triad->depthTowardsViewer, c.towardsViewer);
    }
}

TEST(GraphLayer, PlanesAlikeShareOneScale) {
    ResultPage page(threeHundredMillimetreShaft());
    ResultView& view = *page.view;
    for (int16_t kind : {0, 1, 3}) {
        view.optGraph_Click(kind);
        std::array<double, 3> own{}, alike{};
        for (int16_t plane = 0; plane < 3; ++plane) {
            view.planesAlike = false;
            view.optPlane_Click(plane);
            own[static_cast<size_t>(plane)] = view.plottedRange->valueScale;
            view.planesAlike = true;
            view.redrawGraph();
            alike[static_cast<size_t>(plane)] = view.plottedRange->valueScale;
        }
        // Fy 1000 N against Fz -400 N: each plane on its own is scaled apart; alike, all three take
        // one scale that leaves room for every plane's curve.
        EXPECT_NE(own[0], own[1]) << kind;
        for (size_t plane = 0; plane < 3; ++plane) {
            EXPECT_DOUBLE_EQ(alike[plane], alike[0]) << kind;
            EXPECT_LE(alike[plane], own[plane]) << kind;
        }
        view.planesAlike = false;
    }
}

TEST(GraphLayer, WithoutTheAxesTheGraphIsDrawnAsWithThem) {
    ResultPage page(threeHundredMillimetreShaft());
    ResultView& view = *page.view;
    view.optGraph_Click(1);
    EXPECT_FALSE(page.pictCalRes.annotations().empty());
    const std::vector<PictureLine> withAxes = page.pictCalRes.lines();
    view.axesShown = false;
    view.redrawGraph();
    EXPECT_TRUE(page.pictCalRes.annotations().empty());
    EXPECT_EQ(page.pictCalRes.lines(), withAxes);
}
