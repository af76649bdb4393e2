// The operation list and the SVG image of a kept picture.
#include "sketch/PictureWriters.h"

#include "sketch/PictureAnnotation.h"
#include "support/PlainNumber.h"
#include "support/ZelmError.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace zelm {

// With no format given, to_chars writes the shortest decimal that reads back to the same double.
// Both zero and negative zero are written as "0".
void appendShortestNumber(std::string& text, double value) {
    if (value == 0.0) {
        text += '0';
        return;
    }
    // 32 characters is more than any double's shortest form needs.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    text.append(buffer, result.ptr);
}

std::string shortestNumber(double value) {
    std::string text;
    appendShortestNumber(text, value);
    return text;
}

namespace {

// Writes a line of the form "picture NAME W H".
std::string scaleLine(const std::string& name, double width, double height) {
    return "picture " + name + " " + shortestNumber(width) + " " + shortestNumber(height) + "\n";
}

// A pixel coordinate with at most two decimals.
std::string pixelNumber(double value) {
    // Rounds to hundredths before formatting, so 12.3456 becomes 12.35.
    return trimmedDecimalText(std::round(value * 100.0) / 100.0, 2);
}

// The dash patterns get butt caps, so the round caps set on the drawing group cannot fill the
// gaps. Solid adds nothing.
const char* dashArray(LineStyle style) {
    switch (style) {
    case LineStyle::Dot:
        return " stroke-dasharray=\"2 2\" stroke-linecap=\"butt\"";
    case LineStyle::DashDot:
        return " stroke-dasharray=\"9 3 2 3\" stroke-linecap=\"butt\"";
    case LineStyle::Solid:
        break;
    }
    return "";
}

// Maps user coordinates to pixels under one scale. Lines carry their own scale, so pictureSvg
// builds one map per run.
struct PixelMap {
    double widthPixels;
    double heightPixels;
    double scaleWidth;
    double scaleHeight;
    double xPixels(double value) const { return value * widthPixels / scaleWidth; }
    double yPixels(double value) const { return value * heightPixels / scaleHeight; }
    std::string x(double value) const { return pixelNumber(xPixels(value)); }
    std::string y(double value) const { return pixelNumber(yPixels(value)); }
};

struct PixelPoint {
    double x, y;
};

// Distance of p from the segment from a to b, in pixels.
double distanceFromSegment(const PixelPoint& p, const PixelPoint& a, const PixelPoint& b) {
    // Projects p onto the line through a and b, then clamps t to [0,1] so the nearest point stays
    // on the segment. A zero-length segment measures from a. Example: a (0,0), b (10,0) and p
    // (15,3) give t = 1.5, clamped to 1, so the distance is hypot(5,3) ≈ 5.83.
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double squaredLength = dx * dx + dy * dy;
    double t = squaredLength > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / squaredLength : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Which points of a polyline to keep so that every point left out lies within tolerance of the
// segment between the kept points around it (Douglas-Peucker); both ends are always kept.
std::vector<bool> pointsToKeep(const std::vector<PixelPoint>& points, double tolerance) {
    // Needs at least two points. pictureSvg always passes at least three, since a run has at least
    // two lines.
    std::vector<bool> keep(points.size(), false);
    keep.front() = keep.back() = true;
    // Works through index spans on an explicit stack rather than by recursion.
    std::vector<std::pair<size_t, size_t>> spans{{0, points.size() - 1}};
    while (!spans.empty()) {
        const auto [first, last] = spans.back();
        spans.pop_back();
        double farthest = -1.0;
        size_t at = first;
        for (size_t i = first + 1; i < last; ++i) {
            const double distance = distanceFromSegment(points[i], points[first], points[last]);
            if (distance > farthest) {
                farthest = distance;
                at = i;
            }
        }
        // If the farthest interior point lies beyond tolerance, it is kept and both halves are
        // examined. Otherwise every interior point of the span stays dropped. A span with no
        // interior point leaves farthest at -1 and ends here.
        if (farthest > tolerance) {
            keep[at] = true;
            spans.emplace_back(first, at);
            spans.emplace_back(at, last);
        }
    }
    return keep;
}

std::string svgLine(const PixelMap& map, double x1, double y1, double x2, double y2, Colour colour, int width,
                    LineStyle style) {
    return "<line x1=\"" + map.x(x1) + "\" y1=\"" + map.y(y1) + "\" x2=\"" + map.x(x2) + "\" y2=\"" +
           map.y(y2) + "\" stroke=\"" + colourHex(colour) + "\" stroke-width=\"" + std::to_string(width) +
           "\"" + dashArray(style) + "/>\n";
}

// True when next carries on where line ends, drawn the same way under the same scale.
bool continuesRun(const PictureLine& line, const PictureLine& next) {
    // The comparisons are exact, so a run continues only when the next line starts at exactly the
    // previous end.
    return next.x1 == line.x2 && next.y1 == line.y2 && next.colour == line.colour &&
           next.width == line.width && next.style == line.style && next.scaleWidth == line.scaleWidth &&
           next.scaleHeight == line.scaleHeight;
}

const char* textAnchorName(TextAnchor anchor) {
    switch (anchor) {
    case TextAnchor::Start:
        return "start";
    case TextAnchor::End:
        return "end";
    case TextAnchor::Middle:
        break;
    }
    return "middle";
}

// The annotation layer: its texts on a white halo, so that they stay legible over the drawing.
std::string annotationSvg(const PixelDrawing& drawing) {
    // Writes lines, then polygons, then circles, then texts, so texts lie above the rest of the
    // layer.
    std::string svg = "<g class=\"annotations\">\n";
    for (const PixelLine& line : drawing.lines) {
        svg += "<line x1=\"" + pixelNumber(line.x1) + "\" y1=\"" + pixelNumber(line.y1) + "\" x2=\"" +
               pixelNumber(line.x2) + "\" y2=\"" + pixelNumber(line.y2) + "\" stroke=\"" +
               colourHex(line.colour) + "\" stroke-width=\"" + pixelNumber(line.width) + "\"" +
               dashArray(line.style) + "/>\n";
    }
    for (const PixelPolygon& polygon : drawing.polygons) {
        svg += "<polygon points=\"";
        for (size_t i = 0; i < polygon.points.size(); ++i) {
            svg += (i > 0 ? " " : "") + pixelNumber(polygon.points[i][0]) + "," +
                   pixelNumber(polygon.points[i][1]);
        }
        svg += "\" fill=\"" + colourHex(polygon.fill) + "\" stroke=\"none\"/>\n";
    }
    for (const PixelCircle& circle : drawing.circles) {
        // Circles carry no fill of their own, so they take fill none from the enclosing group and
        // stay open. The CircleDot centre is filled by its wide stroke instead.
        svg += "<circle cx=\"" + pixelNumber(circle.x) + "\" cy=\"" + pixelNumber(circle.y) + "\" r=\"" +
               pixelNumber(circle.radius) + "\" stroke=\"" + colourHex(circle.colour) + "\" stroke-width=\"" +
               pixelNumber(circle.width) + "\"/>\n";
    }
    for (const PixelText& text : drawing.texts) {
        const std::string x = pixelNumber(text.x), y = pixelNumber(text.y);
        // With paint-order set to stroke, the 3-pixel white stroke is painted beneath the fill,
        // which leaves a halo around each glyph.
        svg += "<text x=\"" + x + "\" y=\"" + y + "\" text-anchor=\"" + textAnchorName(text.anchor) +
               "\" font-family=\"DejaVu Sans, Arial, sans-serif\" font-size=\"" + pixelNumber(text.size) +
               "\" fill=\"" + colourHex(text.colour) +
               "\" stroke=\"#FFFFFF\" stroke-width=\"3\" stroke-linejoin=\"round\" paint-order=\"stroke\"" +
               ">" + escapeXml(text.text) + "</text>\n";
    }
    return svg + "</g>\n";
}

} // namespace

// Escapes the four characters that are special in XML text and in double-quoted attributes.
// Apostrophes pass through unchanged.
std::string escapeXml(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string pictureOperationsText(const PictureRecorder& picture) {
    const std::string& name = picture.name();
    // Starts from the scale at the last clear and writes a new picture line only when a line's
    // scale differs from the one last written.
    double width = picture.clearedScaleWidth();
    double height = picture.clearedScaleHeight();
    std::string text = scaleLine(name, width, height);
    text += "clear " + name + "\n";
    for (const PictureLine& line : picture.lines()) {
        if (line.scaleWidth != width || line.scaleHeight != height) {
            width = line.scaleWidth;
            height = line.scaleHeight;
            text += scaleLine(name, width, height);
        }
        text += "line " + name + " " + shortestNumber(line.x1) + " " + shortestNumber(line.y1) + " " +
                shortestNumber(line.x2) + " " + shortestNumber(line.y2) + " " + colourHex(line.colour) + " " +
                std::to_string(line.width) + " " + lineStyleName(line.style) + "\n";
    }
    // A scale set after the last line is written as well, so replaying the text ends under the
    // picture's present scale.
    if (picture.ScaleWidth() != width || picture.ScaleHeight() != height) {
        text += scaleLine(name, picture.ScaleWidth(), picture.ScaleHeight());
    }
    for (const auto& [controlName, control] : picture.controls()) {
        // Controls are written with their position and visibility only; colour and width are left
        // out.
        text += "control " + controlName + " " + shortestNumber(control.x1) + " " +
                shortestNumber(control.y1) + " " + shortestNumber(control.x2) + " " +
                shortestNumber(control.y2) + " " + (control.visible ? "1" : "0") + "\n";
    }
    return text;
}

std::string pictureSvg(const PictureRecorder& picture, const std::vector<std::string>& captionLines,
                       double curveTolerancePixels, double magnification) {
    // Example: 7410 twips at 15 twips per pixel is 494 pixels, times the magnification, rounded to
    // whole pixels.
    const double widthPixels = std::round(picture.widthTwips() / kTwipsPerPixel * magnification);
    const double heightPixels = std::round(picture.heightTwips() / kTwipsPerPixel * magnification);
    constexpr double kCaptionLineHeight = 18.0;
    // Each caption line adds 18 pixels, plus a 6-pixel margin when there are any captions.
    // Example: two captions under a 124-pixel picture give 124 + 36 + 6 = 166.
    const double totalHeight = heightPixels + kCaptionLineHeight * static_cast<double>(captionLines.size()) +
                               (captionLines.empty() ? 0.0 : 6.0);
    const std::string w = pixelNumber(widthPixels);
    const std::string h = pixelNumber(heightPixels);

    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" +
           pixelNumber(totalHeight) + "\" viewBox=\"0 0 " + w + " " + pixelNumber(totalHeight) + "\">\n";
    svg += "<title>" + escapeXml(picture.name()) + "</title>\n";
    // The clip path, named after the picture, keeps the drawing inside the picture area and off
    // the caption strip.
    svg += "<defs><clipPath id=\"" + escapeXml(picture.name()) + "-area\"><rect x=\"0\" y=\"0\" width=\"" +
           w + "\" height=\"" + h + "\"/></clipPath></defs>\n";
    if (!captionLines.empty()) {
        // Grey fills the whole image. The white picture rectangle drawn next leaves grey only
        // behind the captions.
        svg += "<rect x=\"0\" y=\"0\" width=\"" + w + "\" height=\"" + pixelNumber(totalHeight) +
               "\" fill=\"#F0F0F0\"/>\n";
    }
    svg += "<rect x=\"0\" y=\"0\" width=\"" + w + "\" height=\"" + h + "\" fill=\"#FFFFFF\"/>\n";
    svg += "<g clip-path=\"url(#" + escapeXml(picture.name()) +
           "-area)\" fill=\"none\" stroke-linecap=\"round\">\n";
    // A run of lines where each starts at the end of the one before (a curve) is one polyline.
    const auto& lines = picture.lines();
    for (size_t first = 0; first < lines.size();) {
        const PictureLine& line = lines[first];
        // One map serves the whole run, because continuesRun requires every line in the run to
        // share the first line's scale.
        const PixelMap map{widthPixels, heightPixels, line.scaleWidth, line.scaleHeight};
        size_t last = first;
        while (last + 1 < lines.size() && continuesRun(lines[last], lines[last + 1])) {
            ++last;
        }
        if (last == first) {
            svg += svgLine(map, line.x1, line.y1, line.x2, line.y2, line.colour, line.width, line.style);
        } else {
            // The first line's start, then each line's end, so a run of n lines gives n + 1
            // points.
            std::vector<PixelPoint> points{{map.xPixels(line.x1), map.yPixels(line.y1)}};
            for (size_t i = first; i <= last; ++i) {
                points.push_back({map.xPixels(lines[i].x2), map.yPixels(lines[i].y2)});
            }
            // A tolerance of zero or less keeps every point.
            const std::vector<bool> keep = curveTolerancePixels > 0.0
                                               ? pointsToKeep(points, curveTolerancePixels)
                                               : std::vector<bool>(points.size(), true);
            svg += "<polyline points=\"";
            for (size_t i = 0; i < points.size(); ++i) {
                if (keep[i]) {
                    // pointsToKeep always keeps point 0, so a separator goes only before later
                    // points.
                    if (i > 0) {
                        svg += ' ';
                    }
                    svg += pixelNumber(points[i].x);
                    svg += ',';
                    svg += pixelNumber(points[i].y);
                }
            }
            svg += "\" stroke=\"" + colourHex(line.colour) + "\" stroke-width=\"" +
                   std::to_string(line.width) + "\" stroke-linejoin=\"round\"" + dashArray(line.style) +
                   "/>\n";
        }
        first = last + 1;
    }
    const PictureAnnotations& layer = picture.annotations();
    // The layer is drawn over the lines and beneath the line controls, inside the same clipped
    // group.
    if (!layer.empty()) {
        svg += annotationSvg(layOutAnnotations(layer, widthPixels, heightPixels));
    }
    // Controls store no scale of their own, so they are mapped under the present scale.
    const PixelMap current{widthPixels, heightPixels, picture.ScaleWidth(), picture.ScaleHeight()};
    for (const auto& entry : picture.controls()) {
        const LineControl& control = entry.second;
        if (control.visible) {
            svg += svgLine(current, control.x1, control.y1, control.x2, control.y2, control.colour,
                           control.width, LineStyle::Solid);
        }
    }
    const auto& glyph = picture.axisGlyph();
    // The fixed glyph is drawn only when the layer carries no triad, so the two never overlap.
    if (glyph && !layer.triad) {
        // Fixed in pixels, as the window's controls: x to the right, y up, z towards the viewer.
        const double ox = 24.0;
        const double oy = heightPixels - 18.0;
        const PixelMap pixels{1.0, 1.0, 1.0, 1.0};
        svg += svgLine(pixels, ox, oy, ox + 24.0, oy, kBlack, 1, LineStyle::Solid);
        svg += svgLine(pixels, ox, oy, ox, oy - 24.0, kBlack, 1, LineStyle::Solid);
        // The depth axis runs diagonally down to the left.
        svg += svgLine(pixels, ox, oy, ox - 12.0, oy + 12.0, kBlack, 1, LineStyle::Solid);
        const struct {
            double x, y;
            const std::string& text;
        } labels[] = {{ox + 27.0, oy + 4.0, (*glyph)[0]},
                      {ox - 3.0, oy - 27.0, (*glyph)[1]},
                      {ox - 22.0, oy + 13.0, (*glyph)[2]}};
        for (const auto& label : labels) {
            svg += "<text x=\"" + pixelNumber(label.x) + "\" y=\"" + pixelNumber(label.y) +
                   "\" font-family=\"DejaVu Sans, Arial, sans-serif\" font-size=\"10\" fill=\"#000000\" "
                   "stroke=\"none\">" +
                   escapeXml(label.text) + "</text>\n";
        }
    }
    svg += "</g>\n";
    // The half-pixel inset lets the one-pixel grey border fall on whole pixels.
    svg += "<rect x=\"0.5\" y=\"0.5\" width=\"" + pixelNumber(widthPixels - 1.0) + "\" height=\"" +
           pixelNumber(heightPixels - 1.0) + "\" fill=\"none\" stroke=\"#A0A0A0\"/>\n";
    double baseline = heightPixels + kCaptionLineHeight;
    for (const std::string& caption : captionLines) {
        // Each baseline sits 4 pixels above the bottom of its 18-pixel row. xml:space keeps runs
        // of spaces in the caption.
        svg += "<text x=\"6\" y=\"" + pixelNumber(baseline - 4.0) +
               "\" xml:space=\"preserve\" font-family=\"DejaVu Sans, Arial, sans-serif\" font-size=\"12\" "
               "fill=\"#000000\">" +
               escapeXml(caption) + "</text>\n";
        baseline += kCaptionLineHeight;
    }
    svg += "</svg>\n";
    return svg;
}

} // namespace zelm
