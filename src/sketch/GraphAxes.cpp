// The axes layer of a result graph.
#include "sketch/GraphAxes.h"

#include "support/PlainNumber.h"

#include <algorithm>
#include <cmath>

namespace zelm {

namespace {

constexpr Colour kAxisColour = rgbColour(0x20, 0x20, 0x20);
constexpr Colour kGridColour = rgbColour(0xD0, 0xD0, 0xD0);
constexpr Colour kSectionEndColour = rgbColour(0x00, 0x50, 0xA0);
constexpr Colour kExtremeColour = rgbColour(0xC0, 0x00, 0x00);
constexpr double kLabelSize = 9.0;       // pixels
constexpr double kAxisFromBottom = 15.0; // pixels between the x axis and the picture's bottom
constexpr double kTickLength = 4.0;      // pixels
constexpr double kLabelGap = 14.0;       // pixels, least distance between value ticks

// Roughly how wide a label is drawn, in pixels.
double labelWidth(const std::string& text) {
    return 0.6 * kLabelSize * static_cast<double>(text.size()) + 8.0;
}

std::string withSeparator(std::string text, const std::string& separator) {
    if (const auto point = text.find('.'); point != std::string::npos && separator != ".") {
        text.replace(point, 1, separator);
    }
    return text;
}

} // namespace

double roundStep(double span, int intervals) {
    if (!(span > 0.0) || !std::isfinite(span) || intervals < 1) {
        return 0.0;
    }
    const double raw = span / intervals;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    const double mantissa = raw / power;
    const double round = mantissa <= 1.0 ? 1.0 : mantissa <= 2.0 ? 2.0 : mantissa <= 5.0 ? 5.0 : 10.0;
    return round * power;
}

std::vector<double> tickValues(double from, double to, double step) {
    std::vector<double> ticks;
    if (!(step > 0.0) || !std::isfinite(from) || !std::isfinite(to)) {
        return ticks;
    }
    // A small allowance, so that a bound a hair off a multiple of step is taken as that multiple.
    const double first = std::floor(from / step + 1e-9), last = std::ceil(to / step - 1e-9);
    for (double i = first; i <= last && ticks.size() < 1000; ++i) {
        const double value = i * step;
        ticks.push_back(value == 0.0 ? 0.0 : value);
    }
    return ticks;
}

std::string tickText(double value, double step, const std::string& decimalSeparator) {
    const int decimals = step > 0.0 ? std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9))) : 0;
    std::string text = trimmedDecimalText(value, std::min(decimals, 12), decimalSeparator);
    return text == "-0" ? "0" : text;
}

