// The axes of a result graph as an annotation layer over it: a value axis at the shaft's left end
// with ticks at round values and the unit, an x axis in mm with round ticks and the section ends
// marked, the largest and smallest values labelled where they occur, and the axis triad of the
// plane drawn. The graph itself keeps its own mapping; the layer follows it.
#pragma once

#include "sketch/PictureAnnotation.h"

#include <string>
#include <vector>

namespace zelm {

struct GraphAxesInput {
    // The graph's mapping: a position x (mm) is drawn at X = left + x * unitsPerMillimetre, a
    // value v at Y = height / 2 - v * valueScale, in a picture of width × height user units.
    double width = 0.0;
    double height = 0.0;
    double left = 0.0;
    double unitsPerMillimetre = 0.0;
    double valueScale = 0.0;
    double length = 0.0;             // mm
    std::vector<double> sectionEnds; // mm, the right end of every section
    // The curve's extremes and where they lie (mm).
    double smallest = 0.0, smallestAt = 0.0;
    double largest = 0.0, largestAt = 0.0;
    std::string unit; // of the values
    std::string lengthUnit = "mm";
    std::string decimalSeparator = ".";
    // The picture's size on screen, for the spacing of the labels.
    double widthPixels = 714.0;
    double heightPixels = 150.0;
    AxisTriad triad;
};

// A round step (1, 2 or 5 times a power of ten) that divides span into about `intervals` parts.
double roundStep(double span, int intervals);

// The multiples of step from the largest one at or below from to the smallest at or above to.
std::vector<double> tickValues(double from, double to, double step);

// A tick value as text with as many decimals as the step needs.
std::string tickText(double value, double step, const std::string& decimalSeparator);

PictureAnnotations graphAxes(const GraphAxesInput& input);

} // namespace zelm
