// Modelling the shaft on OpenCASCADE.
#include "part/ShaftSolid.h"

#include "host/PartBuilder.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <GC_MakeSegment.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Ax1.hxx>
#include <gp_Pnt.hxx>

#include <algorithm>
#include <cmath>
#include <vector>

namespace zelm {

namespace {

constexpr double kPi = 3.14159265358979;

struct Point2 {
    double x;
    double y;
};

double radiusAt(const SectionGeometry& section, double x) {
    const double t = (x - section.start) / section.length;
    return section.startRadius + (section.endRadius - section.startRadius) * t;
}

// The outline of the revolved half section in the xy plane (y = radius): along the axis from
// x = 0 up the first end face, over every section with its ring grooves, down the last end face.
std::vector<Point2> outline(const ShaftGeometry& geometry) {
    std::vector<Point2> points{{0.0, 0.0}};
    std::vector<RingGrooveGeometry> grooves = geometry.ringGrooves;
    std::sort(grooves.begin(), grooves.end(), [](const RingGrooveGeometry& a, const RingGrooveGeometry& b) {
        return a.position < b.position;
    });
    size_t next = 0;
    for (const SectionGeometry& section : geometry.sections) {
        points.push_back({section.start, section.startRadius});
        while (next < grooves.size() && grooves[next].position < section.end()) {
            const RingGrooveGeometry& groove = grooves[next++];
            const double right = groove.position + groove.width;
            points.push_back({groove.position, radiusAt(section, groove.position)});
            points.push_back({groove.position, groove.bottomRadius});
            points.push_back({right, groove.bottomRadius});
            points.push_back({right, radiusAt(section, right)});
        }
        points.push_back({section.end(), section.endRadius});
    }
    points.push_back({geometry.totalLength(), 0.0});

    // Drop repeated points and the middle one of three on a line (a groove at a section's end).
    const double tolerance = 1e-9 * std::max(1.0, geometry.totalLength());
    bool changed = true;
    while (changed) {
        changed = false;
        for (size_t i = 1; i < points.size(); ++i) {
            const Point2& a = points[i - 1];
            const Point2& b = points[i];
            if (std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance) {
                points.erase(points.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
                break;
            }
            if (i + 1 < points.size()) {
                const Point2& c = points[i + 1];
                const double cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
                if (std::abs(cross) <= tolerance * tolerance) {
                    points.erase(points.begin() + static_cast<std::ptrdiff_t>(i));
                    changed = true;
                    break;
                }
            }
        }
    }
    return points;
}

TopoDS_Shape revolvedShaft(const ShaftGeometry& geometry) {
    BRepBuilderAPI_MakePolygon polygon;
    for (const Point2& p : outline(geometry)) {
        polygon.Add(gp_Pnt(p.x, p.y, 0.0));
    }
    polygon.Close();
    const TopoDS_Face face = BRepBuilderAPI_MakeFace(polygon.Wire(), true).Face();
    return BRepPrimAPI_MakeRevol(face, gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0)), 2.0 * kPi).Shape();
}

TopoDS_Edge segment(const gp_Pnt& a, const gp_Pnt& b) {
    return BRepBuilderAPI_MakeEdge(GC_MakeSegment(a, b).Value()).Edge();
}

TopoDS_Edge arc(const gp_Pnt& a, const gp_Pnt& middle, const gp_Pnt& b) {
    return BRepBuilderAPI_MakeEdge(GC_MakeArcOfCircle(a, middle, b).Value()).Edge();
}

// The keyway's cutter: its stadium outline in the plane of its bottom, pushed up past the top.
TopoDS_Shape keywayTool(const KeywayGeometry& keyway, double top) {
    const double y = keyway.bottom();
    const double half = keyway.width / 2.0;
    const double left = keyway.position + half;
    const double right = keyway.position + keyway.length - half;
    BRepBuilderAPI_MakeWire wire;
    if (right - left <= 1e-9 * keyway.length) {
        // As long as wide: a round hole.
        wire.Add(arc(gp_Pnt(left, y, -half), gp_Pnt(left + half, y, 0), gp_Pnt(left, y, half)));
        wire.Add(arc(gp_Pnt(left, y, half), gp_Pnt(left - half, y, 0), gp_Pnt(left, y, -half)));
    } else {
        wire.Add(segment(gp_Pnt(left, y, -half), gp_Pnt(right, y, -half)));
        wire.Add(arc(gp_Pnt(right, y, -half), gp_Pnt(right + half, y, 0), gp_Pnt(right, y, half)));
        wire.Add(segment(gp_Pnt(right, y, half), gp_Pnt(left, y, half)));
        wire.Add(arc(gp_Pnt(left, y, half), gp_Pnt(left - half, y, 0), gp_Pnt(left, y, -half)));
    }
    const TopoDS_Face face = BRepBuilderAPI_MakeFace(wire.Wire(), true).Face();
    return BRepPrimAPI_MakePrism(face, gp_Vec(0, top - y, 0)).Shape();
}

// The radius of the shaft just outside a section end (0 beyond the shaft's ends).
double neighbourRadius(const ShaftGeometry& geometry, double end, bool outsideIsRight) {
    const double tolerance = 1e-9 * std::max(1.0, geometry.totalLength());
    for (const SectionGeometry& section : geometry.sections) {
        if (outsideIsRight && std::abs(section.start - end) <= tolerance) {
            return section.startRadius;
        }
        if (!outsideIsRight && std::abs(section.end() - end) <= tolerance) {
            return section.endRadius;
        }
    }
    return 0.0;
}

// The locknut slot's cutter: its side view (open end, flat bottom, run-out arc, wall) in the
// plane z = -width/2, pushed across the width. The outline is drawn for a slot at a left end
// (running towards +x) and mirrored about the end for a right end.
TopoDS_Shape locknutTool(const ShaftGeometry& geometry, const LocknutGrooveGeometry& groove, double top) {
    const double direction = groove.atRightEnd ? -1.0 : 1.0;
    const double z = -groove.width / 2.0;
    const auto at = [&](double along, double y) { return gp_Pnt(groove.end + direction * along, y, z); };
    const double bottom = groove.bottom();
    const double r = groove.runoutRadius;
    const double run = groove.runoutLength();
    const double flat = groove.length - run;
    // Past the open end, where nothing of the neighbour stands above the slot's bottom, the
    // cutter reaches a little further so that no face of it lies in the end face's plane.
    const double outside = neighbourRadius(geometry, groove.end, groove.atRightEnd) <= bottom
                               ? std::max(1.0, groove.width)
                               : 0.0;

    // The arc from the bottom (angle -90 degrees about its centre) up to the surface or to its top.
    const double endAngle = r >= groove.depth ? std::atan2(groove.depth - r, run) : 0.0;
    const double middleAngle = (-kPi / 2.0 + endAngle) / 2.0;
    const gp_Pnt arcStart = at(flat, bottom);
    const gp_Pnt arcMiddle = at(flat + r * std::cos(middleAngle), bottom + r + r * std::sin(middleAngle));
    const gp_Pnt arcEnd = at(flat + run, r >= groove.depth ? groove.radius : bottom + r);

    BRepBuilderAPI_MakeWire wire;
    wire.Add(segment(at(-outside, bottom), arcStart));
    wire.Add(arc(arcStart, arcMiddle, arcEnd));
    wire.Add(segment(arcEnd, at(groove.length, top)));
    wire.Add(segment(at(groove.length, top), at(-outside, top)));
    wire.Add(segment(at(-outside, top), at(-outside, bottom)));
    const TopoDS_Face face = BRepBuilderAPI_MakeFace(wire.Wire(), true).Face();
    return BRepPrimAPI_MakePrism(face, gp_Vec(0, 0, groove.width)).Shape();
}

int solidCount(const TopoDS_Shape& shape) {
    int count = 0;
    for (TopExp_Explorer explorer(shape, TopAbs_SOLID); explorer.More(); explorer.Next()) {
        ++count;
    }
    return count;
}

} // namespace

