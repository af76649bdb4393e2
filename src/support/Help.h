// The product's help (modHelp): HTML pages in the folder "shafts" of the texts' folder (setting
// "ResourcePath"), one page per topic: shafts/20.html (designing the shaft), shafts/30.html
// (reading the results) and shafts/index.html. A viewer shows a page and closes its windows.
#pragma once

#include "support/Settings.h"

#include <cstdint>
#include <string>

namespace zelm {

inline constexpr int32_t kDesignHelpTopic = 20;
inline constexpr int32_t kResultsHelpTopic = 30;

// ResourcePath + "/shafts", with no test: without the setting it is "/shafts".
std::string helpFilePath(const SettingsReader& settings = productSettings());
// The page of a topic: helpFilePath + "/" + topic + ".html".
std::string helpTopicFile(int32_t topic, const SettingsReader& settings = productSettings());

// What the product asks of a help viewer.
class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    // Shows the topic of the help at helpPath; returns a handle of the window, 0 when none.
    virtual int64_t showTopic(const std::string& helpPath, int32_t topic) = 0;
    // True while the window of that handle exists.
    virtual bool windowExists(int64_t handle) const = 0;
    // Closes every help window.
    virtual void closeAll(const std::string& helpPath, int32_t topic) = 0;
};

// The help state of the component: the window last shown and the topic the Help buttons last
// asked for.
struct HelpState {
    int64_t helpWindow = 0;    // never reset
    int32_t lastHelpTopic = 0; // 20 or 30; 0 when none

    // Shows a topic and keeps the window handle.
    void showHelpTopic(HelpViewer& viewer, int32_t topic, const SettingsReader& settings = productSettings());
    // Closes the help windows when the window last shown still exists; failures are ignored.
    void closeHelp(HelpViewer& viewer, int32_t topic, const SettingsReader& settings = productSettings());
};

} // namespace zelm
