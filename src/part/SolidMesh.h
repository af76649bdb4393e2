// The triangle mesh of a solid as a binary STL file: closed and oriented (every edge of the mesh
// is shared by exactly two triangles that run along it in opposite directions), its triangles
// facing outwards.
#pragma once

#include "part/PartStore.h"

#include <TopoDS_Shape.hxx>

#include <cstdint>
#include <string>

namespace zelm {

// The linear deflection relative to the part's size (the diagonal of its bounding box) that
// takes over from the one asked for on a large part: 1/10000 of the size.
inline constexpr double kRelativeStlDeflection = 1e-4;
// Angular deflection, radians: no triangle edge turns further than this about a curved face.
inline constexpr double kStlAngularDeflection = 0.5;

// The binary STL file of solid's mesh, at the linear deflection max(deflection,
// kRelativeStlDeflection × size). Throws ZelmError when the mesh would have more than
// maxTriangles triangles, when it does not close, or when the kernel fails or runs out of memory.
std::string stlMesh(const TopoDS_Shape& solid, double deflection,
                    std::uint32_t maxTriangles = kMaxStlTriangles);

} // namespace zelm
