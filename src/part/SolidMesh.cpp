// Meshing a solid on OpenCASCADE and writing the mesh as binary STL.
#include "part/SolidMesh.h"

#include "support/ZelmError.h"

#include <BRepBndLib.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <Poly_PolygonOnTriangulation.hxx>
#include <Poly_Triangulation.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Vertex.hxx>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

namespace zelm {

namespace {

[[noreturn]] void meshError(const std::string& why) {
    throw ZelmError(ErrorKind::Host, "the mesh cannot be made: " + why);
}

// The mesh with one node for each point of the solid: the nodes of an edge's discretisation and
// of the vertices are shared by the faces that meet there.
struct Mesh {
    std::vector<gp_Pnt> nodes;
    std::vector<std::array<int, 3>> triangles;
};

class MeshJoiner {
public:
    explicit MeshJoiner(const TopoDS_Shape& solid) {
        TopExp::MapShapes(solid, TopAbs_VERTEX, vertices_);
        TopExp::MapShapes(solid, TopAbs_EDGE, edges_);
        for (int i = 1; i <= vertices_.Extent(); ++i) {
            vertexNodes_.push_back(add(BRep_Tool::Pnt(TopoDS::Vertex(vertices_(i)))));
        }
        edgeNodes_.resize(static_cast<size_t>(edges_.Extent()));
    }

    void addFace(const TopoDS_Face& face) {
        TopLoc_Location location;
        const Handle(Poly_Triangulation) triangulation = BRep_Tool::Triangulation(face, location);
        if (triangulation.IsNull()) {
            meshError("a face has no triangles");
        }
        const gp_Trsf placement = location.Transformation();
        std::vector<int> global(static_cast<size_t>(triangulation->NbNodes()) + 1, -1);
        for (TopExp_Explorer explorer(face, TopAbs_EDGE); explorer.More(); explorer.Next()) {
            mapEdge(TopoDS::Edge(explorer.Current()), triangulation, location, global);
        }
        for (int i = 1; i <= triangulation->NbNodes(); ++i) {
            if (global[static_cast<size_t>(i)] < 0) {
                global[static_cast<size_t>(i)] = add(triangulation->Node(i).Transformed(placement));
            }
        }
        const bool reversed = face.Orientation() == TopAbs_REVERSED;
        for (int i = 1; i <= triangulation->NbTriangles(); ++i) {
            int a = 0;
            int b = 0;
            int c = 0;
            triangulation->Triangle(i).Get(a, b, c);
            if (reversed) {
                std::swap(b, c);
            }
            const std::array<int, 3> triangle{global[static_cast<size_t>(a)], global[static_cast<size_t>(b)],
                                              global[static_cast<size_t>(c)]};
            // Triangles that collapsed where nodes are shared (at a cone's tip, on the axis).
            if (triangle[0] != triangle[1] && triangle[1] != triangle[2] && triangle[0] != triangle[2]) {
                mesh_.triangles.push_back(triangle);
            }
        }
    }

    Mesh take() { return std::move(mesh_); }

private:
    int add(const gp_Pnt& point) {
        mesh_.nodes.push_back(point);
        return static_cast<int>(mesh_.nodes.size()) - 1;
    }

    // The face's nodes on edge get the edge's shared nodes; the first face through an edge
    // makes them.
    void mapEdge(const TopoDS_Edge& edge, const Handle(Poly_Triangulation) & triangulation,
                 const TopLoc_Location& location, std::vector<int>& global) {
        const Handle(Poly_PolygonOnTriangulation)& polygon =
            BRep_Tool::PolygonOnTriangulation(edge, triangulation, location);
        if (polygon.IsNull()) {
            meshError("an edge has no nodes on a face");
        }
        const TColStd_Array1OfInteger& onFace = polygon->Nodes();
        const int count = onFace.Length();
        TopoDS_Vertex first;
        TopoDS_Vertex last;
        TopExp::Vertices(TopoDS::Edge(edge.Oriented(TopAbs_FORWARD)), first, last);
        const int firstNode = vertexNodes_[static_cast<size_t>(vertices_.FindIndex(first) - 1)];
        const int lastNode = vertexNodes_[static_cast<size_t>(vertices_.FindIndex(last) - 1)];
        std::vector<int>& shared = edgeNodes_[static_cast<size_t>(edges_.FindIndex(edge) - 1)];
        if (shared.empty()) {
            const gp_Trsf placement = location.Transformation();
            shared.push_back(firstNode);
            for (int k = onFace.Lower() + 1; k < onFace.Upper(); ++k) {
                shared.push_back(BRep_Tool::Degenerated(edge)
                                     ? firstNode
                                     : add(triangulation->Node(onFace(k)).Transformed(placement)));
            }
            shared.push_back(lastNode);
        }
        if (static_cast<int>(shared.size()) != count) {
            meshError("two faces divide an edge differently");
        }
        for (int k = 0; k < count; ++k) {
            global[static_cast<size_t>(onFace(onFace.Lower() + k))] = shared[static_cast<size_t>(k)];
        }
    }

