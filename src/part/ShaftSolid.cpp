// Modelling the shaft on OpenCASCADE.
#include "part/ShaftSolid.h"

#include "host/PartBuilder.h"
#include "support/Arithmetic.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepSweep_Revol.hxx>
#include <BRepTools_ReShape.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <GC_MakeSegment.hxx>
#include <Geom2d_Curve.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Ax1.hxx>
#include <gp_Pln.hxx>
#include <gp_Pnt.hxx>

#include <algorithm>
#include <cmath>
#include <future>
#include <limits>
#include <new>
#include <thread>
#include <vector>

namespace zelm {

namespace {

// The smallest step modelled, mm: two radii of the outline closer than this are merged, a locknut
// slot's bottom is kept this far from the neighbour's radius at its open end, a slot's flat
// bottom or a keyway's straight side shorter than this is left out.
constexpr double kSmallestStep = 1e-3;

struct Point2 {
    double x;
    double y;
};

double radiusAt(const SectionGeometry& section, double x) {
    const double t = (x - section.start) / section.length;
    return section.startRadius + (section.endRadius - section.startRadius) * t;
}

// The outline without repeated points, without steps lower than kSmallestStep (the point after
// such a step is dropped, so the outline runs on in a line through it), and without the middle
// point of three on a line (a groove at a section's end). The first and last points, on the axis,
// stay.
std::vector<Point2> simplified(std::vector<Point2> points) {
    const auto dropped = [&](size_t i) {
        const Point2& a = points[i - 1];
        const Point2& b = points[i];
        const Point2& c = points[i + 1];
        if (i >= 2 && std::abs(a.x - b.x) <= kGeometryTolerance && std::abs(a.y - b.y) < kSmallestStep) {
            return true;
        }
        const double length = std::hypot(c.x - a.x, c.y - a.y);
        const double cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        return std::abs(cross) <= kGeometryTolerance * length;
    };
    for (size_t i = 1; i + 1 < points.size();) {
        if (dropped(i)) {
            points.erase(points.begin() + static_cast<std::ptrdiff_t>(i));
            i = std::max<size_t>(1, i - 1);
        } else {
            ++i;
        }
    }
    return points;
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

    return simplified(std::move(points));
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
    if (right - left < kSmallestStep) {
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

// The outline beyond x = end, seen from a slot open there: the radius just beyond the end (0
// past the shaft's end) and how far beyond it the outline stays below level (infinite when it
// does up to the shaft's end).
struct Beyond {
    double radius = 0.0;
    double clear = std::numeric_limits<double>::infinity();
};

Beyond beyond(const std::vector<Point2>& points, double end, bool towardsRight, double level) {
    Beyond result;
    bool radiusFound = false;
    const auto distance = [&](double x) { return towardsRight ? x - end : end - x; };
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        // Each segment taken in the direction away from the end.
        Point2 near = points[i];
        Point2 far = points[i + 1];
        if (!towardsRight) {
            std::swap(near, far);
        }
        const double dNear = distance(near.x);
        const double dFar = distance(far.x);
        if (dFar <= kGeometryTolerance) {
            continue; // on this side of the end, or the step at the end itself
        }
        if (dNear >= -kGeometryTolerance && dNear <= kGeometryTolerance && !radiusFound) {
            result.radius = near.y;
            radiusFound = true;
        }
        if (std::abs(dFar - dNear) <= kGeometryTolerance) {
            if (std::max(near.y, far.y) >= level) { // a step
                result.clear = std::min(result.clear, dNear);
            }
            continue;
        }
        const double from = std::max(0.0, dNear);
        const double yFrom = near.y + (far.y - near.y) * (from - dNear) / (dFar - dNear);
        if (yFrom >= level) {
            result.clear = std::min(result.clear, from);
        } else if (far.y >= level) {
            result.clear = std::min(result.clear, from + (dFar - from) * (level - yFrom) / (far.y - yFrom));
        }
    }
    return result;
}

// The locknut slot's cutter: its side view (open end, flat bottom, run-out arc, wall) in the
// plane z = -width/2, pushed across the width. The outline is drawn for a slot at a left end
// (running towards +x) and mirrored about the end for a right end. The cutter stays inside the
// slot's own section, except beyond the open end where the outline stands clear below the
// slot's bottom: there it reaches a little further (up to max(1 mm, width), at most half the
// clear stretch) so that no face of it lies in the end face's plane.
TopoDS_Shape locknutTool(const ShaftGeometry& geometry, const std::vector<Point2>& points,
                         const LocknutGrooveGeometry& groove, double top) {
    const double direction = groove.atRightEnd ? -1.0 : 1.0;
    const double z = -groove.width / 2.0;
    const auto at = [&](double along, double y) { return gp_Pnt(groove.end + direction * along, y, z); };
    // A bottom nearer to the radius beyond the end than kSmallestStep would leave a sliver of a
    // face there: the slot is made that much shallower (or, where it is not that deep, deeper).
    LocknutGrooveGeometry slot = groove;
    const double neighbour = beyond(points, groove.end, !groove.atRightEnd, groove.bottom()).radius;
    if (neighbour > 0.0 && std::abs(neighbour - slot.bottom()) < kSmallestStep) {
        const double shallower = slot.radius - (neighbour + kSmallestStep);
        slot.depth = shallower >= kSmallestStep ? shallower : slot.radius - (neighbour - kSmallestStep);
    }
    const double bottom = slot.bottom();
    const double r = slot.runoutRadius;
    // The length of the slot's section, from the open end to the other.
    double farEnd = std::numeric_limits<double>::infinity();
    for (const SectionGeometry& section : geometry.sections) {
        if (std::abs((groove.atRightEnd ? section.end() : section.start) - groove.end) <=
            kGeometryTolerance) {
            farEnd = section.length;
        }
    }
    const double run = std::min(slot.runoutLength(), slot.length);
    // A flat bottom shorter than kSmallestStep is left out: the run-out starts at the open end.
    const double flat = slot.length - run < kSmallestStep ? 0.0 : slot.length - run;
    const double clear = beyond(points, groove.end, !groove.atRightEnd, bottom - kSmallestStep / 2.0).clear;
    const double outside =
        clear >= 2.0 * kSmallestStep ? std::min(std::max(1.0, slot.width), clear / 2.0) : 0.0;

    // The arc from the bottom (angle -90 degrees about its centre) up to the surface or to its
    // top. A run-out that reaches the surface goes on above it (by half the depth, or as far as
    // half the room to the section's other end allows), so that it crosses the surface instead of
    // ending on it: ended there, it would touch the surface at the top line only.
    double endAngle = 0.0;
    if (r >= slot.depth) {
        endAngle = std::asin(std::min(1.0, (1.5 * slot.depth - r) / r));
        const double room = std::max(0.0, farEnd - (flat + run)) / 2.0;
        if (endAngle > 0.0 && r - run > room) {
            endAngle = 0.0;
        }
        if (endAngle <= 0.0 && r * std::cos(endAngle) - run > room) {
            endAngle = -std::acos(std::min(1.0, (run + room) / r));
        }
    }
    const double middleAngle = (-kPi / 2.0 + endAngle) / 2.0;
    const gp_Pnt arcStart = at(flat, bottom);
    const gp_Pnt arcMiddle = at(flat + r * std::cos(middleAngle), bottom + r + r * std::sin(middleAngle));
    const double closed = flat + (r >= slot.depth ? r * std::cos(endAngle) : run);
    const gp_Pnt arcEnd = at(closed, bottom + r + r * std::sin(endAngle));

    BRepBuilderAPI_MakeWire wire;
    if (flat + outside > 0.0) {
        wire.Add(segment(at(-outside, bottom), arcStart));
    }
    wire.Add(arc(arcStart, arcMiddle, arcEnd));
    wire.Add(segment(arcEnd, at(closed, top)));
    wire.Add(segment(at(closed, top), at(-outside, top)));
    wire.Add(segment(at(-outside, top), at(-outside, bottom)));
    const TopoDS_Face face = BRepBuilderAPI_MakeFace(wire.Wire(), true).Face();
    return BRepPrimAPI_MakePrism(face, gp_Vec(0, 0, slot.width)).Shape();
}

int solidCount(const TopoDS_Shape& shape) {
    int count = 0;
    for (TopExp_Explorer explorer(shape, TopAbs_SOLID); explorer.More(); explorer.Next()) {
        ++count;
    }
    return count;
}

// A cutter and the stretch of the axis it covers.
struct Cutter {
    TopoDS_Shape shape;
    double from;
    double to;
};

std::vector<Cutter> cutters(const ShaftGeometry& geometry, const std::vector<Point2>& points) {
    // Above everything a cutter cuts, a locknut slot's run-out included (up to half its depth
    // above the surface).
    const double top = 1.5 * geometry.largestRadius() + 1.0;
    std::vector<TopoDS_Shape> shapes;
    for (const KeywayGeometry& keyway : geometry.keyways) {
        shapes.push_back(keywayTool(keyway, top));
    }
    for (const LocknutGrooveGeometry& groove : geometry.locknutGrooves) {
        shapes.push_back(locknutTool(geometry, points, groove, top));
    }
    std::vector<Cutter> result;
    for (const TopoDS_Shape& shape : shapes) {
        Bnd_Box box;
        BRepBndLib::Add(shape, box);
        double xMin = 0.0;
        double yMin = 0.0;
        double zMin = 0.0;
        double xMax = 0.0;
        double yMax = 0.0;
        double zMax = 0.0;
        box.Get(xMin, yMin, zMin, xMax, yMax, zMax);
        result.push_back({shape, xMin, xMax});
    }
    return result;
}

// Where the shaft is parted into pieces that are cut side by side, one piece per processor:
// outline indices, each the lower point of a step of the outline (two points at one x) that no
// cutter comes near. Each parting is the one that shares the cutters out most evenly, and is
// left out when even that one misses an even share by more than half a piece's share.
std::vector<size_t> partings(const std::vector<Point2>& points, const std::vector<Cutter>& tools) {
    const size_t pieces = std::min<size_t>(std::max(1U, std::thread::hardware_concurrency()), tools.size());
    const double clearance = 0.1;
    std::vector<size_t> result;
    size_t from = 1;
    size_t cutBefore = 0;
    for (size_t parting = 1; parting < pieces; ++parting) {
        const double share = static_cast<double>(tools.size() * parting) / static_cast<double>(pieces);
        size_t best = 0;
        double bestMiss = 0.5 * static_cast<double>(tools.size()) / static_cast<double>(pieces);
        size_t bestBefore = 0;
        for (size_t i = from; i + 2 < points.size(); ++i) {
            if (points[i].x != points[i + 1].x) {
                continue;
            }
            const double x = points[i].x;
            const bool clear = std::none_of(tools.begin(), tools.end(), [&](const Cutter& tool) {
                return tool.from <= x + clearance && tool.to >= x - clearance;
            });
            const auto before = static_cast<size_t>(
                std::count_if(tools.begin(), tools.end(), [&](const Cutter& tool) { return tool.to < x; }));
            const double miss = std::abs(static_cast<double>(before) - share);
            if (clear && before > cutBefore && before < tools.size() && miss <= bestMiss) {
                best = points[i].y < points[i + 1].y ? i : i + 1;
                bestMiss = miss;
                bestBefore = before;
            }
        }
        if (best == 0) {
            break;
        }
        result.push_back(best);
        from = best + 1;
        cutBefore = bestBefore;
    }
    return result;
}

// A piece of the shaft revolved on its own, and the discs that part it from its neighbours
// (null at the shaft's ends).
struct Piece {
    TopoDS_Shape solid;
    TopoDS_Face leftDisc;
    TopoDS_Face rightDisc;
};

// The outline revolved about the x axis as pieces side by side, parted at the given outline
// indices: piece i runs from index bounds[i] to bounds[i + 1], closed along the axis and by a
// disc at each parting.
std::vector<Piece> revolvedPieces(const std::vector<Point2>& points, const std::vector<size_t>& parts) {
    std::vector<size_t> bounds{0};
    bounds.insert(bounds.end(), parts.begin(), parts.end());
    bounds.push_back(points.size() - 1);
    // The outline runs clockwise seen from +z: the faces look towards -z.
    const gp_Pln plane(gp_Pnt(0, 0, 0), gp_Dir(0, 0, -1));
    const gp_Ax1 axis(gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0));
    std::vector<Piece> pieces;
    for (size_t piece = 0; piece + 1 < bounds.size(); ++piece) {
        const size_t first = bounds[piece];
        const size_t last = bounds[piece + 1];
        std::vector<gp_Pnt> corners;
        for (size_t i = first; i <= last; ++i) {
            corners.emplace_back(points[i].x, points[i].y, 0.0);
        }
        if (last + 1 < points.size()) {
            corners.emplace_back(points[last].x, 0.0, 0.0);
        }
        if (first > 0) {
            corners.emplace_back(points[first].x, 0.0, 0.0);
        }
        std::vector<TopoDS_Vertex> vertices;
        for (const gp_Pnt& corner : corners) {
            vertices.push_back(BRepBuilderAPI_MakeVertex(corner).Vertex());
        }
        BRepBuilderAPI_MakeWire wire;
        std::vector<TopoDS_Edge> edges;
        for (size_t i = 0; i < vertices.size(); ++i) {
            edges.push_back(BRepBuilderAPI_MakeEdge(vertices[i], vertices[(i + 1) % vertices.size()]).Edge());
            wire.Add(edges.back());
        }
        BRepSweep_Revol revolve(BRepBuilderAPI_MakeFace(plane, wire.Wire(), true).Face(), axis, 2.0 * kPi);
        Piece result{revolve.Shape(), {}, {}};
        if (last + 1 < points.size()) {
            result.rightDisc = TopoDS::Face(revolve.Shape(edges[last - first]));
        }
        if (first > 0) {
            result.leftDisc = TopoDS::Face(revolve.Shape(edges.back()));
        }
        pieces.push_back(result);
    }
    return pieces;
}

TopoDS_Shape cutPiece(const TopoDS_Shape& piece, const TopTools_ListOfShape& tools) {
    if (tools.IsEmpty()) {
        return piece;
    }
    TopTools_ListOfShape arguments;
    arguments.Append(piece);
    BRepAlgoAPI_Cut cut;
    cut.SetArguments(arguments);
    cut.SetTools(tools);
    // One thread per piece; the kernel's own threads measured slower here.
    cut.SetRunParallel(false);
    cut.SetToFillHistory(false);
    // The piece and the cutters are built here, closed and facing outwards: the kernel's
    // classification of every input for an inside-out solid is skipped.
    cut.SetCheckInverted(false);
    cut.Build();
    if (!cut.IsDone() || cut.HasErrors()) {
        throw PartBuildError(PartFailure::Modelling, "the keyways and locknut grooves could not be cut");
    }
    return cut.Shape();
}

// The circle that bounds a parting disc.
TopoDS_Edge rim(const TopoDS_Face& disc) {
    for (TopExp_Explorer edge(disc, TopAbs_EDGE); edge.More(); edge.Next()) {
        const TopoDS_Edge& candidate = TopoDS::Edge(edge.Current());
        if (!BRep_Tool::Degenerated(candidate) && !BRep_Tool::IsClosed(candidate, disc)) {
            return TopoDS::Edge(candidate.Oriented(TopAbs_FORWARD));
        }
    }
    throw PartBuildError(PartFailure::Modelling, "a parting disc has no rim");
}

bool holds(const TopoDS_Shape& shape, const TopoDS_Shape& face) {
    for (TopExp_Explorer explorer(shape, TopAbs_FACE); explorer.More(); explorer.Next()) {
        if (explorer.Current().IsSame(face)) {
            return true;
        }
    }
    return false;
}

// The cut pieces as one solid: the faces next to each parting take the left piece's rim, and
// the discs are left out. Null when a piece is not one solid or a disc did not come through.
TopoDS_Shape joined(std::vector<TopoDS_Shape> cut, const std::vector<Piece>& pieces) {
    BRep_Builder builder;
    std::vector<TopoDS_Shape> leftDiscs(cut.size());
    for (size_t right = 1; right < cut.size(); ++right) {
        const TopoDS_Face& leftDisc = pieces[right - 1].rightDisc;
        const TopoDS_Face& rightDisc = pieces[right].leftDisc;
        if (solidCount(cut[right - 1]) != 1 || !holds(cut[right - 1], leftDisc) ||
            !holds(cut[right], rightDisc)) {
            return {};
        }
        const TopoDS_Edge kept = rim(leftDisc);
        const TopoDS_Edge replaced = rim(rightDisc);
        TopTools_IndexedDataMapOfShapeListOfShape facesOfEdges;
        TopExp::MapShapesAndAncestors(cut[right], TopAbs_EDGE, TopAbs_FACE, facesOfEdges);
        for (const TopoDS_Shape& face : facesOfEdges.FindFromKey(replaced)) {
            if (!face.IsSame(rightDisc)) {
                double first = 0.0;
                double last = 0.0;
                const Handle(Geom2d_Curve) onFace =
                    BRep_Tool::CurveOnSurface(replaced, TopoDS::Face(face), first, last);
                builder.UpdateEdge(kept, onFace, TopoDS::Face(face), BRep_Tool::Tolerance(replaced));
            }
        }
        BRepTools_ReShape reshape;
        reshape.Replace(replaced, kept);
        reshape.Replace(TopExp::FirstVertex(replaced), TopExp::FirstVertex(kept));
        cut[right] = reshape.Apply(cut[right]);
        leftDiscs[right] = reshape.Value(rightDisc);
    }
    if (solidCount(cut.back()) != 1) {
        return {};
    }
    TopoDS_Shell shell;
    builder.MakeShell(shell);
    for (size_t piece = 0; piece < cut.size(); ++piece) {
        for (TopExp_Explorer face(cut[piece], TopAbs_FACE); face.More(); face.Next()) {
            if (!face.Current().IsSame(pieces[piece].rightDisc) && !face.Current().IsSame(leftDiscs[piece])) {
                builder.Add(shell, face.Current());
            }
        }
    }
    shell.Closed(true);
    TopoDS_Solid solid;
    builder.MakeSolid(solid);
    builder.Add(solid, shell);
    return solid;
}

// The shaft modelled in pieces parted at the given outline indices, each piece cut by the
// cutters over it on a thread of its own, joined again. Null when the pieces do not join.
TopoDS_Shape cutInPieces(const std::vector<Point2>& points, const std::vector<Cutter>& tools,
                         const std::vector<size_t>& parts) {
    const std::vector<Piece> pieces = revolvedPieces(points, parts);
    std::vector<TopTools_ListOfShape> toolsOf(pieces.size());
    for (const Cutter& tool : tools) {
        size_t piece = 0;
        while (piece < parts.size() && points[parts[piece]].x < tool.from) {
            ++piece;
        }
        toolsOf[piece].Append(tool.shape);
    }
    std::vector<std::future<TopoDS_Shape>> others;
    for (size_t piece = 1; piece < pieces.size(); ++piece) {
        others.push_back(std::async(std::launch::async, cutPiece, pieces[piece].solid, toolsOf[piece]));
    }
    std::vector<TopoDS_Shape> cut{cutPiece(pieces.front().solid, toolsOf.front())};
    for (std::future<TopoDS_Shape>& other : others) {
        cut.push_back(other.get());
    }
    return cut.size() == 1 ? cut.front() : joined(std::move(cut), pieces);
}

} // namespace

bool isOneValidSolid(const TopoDS_Shape& shape) {
    return !shape.IsNull() && solidCount(shape) == 1 && BRepCheck_Analyzer(shape).IsValid();
}

TopoDS_Shape modelShaftSolid(const ShaftGeometry& geometry) {
    TopoDS_Shape shaft;
    try {
        const std::vector<Point2> points = outline(geometry);
        const std::vector<Cutter> tools = cutters(geometry, points);
        shaft = cutInPieces(points, tools, partings(points, tools));
        if (shaft.IsNull()) {
            // Modelled in one piece, the shaft shows what went wrong.
            shaft = cutInPieces(points, tools, {});
        }
    } catch (const Standard_Failure& failure) {
        throw PartBuildError(PartFailure::Modelling,
                             std::string("the modelling kernel failed: ") + failure.GetMessageString());
    } catch (const std::bad_alloc&) {
        throw PartBuildError(PartFailure::Modelling, "the modelling kernel ran out of memory");
    }
    // A cut result comes as a compound; the part is its one solid.
    if (solidCount(shaft) != 1) {
        throw PartBuildError(PartFailure::InvalidSolid,
                             "the shaft falls apart into " + std::to_string(solidCount(shaft)) + " pieces");
    }
    return TopExp_Explorer(shaft, TopAbs_SOLID).Current();
}

void requireValidSolid(const TopoDS_Shape& solid) {
    bool valid = false;
    try {
        valid = BRepCheck_Analyzer(solid).IsValid();
    } catch (const Standard_Failure& failure) {
        throw PartBuildError(PartFailure::InvalidSolid,
                             std::string("the shape checker failed: ") + failure.GetMessageString());
    } catch (const std::bad_alloc&) {
        throw PartBuildError(PartFailure::InvalidSolid, "the shape checker ran out of memory");
    }
    if (!valid) {
        throw PartBuildError(PartFailure::InvalidSolid, "the shape checker refuses the shaft's solid");
    }
}

} // namespace zelm
