// The designer window's lists and pictures, as the view provides them.
#pragma once

#include "designer/ListControl.h"
#include "sketch/PictureBox.h"

namespace zelm {

// The window's six lists and two pictures; owned by the view, outliving the designer.
struct DesignerSurface {
    ListControl& CVLShaftParameters;
    ListControl& CVLSupports;
    ListControl& CVLLoads;
    ListControl& CVLResultsXYPlane;
    ListControl& CVLResultsXZPlane;
    PictureBox& picShaft;
    PictureBox& pictCalRes;
    // The check settings of the Checks page.
    ListControl& CVLChecks;
};

} // namespace zelm
