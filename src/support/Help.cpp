// Help paths and the help state.
#include "support/Help.h"

#include <exception>

namespace zelm {

std::string helpFilePath(const SettingsReader& settings) {
    return settings.readProductSetting("ResourcePath") + "/shafts";
}

std::string helpTopicFile(int32_t topic, const SettingsReader& settings) {
    return helpFilePath(settings) + "/" + std::to_string(topic) + ".html";
}

void HelpState::showHelpTopic(HelpViewer& viewer, int32_t topic, const SettingsReader& settings) {
    helpWindow = viewer.showTopic(helpFilePath(settings), topic);
}

void HelpState::closeHelp(HelpViewer& viewer, int32_t topic, const SettingsReader& settings) {
    try {
        if (helpWindow == 0 || !viewer.windowExists(helpWindow)) {
            return;
        }
        viewer.closeAll(helpFilePath(settings), topic);
    } catch (const std::exception&) {
        // Closing help is best effort: the designer window closes regardless.
    }
}

} // namespace zelm