PictureAnnotations graphAxes(const GraphAxesInput& in) {
    PictureAnnotations layer;
    layer.scaleWidth = in.width;
    layer.scaleHeight = in.height;
    layer.triad = in.triad;
    if (!(in.width > 0.0) || !(in.height > 0.0) || !(in.valueScale > 0.0) || !(in.unitsPerMillimetre > 0.0)) {
        return layer;
    }
    const double middle = in.height / 2;
    const auto X = [&](double position) { return in.left + position * in.unitsPerMillimetre; };
    const auto Y = [&](double value) { return middle - value * in.valueScale; };
    const double pixelsPerUnitX = in.widthPixels / in.width, pixelsPerUnitY = in.heightPixels / in.height;
    const auto line = [&](AnnotationPoint from, AnnotationPoint to, Colour colour, double width,
                          LineStyle style = LineStyle::Solid) {
        layer.lines.push_back({from, to, colour, width, style, false, false});
    };
    const auto text = [&](AnnotationPoint at, std::string shown, TextAnchor anchor, Colour colour) {
        layer.texts.push_back({at, std::move(shown), anchor, colour, kLabelSize});
    };
    const double start = X(0), end = X(in.length);

    // The value axis at the shaft's left end: round ticks over the curve's range (with 0), as
    // many as stay apart, a faint grid line along the shaft at each, the unit at the top.
    const double low = std::min(in.smallest, 0.0), high = std::max(in.largest, 0.0);
    const double visible = middle / in.valueScale;
    std::vector<double> valueTicks{0.0};
    double valueStep = 0.0;
    for (int intervals = 4; intervals >= 1; --intervals) {
        valueStep = roundStep(high - low, intervals);
        if (valueStep * in.valueScale * pixelsPerUnitY >= kLabelGap) {
            break;
        }
    }
    if (valueStep > 0.0) {
        valueTicks = tickValues(low, high, valueStep);
    }
    line({start, 0, 0, 4}, {start, in.height, 0, -kAxisFromBottom}, kAxisColour, 1.0);
    text({start, 0, 4, 11}, in.unit, TextAnchor::Start, kAxisColour);
    for (double value : valueTicks) {
        if (std::fabs(value) > visible) {
            continue;
        }
        const double y = Y(value);
        line({start, y, -kTickLength, 0}, {start, y}, kAxisColour, 1.0);
        text({start, y, -kTickLength - 2, 3}, tickText(value, valueStep, in.decimalSeparator),
             TextAnchor::End, kAxisColour);
        if (value != 0.0) {
            line({start, y}, {end, y}, kGridColour, 0.6, LineStyle::Dot);
        }
    }

    // The x axis under the curve: round positions in mm, as many as their labels leave room for,
    // and every section end as a short mark above it.
    const double bottom = in.height;
    line({start, bottom, 0, -kAxisFromBottom}, {end, bottom, 0, -kAxisFromBottom}, kAxisColour, 1.0);
    double positionStep = 0.0;
    const std::string widest = tickText(in.length, 1.0, in.decimalSeparator);
    for (int intervals = 10; intervals >= 1; --intervals) {
        positionStep = roundStep(in.length, intervals);
        if (positionStep * in.unitsPerMillimetre * pixelsPerUnitX >= labelWidth(widest)) {
            break;
        }
    }
    for (double position : tickValues(0.0, in.length, positionStep)) {
        if (position > in.length + 1e-9) {
            continue;
        }
        line({X(position), bottom, 0, -kAxisFromBottom},
             {X(position), bottom, 0, -kAxisFromBottom + kTickLength}, kAxisColour, 1.0);
        text({X(position), bottom, 0, -3}, tickText(position, positionStep, in.decimalSeparator),
             TextAnchor::Middle, kAxisColour);
    }
    text({end, bottom, labelWidth(widest) / 2, -3}, in.lengthUnit, TextAnchor::Start, kAxisColour);
    for (double sectionEnd : in.sectionEnds) {
        line({X(sectionEnd), bottom, 0, -kAxisFromBottom}, {X(sectionEnd), bottom, 0, -kAxisFromBottom - 5},
             kSectionEndColour, 1.5);
    }

    // The largest and the smallest value where they lie (a zero at the end of a curve that keeps
    // to one side is no extreme worth a label); a label too near an edge goes to the other side.
    const auto extreme = [&](const char* name, double value, double at, bool above) {
        if (value == 0.0) {
            return;
        }
        const double pixelY = Y(value) * pixelsPerUnitY;
        if (pixelY < 14.0) {
            above = false;
        } else if (pixelY > in.heightPixels - kAxisFromBottom - 14.0) {
            above = true;
        }
        layer.marks.push_back({{X(at), Y(value)}, MarkShape::Circle, 3.0, kExtremeColour});
        text({X(at), Y(value), 5, above ? -5.0 : 12.0},
             std::string(name) + " " + withSeparator(significantText(value, 4), in.decimalSeparator) + " " +
                 in.unit,
             TextAnchor::Start, kExtremeColour);
    };
    extreme("max", in.largest, in.largestAt, true);
    if (in.smallest != in.largest || in.smallestAt != in.largestAt) {
        extreme("min", in.smallest, in.smallestAt, false);
    }
    return layer;
}

} // namespace zelm
