// The sketch's annotation layer: dimensions, feature outlines, loads by direction and size,
// support kinds and notch marks over the drawing.
#include "model/ShaftGeometry.h"
#include "model/ShaftLayout.h"
#include "sketch/ShaftSketch.h"
#include "support/Arithmetic.h"
#include "support/PlainNumber.h"

#include <algorithm>
#include <cmath>

namespace zelm {

namespace {

constexpr Colour kDimensionColour = rgbColour(0x30, 0x30, 0x30);
constexpr Colour kExtensionColour = rgbColour(0xA0, 0xA0, 0xA0);
constexpr Colour kSectionNumberColour = rgbColour(0x00, 0x50, 0xA0);
constexpr Colour kFeatureColour = rgbColour(0x00, 0x80, 0x80);
constexpr Colour kRadialXYColour = rgbColour(0xC0, 0x00, 0x00);
constexpr Colour kRadialXZColour = rgbColour(0x00, 0x70, 0x00);
constexpr Colour kSupportColour = rgbColour(0x40, 0x40, 0x40);
constexpr Colour kNotchColour = rgbColour(0xE0, 0x70, 0x00);

// Where the layer puts its rows, in the sketch's height of 1000 (axis at 500).
constexpr double kChainY = 885.0;
constexpr double kTotalY = 975.0;
constexpr double kSupportLabelY = 625.0;
// A radial load arrow is this long for the largest load, and never shorter than the shortest.
constexpr double kLongestArrow = 330.0;
constexpr double kShortestArrow = 120.0;

constexpr double kSmallText = 9.0;
constexpr double kText = 10.0;

// The drawn half-height of a radius (mm), as the sections are drawn: Round(10 r), capped.
double halfHeight(double radius, double middle) {
    const double h = roundHalfEven(10.0 * radius);
    return h >= middle ? 480.0 : h;
}

AnnotationPoint at(double x, double y, double dx = 0.0, double dy = 0.0) {
    return {x, y, dx, dy};
}

class LayerBuilder {
public:
    LayerBuilder(PictureAnnotations& layer, std::string separator)
        : layer_(layer), separator_(std::move(separator)) {}

