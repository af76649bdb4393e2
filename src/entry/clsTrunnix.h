// The component's public class: a host calls StartShaft to design a new shaft or UpdateShaft to
// change one built before. Both record the caller's settings in the run state and show the
// designer window modally; they return when that display ends.
#pragma once

#include "designer/ModalDisplay.h"
#include "designer/frmShaft.h"

#include <cstdint>
#include <memory>

namespace zelm {

class clsTrunnix {
public:
    // context.run is the component's run state; everything outlives the object.
    clsTrunnix(DesignerContext& context, ModalDisplay& display) : context_(context), display_(display) {}

    // Designs a new shaft with material standard StandardChoosen (1 to 4; not checked here).
    // Errors are not trapped: they reach the calling host.
    void StartShaft(int16_t& StandardChoosen);
    // Changes the shaft whose part occurrence is selected in the host's active document.
    void UpdateShaft(int16_t& StandardChoosen);

    // The designer window while it is loaded (shown or hidden), else nullptr.
    frmShaft* window() { return window_ && window_->loaded() ? window_.get() : nullptr; }

private:
    // Shows the window: a window that is not loaded runs its Load first; a hidden one is shown
    // again as it was. Then the activation, then the modal display until it is closed or hidden.
    void showDesignerModal();

    DesignerContext& context_;
    ModalDisplay& display_;
    std::unique_ptr<frmShaft> window_;
};

} // namespace zelm
