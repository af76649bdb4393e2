// The notches of a shaft as the fatigue check takes them, gathered from the part's geometry:
// every section's plain surface, every shoulder, ring groove, keyway and locknut groove, and the
// bearing seats the check settings mark as press fits.
//
// It lives beside the command line for now because the typed geometry is still in src/host,
// which src/checks may not include; it reads nothing but the geometry, the supports' positions
// and the settings, so it moves to src/checks unchanged once the geometry lives in src/model.
#pragma once

#include "checks/SignOffChecks.h"
#include "host/ShaftGeometry.h"

#include <vector>

namespace zelm::cli {

// The sites in order along the shaft. supportPositions are the two supports' x (mm).
std::vector<NotchSite> gatherNotches(const ShaftGeometry& geometry,
                                     const std::vector<double>& supportPositions,
                                     const CheckSettingsRecord& record);

} // namespace zelm::cli
