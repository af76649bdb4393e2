// Text forms of a kept picture: the operation list of the command line and an SVG image of the
// picture at its size on screen.
#pragma once

#include "sketch/PictureRecorder.h"

#include <string>
#include <string_view>
#include <vector>

namespace zelm {

// The text with &, <, > and " written as XML (and HTML) entities.
std::string escapeXml(const std::string& text);

// The shortest text that reads back as the same double ("817", "2500.5", "1e-05"); -0 is "0".
std::string shortestNumber(double value);
// The same, appended to text.
void appendShortestNumber(std::string& text, double value);

// The picture as it stands, one operation per line:
//   picture NAME SCALEWIDTH SCALEHEIGHT   (again before any line drawn under another scale)
//   clear NAME
//   line NAME X1 Y1 X2 Y2 #RRGGBB WIDTH STYLE
//   control NAME X1 Y1 X2 Y2 VISIBLE      (NAME is the control's name; VISIBLE 1 or 0)
std::string pictureOperationsText(const PictureRecorder& picture);

// An SVG image of the picture at its size on screen (15 twips to the pixel): white background,
// the lines mapped from the user coordinates they were drawn under, widths in pixels, the visible
// line controls, the annotation layer and the axis glyph (the layer's triad in its place when it
// has one). Each caption line is written in a strip under the picture.
// With a curve tolerance (pixels) a curve keeps only the points it needs to stay within that
// distance of every point drawn; without one it keeps them all. A magnification draws the picture
// that many times its size on screen, its line widths and texts as they are (room for the
// annotation layer's labels).
std::string pictureSvg(const PictureRecorder& picture, const std::vector<std::string>& captionLines = {},
                       double curveTolerancePixels = 0.0, double magnification = 1.0);

} // namespace zelm
