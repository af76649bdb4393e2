// A help viewer for the designer tests: records what was asked of it.
#pragma once

#include "designer/HelpViewer.h"

#include <cstdint>
#include <string>

namespace zelm::testing {

// Records what was asked; the user closing the viewer is closeByUser().
class RecordingHelpViewer : public HelpViewer {
public:
    HelpWindowHandle showTopic(const std::string& helpFile, int32_t topic) override {
        lastFile = helpFile;
        lastTopic = topic;
        ++shown;
        open = true;
        return 1;
    }
    bool isWindow(HelpWindowHandle handle) const override { return open && handle == 1; }
    void closeAll(const std::string& helpFile, int32_t topic) override {
        (void)helpFile;
        (void)topic;
        ++closed;
        open = false;
    }
    void closeByUser() { open = false; }

    std::string lastFile;
    int32_t lastTopic = 0;
    int shown = 0;
    int closed = 0;
    bool open = false;
};

} // namespace zelm::testing