bool isOneValidSolid(const TopoDS_Shape& shape) {
    return !shape.IsNull() && solidCount(shape) == 1 && BRepCheck_Analyzer(shape).IsValid();
}

TopoDS_Shape buildShaftSolid(const ShaftGeometry& geometry) {
    TopoDS_Shape shaft;
    try {
        shaft = revolvedShaft(geometry);
        const double top = geometry.largestRadius() + 1.0;
        TopTools_ListOfShape tools;
        for (const KeywayGeometry& keyway : geometry.keyways) {
            tools.Append(keywayTool(keyway, top));
        }
        for (const LocknutGrooveGeometry& groove : geometry.locknutGrooves) {
            tools.Append(locknutTool(geometry, groove, top));
        }
        if (!tools.IsEmpty()) {
            TopTools_ListOfShape arguments;
            arguments.Append(shaft);
            BRepAlgoAPI_Cut cut;
            cut.SetArguments(arguments);
            cut.SetTools(tools);
            cut.SetRunParallel(false);
            cut.Build();
            if (!cut.IsDone() || cut.HasErrors()) {
                throw PartBuildError(PartFailure::Modelling,
                                     "the keyways and locknut grooves could not be cut");
            }
            shaft = cut.Shape();
        }
    } catch (const Standard_Failure& failure) {
        throw PartBuildError(PartFailure::Modelling,
                             std::string("the modelling kernel failed: ") + failure.GetMessageString());
    }
    // A cut result comes as a compound; the part is its one solid.
    if (solidCount(shaft) != 1) {
        throw PartBuildError(PartFailure::InvalidSolid,
                             "the shaft falls apart into " + std::to_string(solidCount(shaft)) + " pieces");
    }
    TopExp_Explorer solid(shaft, TopAbs_SOLID);
    const TopoDS_Shape result = solid.Current();
    if (!BRepCheck_Analyzer(result).IsValid()) {
        throw PartBuildError(PartFailure::InvalidSolid, "the shape checker refuses the shaft's solid");
    }
    return result;
}

} // namespace zelm
