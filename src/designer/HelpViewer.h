// The help viewer beside the product's modal windows: shows a topic of the help file by its
// context number and closes all of its windows. The Qt shell implements it.
#pragma once

#include "support/Guarded.h"

#include <cstdint>
#include <string>

namespace zelm {

using HelpWindowHandle = int64_t; // 0: none

class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    // Shows topic of helpFile, with no owner window; the handle of the viewer's window.
    virtual HelpWindowHandle showTopic(const std::string& helpFile, int32_t topic) = 0;
    // Whether handle still names an open viewer window.
    virtual bool isWindow(HelpWindowHandle handle) const = 0;
    // Closes every viewer window.
    virtual void closeAll(const std::string& helpFile, int32_t topic) = 0;
};

// The product's help: which window was last shown, and the topic of the last Help button.
class modHelp {
public:
    modHelp(HelpViewer& viewer, std::string helpFile) : viewer_(viewer), helpFile_(std::move(helpFile)) {}

    // Shows the topic and keeps the viewer's window.
    void showHelpTopic(int32_t topic) { helpWindow_ = viewer_.showTopic(helpFile_, topic); }
    // Closes the viewer's windows when the one shown last is still open; failures are ignored.
    void closeHelp(int32_t topic) noexcept {
        guarded(SkipSilently{}, [&] {
            if (helpWindow_ != 0 && viewer_.isWindow(helpWindow_)) {
                viewer_.closeAll(helpFile_, topic);
            }
        });
    }

    HelpWindowHandle helpWindow() const { return helpWindow_; }
    int32_t lastHelpTopic = 0; // 20 or 30 after a Help button; 0 when none

private:
    HelpViewer& viewer_;
    std::string helpFile_;
    HelpWindowHandle helpWindow_ = 0; // never reset, as the viewer's handle stays meaningful
};

} // namespace zelm
