// Help pages by topic and closing the help with the designer window.
#include "support/Help.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zelm {
namespace {

class RecordingViewer : public HelpViewer {
public:
    int64_t showTopic(const std::string& helpPath, int32_t topic) override {
        shown.emplace_back(helpPath, topic);
        open = true;
        return 42;
    }
    bool windowExists(int64_t handle) const override { return open && handle == 42; }
    void closeAll(const std::string&, int32_t) override {
        ++closeCalls;
        open = false;
    }
    std::vector<std::pair<std::string, int32_t>> shown;
    bool open = false;
    int closeCalls = 0;
};

TEST(Help, PathsFollowTheResourceFolder) {
    MapSettingsReader settings{{{"ResourcePath", "/opt/zelm/en"}}};
    EXPECT_EQ(helpFilePath(settings), "/opt/zelm/en/shafts");
    EXPECT_EQ(helpTopicFile(30, settings), "/opt/zelm/en/shafts/30.html");
    EXPECT_EQ(helpFilePath(MapSettingsReader{}), "/shafts"); // no test is made
}

TEST(Help, EveryLanguageHasBothTopics) {
    for (const char* language : {"en", "de"}) {
        MapSettingsReader settings{
            {{"ResourcePath", std::string(ZELM_SOURCE_DIR) + "/data/resources/" + language}}};
        for (int32_t topic : {kDesignHelpTopic, kResultsHelpTopic}) {
            EXPECT_TRUE(std::filesystem::is_regular_file(helpTopicFile(topic, settings)))
                << language << topic;
        }
    }
}

TEST(Help, ClosingOnlyWhenTheWindowStillExists) {
    MapSettingsReader settings{{{"ResourcePath", "/r"}}};
    RecordingViewer viewer;
    HelpState state;
    state.closeHelp(viewer, 20, settings); // never shown
    EXPECT_EQ(viewer.closeCalls, 0);

    state.showHelpTopic(viewer, kResultsHelpTopic, settings);
    ASSERT_EQ(viewer.shown.size(), 1u);
    EXPECT_EQ(viewer.shown[0], std::make_pair(std::string("/r/shafts"), kResultsHelpTopic));
    state.closeHelp(viewer, kResultsHelpTopic, settings);
    EXPECT_EQ(viewer.closeCalls, 1);

    state.showHelpTopic(viewer, kDesignHelpTopic, settings);
    viewer.open = false; // the user closed it
    state.closeHelp(viewer, kDesignHelpTopic, settings);
    EXPECT_EQ(viewer.closeCalls, 1);
}

} // namespace
} // namespace zelm
