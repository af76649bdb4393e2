// The designer window's lists and pictures in memory, as the command line and the tests run the
// window: lists that keep their rows and pictures that record their drawing.
#pragma once

#include "designer/DesignerSurface.h"
#include "designer/MemoryListControl.h"
#include "sketch/PictureRecorder.h"

namespace zelm {

// At the window's sizes.
struct RecordingSurface {
    MemoryListControl sections, supports, loads, resultsXY, resultsXZ;
    PictureRecorder picShaft{"picShaft", kPicShaftWidthTwips, kPicShaftHeightTwips};
    PictureRecorder pictCalRes{"pictCalRes", kPictCalResWidthTwips, kPictCalResHeightTwips};

    DesignerSurface surface() {
        return {sections, supports, loads, resultsXY, resultsXZ, picShaft, pictCalRes};
    }
};

} // namespace zelm
