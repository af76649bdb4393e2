// The annotation layer laid out in pixels.
#include "sketch/PictureAnnotation.h"

#include <cmath>

namespace zelm {

namespace {

// Arrowhead length along the line and half the width of its base, in pixels at any scale of the
// picture.
constexpr double kArrowLength = 7.0;    // pixels
constexpr double kArrowHalfWidth = 2.5; // pixels

// Maps a point from user coordinates to pixels. The user part is scaled by fx and fy, which are
// pixels per user unit, and the pixel offset is added after scaling, so the offset keeps its size
// at any scale. Example: with fx 0.5, x 100 and dx 3, the pixel x is 53.
struct Mapping {
    double fx, fy;
    std::array<double, 2> operator()(const AnnotationPoint& p) const {
        return {p.x * fx + p.dx, p.y * fy + p.dy};
    }
};

// Adds a filled triangle with its point at tip, facing away from tail. The base lies kArrowLength
// back along the line and reaches kArrowHalfWidth to each side along the perpendicular (-uy, ux).
void addArrowhead(PixelDrawing& out, const std::array<double, 2>& tip, const std::array<double, 2>& tail,
                  Colour colour) {
    const double dx = tip[0] - tail[0], dy = tip[1] - tail[1];
    const double length = std::hypot(dx, dy);
    // When tip and tail coincide the line has no direction, so no arrowhead is added and the
    // division below never sees a zero length.
    if (length <= 0.0) {
        return;
    }
    const double ux = dx / length, uy = dy / length;
    // Example: tail (0,0) and tip (10,0) give u = (1,0), base centre (3,0) and base corners
    // (3,2.5) and (3,-2.5).
    const double bx = tip[0] - ux * kArrowLength, by = tip[1] - uy * kArrowLength;
    out.polygons.push_back({{tip,
                             {bx - uy * kArrowHalfWidth, by + ux * kArrowHalfWidth},
                             {bx + uy * kArrowHalfWidth, by - ux * kArrowHalfWidth}},
                            colour});
}

// Turns one mark at pixel point p into primitives. mark.size is the circle's radius or the
// triangle's half-width, in pixels.
void addMark(PixelDrawing& out, const std::array<double, 2>& p, const AnnotationMark& mark) {
    const double r = mark.size;
    switch (mark.shape) {
    case MarkShape::TriangleDown:
        // The tip lies on p and the base lies 1.6 r above it, since pixel y grows downwards, so
        // the triangle points down at the marked spot.
        out.polygons.push_back({{p, {p[0] - r, p[1] - 1.6 * r}, {p[0] + r, p[1] - 1.6 * r}}, mark.colour});
        return;
    case MarkShape::Circle:
        out.circles.push_back({p[0], p[1], r, mark.colour, 1.0});
        return;
    case MarkShape::CircleDot:
        out.circles.push_back({p[0], p[1], r, mark.colour, 1.2});
        // The dot is a circle of radius r/4 with a stroke r/2 wide. A stroke centred on that
        // outline covers everything from the centre out to r/2, which gives a solid disc.
        out.circles.push_back({p[0], p[1], r * 0.25, mark.colour, r * 0.5});
        return;
    case MarkShape::CircleCross: {
        out.circles.push_back({p[0], p[1], r, mark.colour, 1.2});
        // d = r·√½ puts the cross's four ends on the circle, along the diagonals.
        const double d = r * std::sqrt(0.5);
        out.lines.push_back({p[0] - d, p[1] - d, p[0] + d, p[1] + d, mark.colour, 1.2, LineStyle::Solid});
        out.lines.push_back({p[0] - d, p[1] + d, p[0] + d, p[1] - d, mark.colour, 1.2, LineStyle::Solid});
        return;
    }
    }
}

} // namespace

PixelDrawing layOutAnnotations(const PictureAnnotations& layer, double widthPixels, double heightPixels) {
    PixelDrawing out;
    // A zero scale would make the mapping below divide by zero, so such a layer yields an empty
    // drawing.
    if (layer.scaleWidth == 0.0 || layer.scaleHeight == 0.0) {
        return out;
    }
    // Example: a picture 494 pixels wide under a scale width of 7410 gives fx = 1/15.
    const Mapping map{widthPixels / layer.scaleWidth, heightPixels / layer.scaleHeight};
    for (const AnnotationLine& line : layer.lines) {
        const auto a = map(line.from), b = map(line.to);
        out.lines.push_back({a[0], a[1], b[0], b[1], line.colour, line.width, line.style});
        // An arrow at from has its point on from and faces away from to. An arrow at to is the
        // reverse.
        if (line.arrowAtFrom) {
            addArrowhead(out, a, b, line.colour);
        }
        if (line.arrowAtTo) {
            addArrowhead(out, b, a, line.colour);
        }
    }
    for (const AnnotationMark& mark : layer.marks) {
        addMark(out, map(mark.at), mark);
    }
    for (const AnnotationText& text : layer.texts) {
        const auto p = map(text.at);
        out.texts.push_back({p[0], p[1], text.text, text.anchor, text.colour, text.size});
    }
    // The triad is laid out in fixed pixels, unaffected by the scale. Its primitives are appended
    // after the layer's own primitives of each kind.
    if (layer.triad) {
        PixelDrawing triad = layOutAxisTriad(*layer.triad, heightPixels);
        out.lines.insert(out.lines.end(), triad.lines.begin(), triad.lines.end());
        out.polygons.insert(out.polygons.end(), triad.polygons.begin(), triad.polygons.end());
        out.circles.insert(out.circles.end(), triad.circles.begin(), triad.circles.end());
        out.texts.insert(out.texts.end(), triad.texts.begin(), triad.texts.end());
    }
    return out;
}

// Places the origin 14 pixels in from the left and bottom edges, with 24-pixel arms. The picture's
// width and scale play no part.
PixelDrawing layOutAxisTriad(const AxisTriad& triad, double heightPixels) {
    PixelDrawing out;
    const std::array<double, 2> origin{14.0, heightPixels - 14.0};
    constexpr double kArm = 24.0;
    const std::array<double, 2> right{origin[0] + kArm, origin[1]}, up{origin[0], origin[1] - kArm};
    for (const auto& end : {right, up}) {
        out.lines.push_back({origin[0], origin[1], end[0], end[1], kBlack, 1.0, LineStyle::Solid});
        addArrowhead(out, end, origin, kBlack);
    }
    AnnotationMark depth;
    // A dot in a circle means the depth axis points towards the viewer, and a cross in a circle
    // means it points away.
    depth.shape = triad.depthTowardsViewer ? MarkShape::CircleDot : MarkShape::CircleCross;
    depth.size = 3.5;
    addMark(out, origin, depth);
    // Each label sits a few pixels past the end of its arm. The depth label sits below and to the
    // right of the origin.
    out.texts.push_back({right[0] + 3.0, right[1] + 4.0, triad.labels[0], TextAnchor::Start, kBlack, 10.0});
    out.texts.push_back({up[0] + 4.0, up[1] + 6.0, triad.labels[1], TextAnchor::Start, kBlack, 10.0});
    out.texts.push_back(
        {origin[0] + 5.0, origin[1] + 12.0, triad.labels[2], TextAnchor::Start, kBlack, 10.0});
    return out;
}

} // namespace zelm
