// Help paths.
#include "support/Help.h"

namespace zelm {

std::string helpFilePath(const SettingsReader& settings) {
    return settings.readProductSetting("ResourcePath") + "/shafts";
}

std::string helpTopicPage(const std::string& helpFile, int32_t topic) {
    return helpFile + "/" + std::to_string(topic) + ".html";
}

std::string helpTopicFile(int32_t topic, const SettingsReader& settings) {
    return helpTopicPage(helpFilePath(settings), topic);
}

} // namespace zelm
