// Help pages by topic.
#include "support/Help.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zelm {
namespace {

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

} // namespace
} // namespace zelm
