// The solid of a shaft: its sections and ring grooves revolved about the x axis, the keyways and
// locknut slots cut from it, and the result checked. Where steps of the outline allow, the shaft
// is revolved as pieces side by side that are cut on threads of their own and joined again.
#pragma once

#include "host/ShaftGeometryCheck.h"

#include <TopoDS_Shape.hxx>

namespace zelm {

// The solid of geometry (which must have passed checkShaftGeometry), not yet checked by the
// shape checker. Throws PartBuildError: PartFailure::InvalidSolid when the result is not exactly
// one solid, PartFailure::Modelling when the kernel fails.
TopoDS_Shape modelShaftSolid(const ShaftGeometry& geometry);

// Throws PartBuildError(PartFailure::InvalidSolid) when the shape checker refuses solid.
void requireValidSolid(const TopoDS_Shape& solid);

// The shape checker's verdict: valid, and made of exactly one solid.
bool isOneValidSolid(const TopoDS_Shape& shape);

} // namespace zelm