    TopTools_IndexedMapOfShape vertices_;
    TopTools_IndexedMapOfShape edges_;
    std::vector<int> vertexNodes_;
    std::vector<std::vector<int>> edgeNodes_;
    Mesh mesh_;
};

// Every edge of the mesh is run along once in each direction by the triangles.
bool closedAndOriented(const Mesh& mesh) {
    const auto key = [](int from, int to) {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(from)) << 32U) |
               static_cast<std::uint32_t>(to);
    };
    std::vector<std::uint64_t> runs;
    runs.reserve(3 * mesh.triangles.size());
    for (const std::array<int, 3>& triangle : mesh.triangles) {
        for (size_t i = 0; i < 3; ++i) {
            runs.push_back(key(triangle[i], triangle[(i + 1) % 3]));
        }
    }
    std::sort(runs.begin(), runs.end());
    if (std::adjacent_find(runs.begin(), runs.end()) != runs.end()) {
        return false;
    }
    return std::all_of(runs.begin(), runs.end(), [&](std::uint64_t run) {
        const auto from = static_cast<int>(run >> 32U);
        const auto to = static_cast<int>(run & 0xFFFFFFFFU);
        return std::binary_search(runs.begin(), runs.end(), key(to, from));
    });
}

void put(std::string& bytes, float value) {
    char raw[sizeof value];
    std::memcpy(raw, &value, sizeof value);
    bytes.append(raw, sizeof value);
}

void put(std::string& bytes, const gp_XYZ& point) {
    put(bytes, static_cast<float>(point.X()));
    put(bytes, static_cast<float>(point.Y()));
    put(bytes, static_cast<float>(point.Z()));
}

std::string binaryStl(const Mesh& mesh) {
    std::string bytes(80, '\0');
    const std::string header = "ZELM Shaft binary STL, mm";
    bytes.replace(0, header.size(), header);
    const auto count = static_cast<std::uint32_t>(mesh.triangles.size());
    char raw[4];
    std::memcpy(raw, &count, 4);
    bytes.append(raw, 4);
    bytes.reserve(bytes.size() + 50 * mesh.triangles.size());
    for (const std::array<int, 3>& triangle : mesh.triangles) {
        const gp_XYZ a = mesh.nodes[static_cast<size_t>(triangle[0])].XYZ();
        const gp_XYZ b = mesh.nodes[static_cast<size_t>(triangle[1])].XYZ();
        const gp_XYZ c = mesh.nodes[static_cast<size_t>(triangle[2])].XYZ();
        gp_XYZ normal = (b - a).Crossed(c - a);
        const double length = normal.Modulus();
        normal = length > 0.0 ? normal / length : gp_XYZ(0, 0, 0);
        put(bytes, normal);
        put(bytes, a);
        put(bytes, b);
        put(bytes, c);
        bytes.append(2, '\0');
    }
    return bytes;
}

} // namespace

std::string stlMesh(const TopoDS_Shape& solid, double deflection, std::uint32_t maxTriangles) {
    try {
        Bnd_Box box;
        BRepBndLib::Add(solid, box);
        if (box.IsVoid()) {
            meshError("the part has no solid");
        }
        const double size = std::sqrt(box.SquareExtent());
        const double linear = std::max(deflection, kRelativeStlDeflection * size);
        BRepMesh_IncrementalMesh mesher(solid, linear, false, kStlAngularDeflection, true);
        if (!mesher.IsDone()) {
            meshError("the kernel could not mesh the solid");
        }
        size_t triangles = 0;
        for (TopExp_Explorer face(solid, TopAbs_FACE); face.More(); face.Next()) {
            TopLoc_Location location;
            const Handle(Poly_Triangulation) triangulation =
                BRep_Tool::Triangulation(TopoDS::Face(face.Current()), location);
            triangles += triangulation.IsNull() ? 0 : static_cast<size_t>(triangulation->NbTriangles());
        }
        if (triangles > maxTriangles) {
            meshError("it would have " + std::to_string(triangles) + " triangles, more than " +
                      std::to_string(maxTriangles) + " (a larger deflection gives fewer)");
        }
        MeshJoiner joiner(solid);
        for (TopExp_Explorer face(solid, TopAbs_FACE); face.More(); face.Next()) {
            joiner.addFace(TopoDS::Face(face.Current()));
        }
        const Mesh mesh = joiner.take();
        if (!closedAndOriented(mesh)) {
            meshError("the triangles do not close around the solid");
        }
        return binaryStl(mesh);
    } catch (const Standard_Failure& failure) {
        meshError(std::string("the modelling kernel failed: ") + failure.GetMessageString());
    } catch (const std::bad_alloc&) {
        meshError("out of memory");
    }
}

} // namespace zelm
