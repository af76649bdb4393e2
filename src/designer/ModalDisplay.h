// How the product's windows are shown modally: the display runs the user's events until the window
// or dialog is done. The Qt shell runs a nested event loop; a script runs its lines; a test runs
// the user's actions it was given.
#pragma once

namespace zelm {

class frmShaft;
class frmShaftMaterial;

// Shows the designer window: runs the user's events until the window is unloaded or hidden.
class ModalDisplay {
public:
    virtual ~ModalDisplay() = default;
    virtual void runModal(frmShaft& window) = 0;
};

// Shows the material dialog over the designer window: runs the user's events until the dialog is
// unloaded. A display that returns with the dialog still loaded has had it closed by its close box.
class MaterialDialogDisplay {
public:
    virtual ~MaterialDialogDisplay() = default;
    virtual void runModal(frmShaftMaterial& dialog) = 0;
};

} // namespace zelm
