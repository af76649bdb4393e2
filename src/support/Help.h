// Where the product's help lives: HTML pages in the folder "shafts" of the texts' folder (setting
// "ResourcePath"), one page per topic: shafts/20.html (designing the shaft), shafts/30.html
// (reading the results) and shafts/index.html. The viewer and the help state belong to the
// windows (designer/HelpViewer.h).
#pragma once

#include "support/Settings.h"

#include <cstdint>
#include <string>

namespace zelm {

inline constexpr int32_t kDesignHelpTopic = 20;
inline constexpr int32_t kResultsHelpTopic = 30;

// ResourcePath + "/shafts", with no test: without the setting it is "/shafts".
std::string helpFilePath(const SettingsReader& settings);
// The page of a topic in the help folder helpFile: helpFile + "/" + topic + ".html".
std::string helpTopicPage(const std::string& helpFile, int32_t topic);
// The page of a topic: helpFilePath + "/" + topic + ".html".
std::string helpTopicFile(int32_t topic, const SettingsReader& settings);

} // namespace zelm
