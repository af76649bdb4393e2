// The result graphs: samples, vertical scale and the curve on the result picture.
#include "results/GraphPlot.h"

#include "model/ShaftLayout.h"
#include "support/Arithmetic.h"
#include "support/DecimalCharacter.h"
#include "support/ZelmError.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace zelm {

namespace {

// Force and shear are sampled 15 times per millimetre, the other point evaluations 10 times, on
// shafts up to this length (mm); longer shafts once per millimetre.
constexpr double kFineSamplingLength = 500.0;
// The zero test of rotation and deflection rounds to six decimals.
constexpr const char* kSixDecimals = "0.000000";
// The curve keeps this many units of the picture's height free.
constexpr double kGraphMargin = 100.0;

// Which of the sketch's scale the picture takes, and when.
enum class ScaleTaken { WidthAndHeight, Width, Nothing, WidthAfterZeroLine };

struct PlotRule {
    double divisor;
    bool clampTop;
    bool clampBottom;
    ScaleTaken scale;
    bool roundedZeroTest; // rotation and deflection test top and bottom at six decimals
};

struct Samples {
    std::vector<double> positions; // mm
    std::vector<double> values;
    size_t rangeCount = 0; // how many of the samples (from the first) decide top and bottom
    size_t drawCount = 0;  // how many of the samples (from the first) the curve runs through
};

// An evaluation in the plane, or the resultant of both planes; 0 for no plane.
template <typename InPlane> double byPlane(int16_t plane, InPlane&& inPlane) {
    switch (plane) {
    case GraphPlane::XY:
        return inPlane(Plane::XY);
    case GraphPlane::XZ:
        return inPlane(Plane::XZ);
    case GraphPlane::Sum: {
        const double a = inPlane(Plane::XY);
        const double b = inPlane(Plane::XZ);
        return checkedResult(std::sqrt(checkedResult(a * a + b * b)));
    }
    default:
        return 0.0;
    }
}

// Samples every 1/finePerMillimetre mm on shafts up to 500 mm, else every millimetre.
Samples pointSamples(double length, double finePerMillimetre, const std::function<double(double)>& value) {
    if (!(length <= kMaxSampledLength)) {
        throw ZelmError(ErrorKind::Overflow, "shaft too long to sample");
    }
    const double perMillimetre = length > kFineSamplingLength ? 1.0 : finePerMillimetre;
    Samples samples;
    for (double i = 0;; ++i) {
        const double x = i / perMillimetre;
        if (x > length) {
            break;
        }
        samples.positions.push_back(x);
        samples.values.push_back(value(x));
    }
    samples.rangeCount = samples.values.size();
    samples.drawCount = samples.values.size();
    return samples;
}

Samples tableSamples(const ResultTables& tables, double length, bool rangeIncludesEnd,
                     const std::vector<double>* values) {
    if (!(length <= kMaxSampledLength)) {
        throw ZelmError(ErrorKind::Overflow, "shaft too long to sample");
    }
    Samples samples;
    const double rangeEnd = rangeIncludesEnd ? length : length - 1;
    for (double k = 0; k <= rangeEnd; ++k) {
        samples.positions.push_back(k);
        samples.values.push_back(values ? tableValueAt(tables, *values, k) : 0.0);
        if (k <= length - 1) {
            samples.drawCount = samples.values.size();
        }
    }
    samples.rangeCount = samples.values.size();
    return samples;
}

PlotRule ruleOf(GraphKind kind) {
    switch (kind) {
    case GraphKind::Force:
    case GraphKind::Shear:
        return {4.0, true, true, ScaleTaken::WidthAndHeight, false};
    case GraphKind::Moment:
    case GraphKind::Bend:
        return {2.0, false, false, ScaleTaken::Width, false};
    case GraphKind::Rotation:
        return {2.0, true, true, ScaleTaken::Nothing, true};
    case GraphKind::Deflection:
        return {2.0, true, false, ScaleTaken::Nothing, true};
    case GraphKind::Torsion:
    case GraphKind::Tension:
        return {3.5, false, false, ScaleTaken::WidthAfterZeroLine, false};
    default:
        throw ZelmError(ErrorKind::InvalidValue, "no graph of this kind");
    }
}

Samples samplesOf(const GraphInputs& in, GraphKind kind, int16_t plane, double length) {
    switch (kind) {
    case GraphKind::Rotation:
        return tableSamples(in.tables, length, false, graphTable(in.tables, kind, plane));
    case GraphKind::Deflection:
        return tableSamples(in.tables, length, true, graphTable(in.tables, kind, plane));
    default:
        break;
    }
    const PointForceInputs inputs = pointInputs(in.shaft, in.calculation, in.tables);
    switch (kind) {
    case GraphKind::Force:
    case GraphKind::Shear:
        return pointSamples(length, 15.0, [&](double x) { return forceGraphValue(inputs, kind, plane, x); });
    case GraphKind::Moment:
    case GraphKind::Bend:
        return pointSamples(length, 10.0, [&](double x) { return momentGraphValue(inputs, kind, plane, x); });
    case GraphKind::Torsion:
        return pointSamples(length, 10.0, [&](double x) { return torsionalStressAt(inputs, x); });
    default:
        return pointSamples(length, 10.0, [&](double x) { return axialStressAt(inputs, x); });
    }
}

} // namespace

