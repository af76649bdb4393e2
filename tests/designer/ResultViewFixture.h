// A results page without a window: a shaft, its calculation, the two pictures, the sketch, the
// embedded host and a message recorder around one ResultView.
#pragma once

#include "calc/CalculationState.h"
#include "designer/ResultView.h"
#include "host/EmbeddedHost.h"
#include "model/ShaftLayout.h"
#include "results/ResultTables.h"
#include "sketch/PictureRecorder.h"
#include "sketch/SketchFixture.h"
#include "support/RecordingMessages.h"
#include "support/Settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace zelm::testing {

struct ResultPage {
    RunState run;
    CalculationState calculation;
    ResultTables tables;
    PictureRecorder picShaft{"picShaft", kPicShaftWidthTwips, kPicShaftHeightTwips};
    PictureRecorder pictCalRes{"pictCalRes", kPictCalResWidthTwips, kPictCalResHeightTwips};
    ShaftSketch sketch{picShaft, pictCalRes};
    MapSettingsReader settings;
    std::unique_ptr<FixedLocaleSource> locale;
    std::unique_ptr<EmbeddedHost> host;
    RecordingMessages messages;
    LocalisedTexts texts;
    std::unique_ptr<ResultView> view;

    // The shaft is calculated as the Calculate command does and the results page is reset.
    explicit ResultPage(const ZELMShafts& shaft, const std::string& decimalSeparator = ".") {
        locale = std::make_unique<FixedLocaleSource>(decimalSeparator);
        host = std::make_unique<EmbeddedHost>(settings, *locale);
        texts.setText(kMomentUnitTextId, "N·m");
        run.shaftModel() = shaft;
        view = std::make_unique<ResultView>(
            ResultViewContext{run, calculation, tables, sketch, pictCalRes, *host, messages, texts, *locale});
        sketch.drawShaft(run.shaftModel(), length(), 1, 2, 1);
        EXPECT_EQ(calculateWork(run, calculation, tables, messages, MaterialDefaults::AsChosen),
                  CalculateOutcome::Calculated);
        view->resetResultView();
        view->showResultsPageCursor();
    }

    double length() { return ShaftLayout(run.shaftModel()).totalLength(); }

    PointForceInputs inputs() { return PointForceInputs::capture(run.shaftModel(), calculation); }

    // The curve: blue lines of width 3.
    std::vector<PictureLine> curve() const {
        return linesWhere(pictCalRes,
                          [](const PictureLine& line) { return line.colour == kBlue && line.width == 3; });
    }
    // The curve's points from left to right.
    std::vector<std::pair<double, double>> curvePoints() const {
        std::vector<std::pair<double, double>> points;
        for (const PictureLine& line : curve()) {
            if (points.empty()) {
                points.emplace_back(line.x1, line.y1);
            }
            points.emplace_back(line.x2, line.y2);
        }
        return points;
    }
    // Smallest and largest y of the curve.
    std::pair<double, double> curveExtent() const {
        const auto points = curvePoints();
        double low = points.front().second, high = low;
        for (const auto& point : points) {
            low = std::min(low, point.second);
            high = std::max(high, point.second);
        }
        return {low, high};
    }
};

// Six sections of 50 mm, 40 mm thick: s = 33, drawn from 817 to 4117.
inline ZELMShafts threeHundredMillimetreShaft() {
    ZELMShafts shaft = makeShaft(std::vector<SectionSpec>(6, {50, 40}));
    shaft.Loads(1).setRadialForce_XYPlane(1000);
    shaft.Loads(1).setRadialForce_XZPlane(-400);
    return shaft;
}

} // namespace zelm::testing
