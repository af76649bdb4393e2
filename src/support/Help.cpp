// Help paths.
#include "support/Help.h"

namespace zelm {

std::string helpFilePath(const SettingsReader& settings) {
    return settings.readProductSetting("ResourcePath") + "/shafts";
}

std::string helpTopicFile(int32_t topic, const SettingsReader& settings) {
    return helpFilePath(settings) + "/" + std::to_string(topic) + ".html";
}

} // namespace zelm