    void line(AnnotationPoint from, AnnotationPoint to, Colour colour, double width = 1.0,
              LineStyle style = LineStyle::Solid, bool arrowFrom = false, bool arrowTo = false) {
        layer_.lines.push_back({from, to, colour, width, style, arrowFrom, arrowTo});
    }
    void text(AnnotationPoint where, std::string text, Colour colour, double size = kText,
              TextAnchor anchor = TextAnchor::Middle) {
        layer_.texts.push_back({where, std::move(text), anchor, colour, size});
    }
    void mark(AnnotationPoint where, MarkShape shape, double size, Colour colour) {
        layer_.marks.push_back({where, shape, size, colour});
    }
    // A number as a drawing shows it: at most three decimals, no trailing zeros.
    std::string number(double value) const { return trimmedDecimalText(value, 3, separator_); }

private:
    PictureAnnotations& layer_;
    std::string separator_;
};

} // namespace

PictureAnnotations ShaftSketch::annotationLayer(const ZELMShafts& shaft, double totalLength) const {
    const Scale scale = scaleFor(shaft, totalLength);
    const double middle = scale.height / 2;
    PictureAnnotations layer;
    layer.scaleWidth = scale.width;
    layer.scaleHeight = scale.height;
    LayerBuilder draw(layer, annotations.decimalSeparator);

    const std::vector<double> edges = sectionEdges(shaft, scale);
    const ShaftGeometry geometry = partDesign(shaft).geometry;
    // A position along the shaft (mm) where the sections are drawn: within its section, to scale
    // from the section's drawn left edge.
    const auto pictureX = [&](double position) {
        for (size_t i = 0; i < geometry.sections.size(); ++i) {
            const SectionGeometry& section = geometry.sections[i];
            if (position <= section.end() + kGeometryTolerance || i + 1 == geometry.sections.size()) {
                return checkedResult(edges[i] + (position - section.start) * scale.factor / 3.0);
            }
        }
        return scale.left;
    };

    // Sections: number above the axis, diameter below it, length in the chain under the shaft.
    for (size_t i = 0; i < geometry.sections.size(); ++i) {
        const SectionGeometry& section = geometry.sections[i];
        const double x1 = edges[i], x2 = edges[i + 1], centre = (x1 + x2) / 2;
        const double h1 = halfHeight(section.startRadius, middle), h2 = halfHeight(section.endRadius, middle);
        draw.text(at(centre, middle, 0, -3), std::to_string(i + 1), kSectionNumberColour, kSmallText);
        std::string diameter = "\u00D8" + draw.number(2 * section.startRadius);
        if (section.endRadius != section.startRadius) {
            diameter += "\u2013" + draw.number(2 * section.endRadius);
            // The cone as a cone: its slanted outline over the drawn rectangle.
            draw.line(at(x1, middle - h1), at(x2, middle - h2), kFeatureColour, 1.5);
            draw.line(at(x1, middle + h1), at(x2, middle + h2), kFeatureColour, 1.5);
        }
        draw.text(at(centre, middle, 0, 10), diameter, kDimensionColour, kSmallText);
        const double before = i > 0 ? halfHeight(geometry.sections[i - 1].endRadius, middle) : 0.0;
        draw.line(at(x1, middle + std::max(h1, before), 0, 2), at(x1, kChainY, 0, 3), kExtensionColour, 0.5);
        draw.line(at(x1, kChainY), at(x2, kChainY), kDimensionColour, 0.8, LineStyle::Solid, true, true);
        draw.text(at(centre, kChainY, 0, -2), draw.number(section.length), kDimensionColour, kSmallText);
    }
    if (!geometry.sections.empty()) {
        const double last = edges.back();
        const double h = halfHeight(geometry.sections.back().endRadius, middle);
        draw.line(at(last, middle + h, 0, 2), at(last, kTotalY, 0, 3), kExtensionColour, 0.5);
        draw.line(at(edges.front(), kChainY, 0, 3), at(edges.front(), kTotalY, 0, 3), kExtensionColour, 0.5);
        draw.line(at(edges.front(), kTotalY), at(last, kTotalY), kDimensionColour, 0.8, LineStyle::Solid,
                  true, true);
        draw.text(at((edges.front() + last) / 2, kTotalY, 0, -2), draw.number(geometry.totalLength()),
                  kDimensionColour, kSmallText);
    }

    // Features: ring grooves cut all round, keyways and locknut slots on the +y side (above).
    for (const RingGrooveGeometry& groove : geometry.ringGrooves) {
        const double x1 = pictureX(groove.position), x2 = pictureX(groove.position + groove.width);
        const double outer = halfHeight(groove.radius, middle),
                     inner = halfHeight(groove.bottomRadius, middle);
        for (double side : {-1.0, 1.0}) {
            draw.line(at(x1, middle + side * outer), at(x1, middle + side * inner), kFeatureColour, 1.5);
            draw.line(at(x1, middle + side * inner), at(x2, middle + side * inner), kFeatureColour, 1.5);
            draw.line(at(x2, middle + side * inner), at(x2, middle + side * outer), kFeatureColour, 1.5);
        }
    }
    const auto slot = [&](double from, double to, double radius, double bottom) {
        const double x1 = pictureX(from), x2 = pictureX(to);
        const double outer = middle - halfHeight(radius, middle), inner = middle - halfHeight(bottom, middle);
        draw.line(at(x1, outer), at(x1, inner), kFeatureColour, 1.5);
        draw.line(at(x1, inner), at(x2, inner), kFeatureColour, 1.5);
        draw.line(at(x2, inner), at(x2, outer), kFeatureColour, 1.5);
    };
    for (const KeywayGeometry& key : geometry.keyways) {
        slot(key.position, key.position + key.length, key.radius, key.bottom());
    }
    for (const LocknutGrooveGeometry& groove : geometry.locknutGrooves) {
        slot(std::min(groove.end, groove.closedEnd()), std::max(groove.end, groove.closedEnd()),
             groove.radius, groove.bottom());
    }

    // Supports: fixed (axially rigid) or floating, under the symbol.
    const ShaftLayout layout(shaft);
    for (int j = 1; j <= shaft.SupportCount(); ++j) {
        const auto number = static_cast<int16_t>(j);
        const double x = checkedResult(scale.left + scale.factor * layout.supportPosition(number) / 3.0);
        const bool rigid = shaft.Supports(number).AxiallyRigid() != kFalse;
        draw.text(at(x, kSupportLabelY, 0, rigid ? 11 : 22),
                  std::to_string(j) + " " + (rigid ? annotations.fixedSupport : annotations.floatingSupport),
                  kSupportColour, kSmallText);
    }

    // Radial loads: xy as an arrow onto the axis by sign and size, xz as a circled dot (+z, towards
    // the viewer) or cross; a zero component shows nothing.
    double largest = 0.0;
    for (int j = 1; j <= shaft.LoadCount(); ++j) {
        const ShaftsLoads& load = shaft.Loads(static_cast<int16_t>(j));
        largest =
            std::max({largest, std::fabs(load.RadialForce_XYPlane()), std::fabs(load.RadialForce_XZPlane())});
    }
    for (int j = 1; j <= shaft.LoadCount(); ++j) {
        const auto number = static_cast<int16_t>(j);
        const ShaftsLoads& load = shaft.Loads(number);
        const double x = checkedResult(scale.left + scale.factor * layout.loadPosition(number) / 3.0);
        const double fy = load.RadialForce_XYPlane(), fz = load.RadialForce_XZPlane();
        if (fy != 0.0) {
            const double length = kShortestArrow + (kLongestArrow - kShortestArrow) * std::fabs(fy) / largest;
            const double tail = fy < 0 ? middle - length : middle + length;
            draw.line(at(x, tail), at(x, middle), kRadialXYColour, 2.0, LineStyle::Solid, false, true);
            draw.text(at(x, tail, 4, fy < 0 ? 8 : 0), "F" + std::to_string(j) + "y " + draw.number(fy) + " N",
                      kRadialXYColour, kSmallText, TextAnchor::Start);
        }
        if (fz != 0.0) {
            draw.mark(at(x, middle), fz > 0 ? MarkShape::CircleDot : MarkShape::CircleCross, 5.0,
                      kRadialXZColour);
            draw.text(at(x, middle, 7, -7), "F" + std::to_string(j) + "z " + draw.number(fz) + " N",
                      kRadialXZColour, kSmallText, TextAnchor::Start);
        }
    }

    // Notch marks: a numbered triangle on the upper outline.
    for (const SketchNotchMark& notch : annotations.notches) {
        const double position = (notch.from + notch.to) / 2;
        double radius = 0.0;
        for (const SectionGeometry& section : geometry.sections) {
            if (position >= section.start - kGeometryTolerance &&
                position <= section.end() + kGeometryTolerance) {
                const double f = section.length > 0 ? (position - section.start) / section.length : 0.0;
                radius =
                    std::max(radius, section.startRadius +
                                         std::clamp(f, 0.0, 1.0) * (section.endRadius - section.startRadius));
            }
        }
        const double x = pictureX(position), y = middle - halfHeight(radius, middle);
        draw.mark(at(x, y, 0, -1), MarkShape::TriangleDown, 3.5, kNotchColour);
        draw.text(at(x, y, 0, -8), std::to_string(notch.number), kNotchColour, kSmallText);
    }
    return layer;
}

} // namespace zelm
