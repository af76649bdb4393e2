// The shaft sketch on the design page and its grey copy behind the result graph.
#include "sketch/ShaftSketch.h"

#include "model/ShaftGeometry.h"
#include "model/ShaftLayout.h"
#include "support/Arithmetic.h"
#include "support/Guarded.h"

namespace zelm {

namespace {

// A section is drawn with half-height Round(5 * D); from half the sketch's height on it is capped.
constexpr double kCappedHalfHeight = 480.0;
// The support symbol's depth below the axis: its triangle runs from the axis down to a base 125
// units lower, at 625 when the height is 1000 and the axis sits at 500.
constexpr double kStemLength = 125.0;
// A support that is not axially rigid gets a second base line this much lower, at 725 for a height
// of 1000.
constexpr double kSecondBaseDrop = 100.0;
// A load arrow's shaft runs from 400 above the axis down to it: from 100 to 500 at a height of
// 1000.
constexpr double kArrowLength = 400.0;
// The barbs end at this fixed y rather than at an offset from the axis; at the height 1000 that
// drawShaft sets, that is 100 above the arrow's point.
constexpr double kArrowHeadY = 400.0;

} // namespace

// For example, L = 20000 gives 10000, L = 14000 gives 7000, and L = 13999 stays at 5000.
double sketchScaleWidth(double totalLength) {
    return totalLength >= kLongShaftLength ? totalLength / 2.0 : kSketchStandardWidth;
}

// For example, a width of 5000 with L = 3000 gives 5000 / 1500 = 3.33, which rounds to 3. A ratio
// of 2.5 rounds to 2. A ratio below 0.5 rounds to 0 and is replaced by 1.
double sketchScaleFactor(double width, double totalLength) {
    const double factor = roundHalfEven(checkedDivide(width, totalLength / 2.0));
    return factor == 0.0 ? 1.0 : factor;
}

// The result is not rounded. For example, left 1000, factor 3 and 300 mm give 1000 + 3 * 300 / 3 =
// 1300.
double sketchX(double left, double scaleFactor, double millimetres) {
    return checkedResult(left + scaleFactor * millimetres / 3.0);
}

// For example, left 1000, factor 3 and x 1300 give (300 * 3) / 3 = 300 mm.
double sketchMillimetres(double left, double scaleFactor, double x) {
    return checkedDivide((x - left) * 3, scaleFactor);
}

// Only references are kept, so both pictures must outlive the sketch.
ShaftSketch::ShaftSketch(PictureBox& picShaft, PictureBox& pictCalRes)
    : picShaft_(picShaft), pictCalRes_(pictCalRes) {}

// Each section adds the same rounded width that drawSections gives it, so the drawn shaft is
// centred. For example, with W = 5000, s = 3 and sections of 600 and 900 mm, the drawn width is
// 600 + 900 = 1500 and the offset is 1750. Any failure yields 0.
double ShaftSketch::sketchOffset(const ZELMShafts& shaft, double scaleFactor) const {
    return guardedValue(SkipSilently{}, 0.0, [&] {
        double drawnWidth = 0.0;
        const ShaftLayout layout(shaft);
        for (int i = 1; i <= shaft.Count(); ++i) {
            const double length = sectionGeometry(shaft, layout, static_cast<int16_t>(i)).length;
            drawnWidth += scaleFactor * roundHalfEven(length / 3.0);
        }
        return checkedResult((picShaft_.ScaleWidth() - drawnWidth) / 2.0);
    });
}

// An offset of 0, including the one returned on a failure, becomes 1.
double ShaftSketch::leftEdge(const ZELMShafts& shaft, double totalLength, double scaleFactor) const {
    double left = sketchOffset(shaft, scaleFactor);
    if (totalLength <= kShortShaftLength) {
        left = kShortShaftLeftEdge;
    }
    return left == 0.0 ? 1.0 : left;
}

// Reads the picture's current scale, so each draw step and sectionAt agree on the edges only while
// that scale stays as drawShaft set it.
ShaftSketch::Scale ShaftSketch::scaleFor(const ZELMShafts& shaft, double totalLength) const {
    Scale scale{};
    scale.width = picShaft_.ScaleWidth();
    scale.height = picShaft_.ScaleHeight();
    scale.factor = sketchScaleFactor(scale.width, totalLength);
    scale.left = leftEdge(shaft, totalLength, scale.factor);
    return scale;
}

// If the clearing, rescaling or axes fail, nothing more is drawn. Sections, supports, loads and
// annotations are each guarded separately, so a failure in one part still lets the later parts
// draw.
void ShaftSketch::drawShaft(const ZELMShafts& shaft, double totalLength, int16_t selectedSection,
                            int16_t selectedSupport, int16_t selectedLoad) {
    bool axesDrawn = false;
    guarded(SkipSilently{}, [&] {
        picShaft_.Cls();
        // The height is set before the width; scaleFor later reads both back from the picture.
        picShaft_.setScaleHeight(kSketchScaleHeight);
        picShaft_.setScaleWidth(sketchScaleWidth(totalLength));

        picShaft_.Cls();
        const double width = picShaft_.ScaleWidth();
        const double height = picShaft_.ScaleHeight();
        // The horizontal axis is drawn in magenta at half height and the vertical centre line in
        // grey at half width.
        picShaft_.Line(0, height / 2, width, height / 2, kMagenta, 1, LineStyle::DashDot);
        picShaft_.Line(width / 2, 0, width / 2, height, kGreyText, 1, LineStyle::DashDot);
        axesDrawn = true;
    });
    if (!axesDrawn) {
        return;
    }
    guarded(SkipSilently{}, [&] { drawSections(shaft, totalLength, selectedSection); });
    guarded(SkipSilently{}, [&] { drawSupports(shaft, totalLength, selectedSupport); });
    guarded(SkipSilently{}, [&] { drawLoads(shaft, totalLength, selectedLoad); });
    // The annotation layer goes only onto picShaft, and only when it is shown.
    if (annotations.shown) {
        guarded(SkipSilently{}, [&] { picShaft_.setAnnotations(annotationLayer(shaft, totalLength)); });
    }
}

// Returns Count + 1 edges; a shaft with no sections gives just the left edge. For example, left
// 1750, factor 3 and lengths of 600 and 900 mm give 1750, 2350 and 3250.
std::vector<double> ShaftSketch::sectionEdges(const ZELMShafts& shaft, const Scale& scale) const {
    std::vector<double> edges{scale.left};
    for (int i = 1; i <= shaft.Count(); ++i) {
        const double length = checkedResult(toMillimetres(shaft.Section1(static_cast<int16_t>(i)).Length()));
        edges.push_back(edges.back() + roundHalfEven(length * scale.factor / 3.0));
    }
    return edges;
}

// Both ends of each range count, so an X on a shared edge picks the lower-numbered section. With
// the edges 1750, 2350 and 3250, X = 2350 gives 1, X = 2351 gives 2, and X = 3300 gives 0.
int16_t ShaftSketch::sectionAt(const ZELMShafts& shaft, double totalLength, double X) const {
    const std::vector<double> edges = sectionEdges(shaft, scaleFor(shaft, totalLength));
    for (size_t i = 1; i < edges.size(); ++i) {
        if (X >= edges[i - 1] && X <= edges[i]) {
            return static_cast<int16_t>(i);
        }
    }
    return 0;
}

void ShaftSketch::drawSections(const ZELMShafts& shaft, double totalLength, int16_t selectedSection) {
    const Scale scale = scaleFor(shaft, totalLength);
    const double middle = scale.height / 2;
    double x = scale.left;
    const ShaftLayout layout(shaft);
    for (int i = 1; i <= shaft.Count(); ++i) {
        const SectionGeometry section = sectionGeometry(shaft, layout, static_cast<int16_t>(i));
        const Colour colour = i == selectedSection ? kBlue : kBlack;
        // Drawn as a cylinder of the diameter at its left end, a cone too.
        double h = roundHalfEven(5.0 * 2.0 * section.startRadius);
        // Capped once it reaches the axis height: with the axis at 500, a radius of 50 mm gives
        // 500, which is drawn as 480.
        if (h >= middle) {
            h = kCappedHalfHeight;
        }
        // Rounded per section, as in sectionEdges and sketchOffset, so all three agree on where
        // each section ends.
        const double x2 = x + roundHalfEven(section.length * scale.factor / 3.0);
        const double top = middle - h;
        const double bottom = middle + h;

        picShaft_.Line(x, top, x, bottom, colour, 1, LineStyle::Solid);
        picShaft_.Line(x, top, x2, top, colour, 1, LineStyle::Solid);
        picShaft_.Line(x2, top, x2, bottom, colour, 1, LineStyle::Solid);
        picShaft_.Line(x, bottom, x2, bottom, colour, 1, LineStyle::Solid);

        // The grey copy uses thicker lines and adds full-height verticals at both ends of the
        // section. pictCalRes is never cleared here, so these lines add to what is already on it.
        pictCalRes_.Line(x, top, x, bottom, kGreyText, 2, LineStyle::Solid);
        pictCalRes_.Line(x, top, x2, top, kGreyText, 2, LineStyle::Solid);
        pictCalRes_.Line(x2, top, x2, bottom, kGreyText, 2, LineStyle::Solid);
        pictCalRes_.Line(x, bottom, x2, bottom, kGreyText, 2, LineStyle::Solid);
        const double graphHeight = pictCalRes_.ScaleHeight();
        pictCalRes_.Line(x, 0, x, graphHeight, kGreyText, 1, LineStyle::Solid);
        pictCalRes_.Line(x2, 0, x2, graphHeight, kGreyText, 1, LineStyle::Solid);

        // The next section starts at this right edge, so the rectangles touch without gaps.
        x = x2;
    }
}

// The stored stems are rebuilt on each drawing; if the drawing fails partway, only the supports
// drawn so far remain.
void ShaftSketch::drawSupports(const ZELMShafts& shaft, double totalLength, int16_t selectedSupport) {
    supportSymbols_.clear();
    const Scale scale = scaleFor(shaft, totalLength);
    const double middle = scale.height / 2;
    const double base = middle + kStemLength;
    // The half-width of the triangle's base doubles from 14000 mm on, where ScaleWidth grows past
    // 5000.
    const double w = totalLength >= kLongShaftLength ? 110.0 : 55.0;
    const ShaftLayout layout(shaft);
    for (int j = 1; j <= shaft.SupportCount(); ++j) {
        const ShaftsSupports& support = shaft.Supports(static_cast<int16_t>(j));
        const double x = sketchX(scale.left, scale.factor, layout.supportPosition(static_cast<int16_t>(j)));
        supportSymbols_.push_back({x, middle, x, base});
        const Colour colour = j == selectedSupport ? kBlue : kBlack;

        // The vertical stem appears only on picShaft; the grey copy gets just the triangle's two
        // sides and its base.
        picShaft_.Line(x, middle, x, base, colour, 4, LineStyle::Solid);
        picShaft_.Line(x, middle, x - w, base, colour, 4, LineStyle::Solid);
        picShaft_.Line(x, middle, x + w, base, colour, 4, LineStyle::Solid);
        picShaft_.Line(x - w, base, x + w, base, colour, 4, LineStyle::Solid);
        pictCalRes_.Line(x, middle, x - w, base, kGreyText, 2, LineStyle::Solid);
        pictCalRes_.Line(x, middle, x + w, base, kGreyText, 2, LineStyle::Solid);
        pictCalRes_.Line(x - w, base, x + w, base, kGreyText, 2, LineStyle::Solid);

        // Only a support that is not axially rigid gets the second base line.
        if (support.AxiallyRigid() == kFalse) {
            const double secondBase = base + kSecondBaseDrop;
            picShaft_.Line(x - w, secondBase, x + w, secondBase, colour, 3, LineStyle::Solid);
            pictCalRes_.Line(x - w, secondBase, x + w, secondBase, kGreyText, 2, LineStyle::Solid);
        }
    }
}

void ShaftSketch::drawLoads(const ZELMShafts& shaft, double totalLength, int16_t selectedLoad) {
    loadArrows_.clear();
    const Scale scale = scaleFor(shaft, totalLength);
    const double middle = scale.height / 2;
    const double tail = middle - kArrowLength;
    const double w = totalLength >= kLongShaftLength ? 100.0 : 50.0;
    const ShaftLayout layout(shaft);
    for (int j = 1; j <= shaft.LoadCount(); ++j) {
        const double x = sketchX(scale.left, scale.factor, layout.loadPosition(static_cast<int16_t>(j)));
        // The stored segment runs from the arrow's tail to its point on the axis.
        loadArrows_.push_back({x, tail, x, middle});
        const Colour colour = j == selectedLoad ? kBlue : kBlack;
        // The same three lines go onto both pictures, in the chosen colour on picShaft and in grey
        // on the graph.
        for (PictureBox* picture : {&picShaft_, &pictCalRes_}) {
            const Colour drawn = picture == &picShaft_ ? colour : kGreyText;
            picture->Line(x, tail, x, middle, drawn, 2, LineStyle::Solid);
            picture->Line(x, middle, x - w, kArrowHeadY, drawn, 2, LineStyle::Solid);
            picture->Line(x, middle, x + w, kArrowHeadY, drawn, 2, LineStyle::Solid);
        }
    }
}

} // namespace zelm
