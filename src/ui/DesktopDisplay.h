// How the desktop program shows the designer and its material dialog modally: a user's event
// loop, a script's lines performed as real input, or the pictures of the windows.
#pragma once

#include "designer/ModalDisplay.h"
#include "replay/ReplayScript.h"
#include "ui/ShaftWindow.h"
#include "ui/WidgetActions.h"

#include <filesystem>
#include <optional>

namespace zelm::ui {

class MaterialWindow;

class DesktopDisplay : public ModalDisplay, public MaterialDialogDisplay {
public:
    // With a script, its lines run as input on the widgets; with a folder, the windows are
    // pictured into it; with neither, the user works in them.
    DesktopDisplay(ShaftWindow& window, ReplayScript* script, std::optional<std::filesystem::path> pictures)
        : window_(window), actions_(window), script_(script), pictures_(std::move(pictures)) {}

    void runModal(frmShaft& window) override;
    void runModal(frmShaftMaterial& dialog) override;

    // The pictures written, or the reason one could not be.
    bool picturesWritten() const { return picturesWritten_; }

private:
    void takePictures();
    bool save(QWidget& widget, const char* file);

    ShaftWindow& window_;
    WidgetActions actions_;
    ReplayScript* script_;
    std::optional<std::filesystem::path> pictures_;
    MaterialWindow* materialWindow_ = nullptr;
    bool picturesWritten_ = true;
};

} // namespace zelm::ui
