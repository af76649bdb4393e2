// The core's picture box and the colour and style names it shares with the writers.
#include "sketch/PictureRecorder.h"

#include "support/ZelmError.h"

#include <algorithm>
#include <cmath>

namespace zelm {

// Reads red from the low byte, then green, then blue, and writes each as two upper-case hex
// digits. Example: rgbColour(255, 0, 16) is 0x1000FF, which gives "#FF0010".
std::string colourHex(Colour colour) {
    static constexpr char digits[] = "0123456789ABCDEF";
    const unsigned channels[3] = {colour & 0xFFu, (colour >> 8) & 0xFFu, (colour >> 16) & 0xFFu};
    std::string text = "#";
    for (unsigned channel : channels) {
        text += digits[channel >> 4];
        text += digits[channel & 0xFu];
    }
    return text;
}

const char* lineStyleName(LineStyle style) {
    switch (style) {
    case LineStyle::Solid:
        return "solid";
    case LineStyle::Dot:
        return "dot";
    case LineStyle::DashDot:
        return "dashdot";
    }
    // A value outside the enum falls back to "solid".
    return "solid";
}

namespace {

// A picture's scale must be a finite, non-zero number, as the picture box demands.
void checkScale(double value) {
    // isfinite rejects NaN and infinities. A zero scale would make pixel mapping divide by zero.
    if (!std::isfinite(value) || value == 0.0) {
        throw ZelmError(ErrorKind::InvalidValue, "invalid picture scale");
    }
}

// Any non-finite end coordinate raises an Overflow error before the segment is stored or logged.
void checkFinite(const LineSegment& segment, const char* what) {
    for (double coordinate : {segment.x1, segment.y1, segment.x2, segment.y2}) {
        if (!std::isfinite(coordinate)) {
            throw ZelmError(ErrorKind::Overflow, std::string(what) + " coordinate out of range");
        }
    }
}

} // namespace

// Both the current scale and the cleared scale start at the size in twips.
PictureRecorder::PictureRecorder(std::string name, double widthTwips, double heightTwips)
    : name_(std::move(name)), widthTwips_(widthTwips), heightTwips_(heightTwips), scaleWidth_(widthTwips),
      scaleHeight_(heightTwips), clearedScaleWidth_(widthTwips), clearedScaleHeight_(heightTwips) {}

void PictureRecorder::setScale(PictureOperation::Kind kind, double value, double& scale,
                               double& clearedScale) {
    // The value is checked before any state changes, so a rejected value leaves the scale and the
    // log as they were.
    checkScale(value);
    scale = value;
    // While no line has been drawn since the last clear, the cleared scale follows every change.
    // pictureOperationsText can then open with the scale the first line is drawn under. Once a
    // line exists, the cleared scale stays put.
    if (lines_.empty()) {
        clearedScale = value;
    }
    PictureOperation operation;
    operation.kind = kind;
    operation.scaleValue = value;
    operations_.push_back(std::move(operation));
}

void PictureRecorder::setScaleWidth(double width) {
    setScale(PictureOperation::Kind::ScaleWidth, width, scaleWidth_, clearedScaleWidth_);
}

void PictureRecorder::setScaleHeight(double height) {
    setScale(PictureOperation::Kind::ScaleHeight, height, scaleHeight_, clearedScaleHeight_);
}

void PictureRecorder::Cls() {
    // Clearing drops the lines and the annotation layer, but the line controls and the axis glyph
    // stay. The scale in force becomes the cleared scale.
    lines_.clear();
    annotations_ = PictureAnnotations{};
    clearedScaleWidth_ = scaleWidth_;
    clearedScaleHeight_ = scaleHeight_;
    PictureOperation operation;
    operation.kind = PictureOperation::Kind::Clear;
    operations_.push_back(std::move(operation));
}

void PictureRecorder::Line(double x1, double y1, double x2, double y2, Colour colour, int16_t width,
                           LineStyle style) {
    // The line keeps the scale in force now, so later scale changes leave it where it was drawn.
    const PictureLine line{x1, y1, x2, y2, colour, width, style, scaleWidth_, scaleHeight_};
    // When the check fails, nothing is stored and nothing is logged.
    checkFinite(line, "line");
    lines_.push_back(line);
    PictureOperation operation;
    operation.kind = PictureOperation::Kind::Line;
    operation.line = line;
    operations_.push_back(std::move(operation));
}

void PictureRecorder::setLineControl(const std::string& controlName, const LineControl& control) {
    checkFinite(control, "line control");
    // Controls keep the order they were created in. Setting an existing name replaces that entry
    // in place and keeps its position.
    auto found = std::find_if(controls_.begin(), controls_.end(),
                              [&](const auto& entry) { return entry.first == controlName; });
    if (found == controls_.end()) {
        controls_.emplace_back(controlName, control);
    } else {
        found->second = control;
    }
    PictureOperation operation;
    operation.kind = PictureOperation::Kind::Control;
    operation.controlName = controlName;
    operation.control = control;
    operations_.push_back(std::move(operation));
}

LineControl PictureRecorder::lineControl(const std::string& controlName) const {
    auto found = std::find_if(controls_.begin(), controls_.end(),
                              [&](const auto& entry) { return entry.first == controlName; });
    if (found == controls_.end()) {
        throw ZelmError(ErrorKind::IndexOutOfRange, "no line control " + controlName + " in " + name_);
    }
    return found->second;
}

void PictureRecorder::setAxisGlyph(const std::string& labelX, const std::string& labelY,
                                   const std::string& labelZ) {
    // The glyph is stored but, unlike the other setters, logs no operation.
    axisGlyph_ = std::array<std::string, 3>{labelX, labelY, labelZ};
}

void PictureRecorder::setAnnotations(PictureAnnotations layer) {
    // The layer replaces the previous one wholesale and logs no operation.
    annotations_ = std::move(layer);
}

} // namespace zelm
