// The annotation layer of a picture: dimensions, labels, marks and axes that lie over the drawing
// to make it readable, kept apart from the drawing's own lines so that the drawing stays exactly
// what it is and a reader can turn the layer off. Positions are the picture's user coordinates
// (under the scale the layer names); sizes of text, marks and arrowheads are screen pixels, so a
// label stays legible however the picture is scaled. The layer is laid out once in pixels here,
// for every painter (the SVG writer, the window) to draw the same.
#pragma once

#include "sketch/PictureBox.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace zelm {

enum class TextAnchor { Start, Middle, End };

// A point in user coordinates moved by a few pixels.
struct AnnotationPoint {
    double x = 0.0;
    double y = 0.0;
    double dx = 0.0; // pixels
    double dy = 0.0; // pixels
};

struct AnnotationText {
    AnnotationPoint at; // the text's baseline at its anchor
    std::string text;
    TextAnchor anchor = TextAnchor::Middle;
    Colour colour = kBlack;
    double size = 10.0; // pixels
};

struct AnnotationLine {
    AnnotationPoint from;
    AnnotationPoint to;
    Colour colour = kBlack;
    double width = 1.0; // pixels
    LineStyle style = LineStyle::Solid;
    bool arrowAtFrom = false;
    bool arrowAtTo = false;
};

enum class MarkShape {
    CircleDot,    // an arrow towards the viewer
    CircleCross,  // an arrow away from the viewer
    TriangleDown, // a filled triangle whose tip is the point
    Circle,       // an open circle
};

struct AnnotationMark {
    AnnotationPoint at;
    MarkShape shape = MarkShape::Circle;
    double size = 5.0; // radius or half-width, pixels
    Colour colour = kBlack;
};

// The small axis triad in the picture's lower left corner, as the layer shows it: the axis to the
// right, the axis up and the third axis towards the viewer (true) or away from him.
struct AxisTriad {
    std::array<std::string, 3> labels; // right, up, depth
    bool depthTowardsViewer = true;
};

struct PictureAnnotations {
    // The scale the positions are given under.
    double scaleWidth = 1.0;
    double scaleHeight = 1.0;
    std::vector<AnnotationLine> lines;
    std::vector<AnnotationMark> marks;
    std::vector<AnnotationText> texts;
    std::optional<AxisTriad> triad;

    bool empty() const { return lines.empty() && marks.empty() && texts.empty() && !triad; }
};

// ---- The layer in pixels ----

struct PixelLine {
    double x1, y1, x2, y2;
    Colour colour;
    double width;
    LineStyle style;
};
struct PixelPolygon {
    std::vector<std::array<double, 2>> points;
    Colour fill;
};
struct PixelCircle {
    double x, y, radius;
    Colour colour;
    double width;
};
struct PixelText {
    double x, y;
    std::string text;
    TextAnchor anchor;
    Colour colour;
    double size;
};

struct PixelDrawing {
    std::vector<PixelLine> lines;
    std::vector<PixelPolygon> polygons;
    std::vector<PixelCircle> circles;
    std::vector<PixelText> texts;
};

// The layer drawn on a picture of widthPixels × heightPixels: arrowheads, marks and the triad
// turned into lines, filled polygons and circles.
PixelDrawing layOutAnnotations(const PictureAnnotations& layer, double widthPixels, double heightPixels);

// The default axis triad of a picture's glyph labels: x right, y up, z towards the viewer.
PixelDrawing layOutAxisTriad(const AxisTriad& triad, double heightPixels);

} // namespace zelm
