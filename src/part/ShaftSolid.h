// The solid of a shaft: its sections and ring grooves revolved about the x axis, the keyways and
// locknut slots cut from it, and the result checked. Where steps of the outline allow, the shaft
// is revolved as pieces side by side that are cut on threads of their own and joined again.
#pragma once

#include "host/ShaftGeometry.h"

#include <TopoDS_Shape.hxx>

namespace zelm {

// The checked solid of geometry (which must have passed checkShaftGeometry). Throws
// PartBuildError: PartFailure::InvalidSolid when the checker refuses the result or it is not
// exactly one solid, PartFailure::Modelling when the kernel fails.
TopoDS_Shape buildShaftSolid(const ShaftGeometry& geometry);

// The shape checker's verdict: valid, and made of exactly one solid.
bool isOneValidSolid(const TopoDS_Shape& shape);

} // namespace zelm