double forceGraphValue(const PointForceInputs& inputs, GraphKind kind, int16_t plane, double x) {
    return byPlane(plane, [&](Plane p) {
        switch (kind) {
        case GraphKind::Force:
            return shearForceAt(inputs, x, p);
        case GraphKind::Shear:
            return shearStressAt(inputs, x, p);
        default:
            return 0.0;
        }
    });
}

double momentGraphValue(const PointForceInputs& inputs, GraphKind kind, int16_t plane, double x) {
    return byPlane(plane, [&](Plane p) {
        return kind == GraphKind::Bend ? bendingStressAt(inputs, x, p) : bendingMomentAt(inputs, x, p);
    });
}

const std::vector<double>* graphTable(const ResultTables& tables, GraphKind kind, int16_t plane) {
    // The quantity's first column in kResultTableColumns; its planes follow in order.
    std::size_t first = 0;
    switch (kind) {
    case GraphKind::Moment:
        first = 0;
        break;
    case GraphKind::Rotation:
        first = 3;
        break;
    case GraphKind::Deflection:
        first = 6;
        break;
    default:
        return nullptr;
    }
    if (plane < GraphPlane::XY || plane > GraphPlane::Sum) {
        return nullptr;
    }
    return &(tables.*kResultTableColumns[first + static_cast<std::size_t>(plane - GraphPlane::XY)]);
}

void plotGraph(const GraphInputs& in, GraphKind kind, int16_t plane, std::optional<PlottedRange>& plotted) {
    const PlotRule rule = ruleOf(kind);
    PictureBox& picture = in.picture;
    const PictureBox& picShaft = in.sketch.picShaft();
    const double length = ShaftLayout(in.shaft).totalLength();

    plotted.reset();
    picture.Cls();
    if (rule.scale == ScaleTaken::WidthAndHeight || rule.scale == ScaleTaken::Width) {
        picture.setScaleWidth(picShaft.ScaleWidth());
    }
    if (rule.scale == ScaleTaken::WidthAndHeight) {
        picture.setScaleHeight(picShaft.ScaleHeight());
    }
    picture.Line(0, picture.ScaleHeight() / 2, picture.ScaleWidth(), picture.ScaleHeight() / 2, kMagenta, 1,
                 LineStyle::Dot);
    if (rule.scale == ScaleTaken::WidthAfterZeroLine) {
        picture.setScaleWidth(picShaft.ScaleWidth());
    }
    in.sketch.drawShaft(in.shaft, length, 1, 1, 1);

    const Samples samples = samplesOf(in, kind, plane, length);
    // Without a sample to scale by there is no curve; a curve of no samples (the deflection of
    // a shaft shorter than 1 mm, scaled by its entry at 0) is simply not drawn.
    if (samples.rangeCount == 0) {
        throw ZelmError(ErrorKind::IndexOutOfRange, "no samples to plot");
    }
    const auto rangeEnd = samples.values.begin() + static_cast<std::ptrdiff_t>(samples.rangeCount);
    const double first = samples.values.front();
    const double largest = *std::max_element(samples.values.begin(), rangeEnd);
    const double smallest = *std::min_element(samples.values.begin(), rangeEnd);
    plotted = PlottedRange{smallest, largest};
    double top = largest > 0 ? largest : first;
    double bottom = smallest < 0 ? smallest : first;
    if (rule.clampTop && top < 0) {
        top = 0;
    }
    if (rule.clampBottom && bottom > 0) {
        bottom = 0;
    }

    const double width = picture.ScaleWidth();
    const double height = picture.ScaleHeight();
    const double scale = sketchScaleFactor(width, length);
    const double left = in.sketch.leftEdge(in.shaft, length, scale);
    const bool hasRange = rule.roundedZeroTest ? roundForDisplay(top, kSixDecimals, in.locale) != 0 ||
                                                     roundForDisplay(bottom, kSixDecimals, in.locale) != 0
                                               : top != 0 || bottom != 0;
    const double k =
        hasRange ? checkedDivide(checkedDivide(height - kGraphMargin, checkedResult(top + std::fabs(bottom))),
                                 rule.divisor)
                 : checkedDivide(height - kGraphMargin, rule.divisor);

    const auto pointX = [&](size_t i) { return sketchX(left, scale, samples.positions[i]); };
    const auto pointY = [&](size_t i) { return checkedResult(height / 2 - samples.values[i] * k); };
    const auto segment = [&](size_t from, size_t to) {
        picture.Line(pointX(from), pointY(from), pointX(to), pointY(to), kBlue, 3, LineStyle::Solid);
    };
    size_t last = 0;
    for (size_t i = 2; i < samples.drawCount; i += 2) {
        segment(i - 2, i);
        last = i;
    }
    if (last + 1 < samples.drawCount) {
        segment(last, samples.drawCount - 1);
    }
}

} // namespace zelm
