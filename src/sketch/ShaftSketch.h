// The shaft sketch (modGraphics): the shaft to scale along its axis, every section a rectangle,
// supports as triangles under the axis and loads as arrows onto it, the selected items in blue, on
// the design page's picture; and the same outline in grey behind the result graph.
#pragma once

#include "model/ZELMShafts.h"
#include "sketch/PictureAnnotation.h"
#include "sketch/PictureBox.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zelm {

// A stored symbol: the stem of a support or the shaft of a load arrow, in picShaft coordinates.
using SketchSegment = LineSegment;

// The sketch's height and the shaft lengths (mm) from which it changes its look.
inline constexpr double kSketchScaleHeight = 1000.0;
inline constexpr double kSketchStandardWidth = 5000.0;
inline constexpr double kLongShaftLength = 14000.0;
inline constexpr double kShortShaftLength = 25.0;
inline constexpr double kShortShaftLeftEdge = 1250.0;

// ScaleWidth of the sketch for a shaft of totalLength mm: L/2 from 14000 mm on, else 5000.
double sketchScaleWidth(double totalLength);

// The horizontal scale factor for a picture of ScaleWidth width: width / (L/2) rounded half to
// even, 1 when that gives 0. A failure (a shaft of length 0) is a ZelmError.
double sketchScaleFactor(double width, double totalLength);

// The picture x of a position along the shaft (mm), for the drawing's left edge and scale factor:
// 3 mm to a picture unit at factor 1. The graphs and the cursor place their points the same way.
double sketchX(double left, double scaleFactor, double millimetres);
// The position along the shaft (mm, unrounded) at picture x: sketchX the other way round.
double sketchMillimetres(double left, double scaleFactor, double x);
// A notch a strength check evaluates, marked on the sketch with its number in the check's table.
struct SketchNotchMark {
    int number = 0;
    double from = 0.0; // mm along the shaft; a point notch has from == to
    double to = 0.0;
};

// What the sketch's annotation layer shows over the drawing: section numbers, diameters, the
// sections' lengths as a chain of dimensions with the total below, the features' outlines (cones
// as cones, grooves, keyways, locknut slots), the radial loads as arrows by direction and size
// (xy) and as a circled dot or cross (xz, towards or away from the viewer), the supports marked
// fixed or floating, and the notch marks.
struct SketchAnnotationOptions {
    bool shown = true;
    std::string fixedSupport;    // caption of the axially rigid support
    std::string floatingSupport; // caption of the other
    std::string decimalSeparator = ".";
    std::vector<SketchNotchMark> notches;
};

// An annotated sketch is written at twice its size on screen, so that its labels have room.
inline constexpr double kAnnotatedSketchMagnification = 2.0;

class ShaftSketch {
public:
    // picShaft: the design page's picture; pictCalRes: the result graph's picture.
    ShaftSketch(PictureBox& picShaft, PictureBox& pictCalRes);

    // Redraws picShaft completely and adds the grey outline to pictCalRes (which it does not
    // clear). totalLength in mm; the three 1-based indexes name the items drawn in blue, an index
    // that matches no item highlighting nothing. A failure ends the drawing silently; what was
    // drawn stays.
    void drawShaft(const ZELMShafts& shaft, double totalLength, int16_t selectedSection,
                   int16_t selectedSupport, int16_t selectedLoad);

    // The left edge of the drawing for the scale factor s: (W - sum of s * Round(L_i / 3)) / 2 over
    // the sections, W the sketch's ScaleWidth, L_i in mm. 0 on a failure.
    double sketchOffset(const ZELMShafts& shaft, double scaleFactor) const;

    // Where the drawing starts for the scale factor s: the sketch offset, 1250 for a shaft of
    // 25 mm or less, and 1 when the offset came out 0. The graphs and the cursor use the same edge.
    double leftEdge(const ZELMShafts& shaft, double totalLength, double scaleFactor) const;

    // The annotation layer each drawShaft lays over picShaft (never over the graph's copy).
    SketchAnnotationOptions annotations;

    // The annotation layer of the shaft as drawShaft draws it. Throws ZelmError on a failure.
    PictureAnnotations annotationLayer(const ZELMShafts& shaft, double totalLength) const;

    // The section (1-based) drawn at picture coordinate X of picShaft, 0 for none: a click on the
    // sketch selects it.
    int16_t sectionAt(const ZELMShafts& shaft, double totalLength, double X) const;

    // The supports' stems and the loads' arrow shafts of the last drawing.
    const std::vector<SketchSegment>& supportSymbols() const { return supportSymbols_; }
    const std::vector<SketchSegment>& loadArrows() const { return loadArrows_; }

    PictureBox& picShaft() { return picShaft_; }
    const PictureBox& picShaft() const { return picShaft_; }

private:
    struct Scale {
        double width;  // W
        double height; // H
        double factor; // s
        double left;   // x0
    };
    Scale scaleFor(const ZELMShafts& shaft, double totalLength) const;
    // The drawn left edge of every section and the right edge of the last.
    std::vector<double> sectionEdges(const ZELMShafts& shaft, const Scale& scale) const;
    void drawSections(const ZELMShafts& shaft, double totalLength, int16_t selectedSection);
    void drawSupports(const ZELMShafts& shaft, double totalLength, int16_t selectedSupport);
    void drawLoads(const ZELMShafts& shaft, double totalLength, int16_t selectedLoad);

    PictureBox& picShaft_;
    PictureBox& pictCalRes_;
    std::vector<SketchSegment> supportSymbols_;
    std::vector<SketchSegment> loadArrows_;
};

} // namespace zelm
