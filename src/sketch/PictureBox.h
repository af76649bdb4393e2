// The picture-box seam: a picture with a user coordinate system (origin top left, y down) on which
// the core draws coloured lines, plus line controls that lie over the drawing and survive a clear.
// The window paints it; the core's recorder keeps it for tests, the command line and SVG export.
#pragma once

#include <cstdint>
#include <string>

namespace zelm {

struct PictureAnnotations;

// A 24-bit colour with red in the low byte, green in the middle and blue in the high byte.
using Colour = uint32_t;

inline constexpr Colour kBlack = 0x000000;
inline constexpr Colour kBlue = 0xFF0000;
inline constexpr Colour kMagenta = 0xFF00FF;
// The system's grey-text colour.
inline constexpr Colour kGreyText = 0x808080;
// The graph cursor: red 249, green 57, blue 216.
inline constexpr Colour kCursorColour = 0xD839F9;

inline constexpr Colour rgbColour(uint8_t red, uint8_t green, uint8_t blue) {
    return static_cast<Colour>(red) | (static_cast<Colour>(green) << 8) | (static_cast<Colour>(blue) << 16);
}

// "#RRGGBB".
std::string colourHex(Colour colour);

enum class LineStyle { Solid, Dot, DashDot };

// "solid", "dot", "dashdot".
const char* lineStyleName(LineStyle style);

// A straight line from (x1, y1) to (x2, y2) in a picture's user coordinates.
struct LineSegment {
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;

    bool operator==(const LineSegment&) const = default;
};

// A line control over the picture, in the picture's user coordinates.
struct LineControl : LineSegment {
    bool visible = true;
    Colour colour = kBlack;
    int16_t width = 1;
};

// Twips per screen pixel at the window's resolution.
inline constexpr double kTwipsPerPixel = 15.0;

class PictureBox {
public:
    virtual ~PictureBox() = default;

    virtual const std::string& name() const = 0;
    // The picture's size on screen, in twips.
    virtual double widthTwips() const = 0;
    virtual double heightTwips() const = 0;

    virtual double ScaleWidth() const = 0;
    virtual double ScaleHeight() const = 0;
    virtual void setScaleWidth(double width) = 0;
    virtual void setScaleHeight(double height) = 0;

    // Clears the drawing; the line controls and the axis glyph stay.
    virtual void Cls() = 0;

    // A straight line in user coordinates, width in pixels.
    virtual void Line(double x1, double y1, double x2, double y2, Colour colour, int16_t width,
                      LineStyle style) = 0;

    // Creates or changes the line control of that name.
    virtual void setLineControl(const std::string& controlName, const LineControl& control) = 0;
    // The line control of that name; a ZelmError(IndexOutOfRange) when there is none.
    virtual LineControl lineControl(const std::string& controlName) const = 0;

    // The small x/y/z axis glyph in the lower left corner with its three captions.
    virtual void setAxisGlyph(const std::string& labelX, const std::string& labelY,
                              const std::string& labelZ) = 0;

    // The annotation layer over the drawing (dimensions, labels, axes), replacing the one before;
    // an empty layer removes it. Clearing the picture removes it too. It is no part of the drawing:
    // the drawing's operations stay what they are with or without it.
    virtual void setAnnotations(PictureAnnotations layer) = 0;
};

} // namespace zelm
