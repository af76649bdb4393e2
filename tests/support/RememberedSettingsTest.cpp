// The user's remembered choices: read before the product's settings, kept in their own file.
#include "support/RememberedSettings.h"

#include "TestFolder.h"
#include "support/ZelmError.h"

#include <gtest/gtest.h>

namespace zelm::testing {
namespace {

TEST(RememberedSettings, AChoiceReadsBeforeTheSettingsAndLastsToTheNextRun) {
    const TestFolder folder;
    const auto file = folder.path() / "ZELM" / "ZELM-remembered.conf"; // its folder is made
    const MapSettingsReader base{{"Calculation/Method", "exact"}, {"DataPath", "/data"}};
    {
        RememberedSettings settings(base, file);
        EXPECT_EQ(settings.readProductSetting("Calculation/Method"), "exact");
        settings.remember("Calculation/Method", "millimetre");
        settings.remember(
            {{"RecentFiles/File1", "  /a b/shaft = 1.txt "}, {"RecentFiles/File2", "/c;#d.txt"}});
        EXPECT_EQ(settings.readProductSetting("calculation/method"), "millimetre");
    }
    RememberedSettings again(base, file);
    EXPECT_EQ(again.readProductSetting("Calculation/Method"), "millimetre");
    EXPECT_EQ(again.readProductSetting("RecentFiles/File1"), "  /a b/shaft = 1.txt ");
    EXPECT_EQ(again.readProductSetting("RecentFiles/File2"), "/c;#d.txt");
    EXPECT_EQ(again.readProductSetting("DataPath"), "/data");
    // Forgotten, the name reads as the settings read it.
    again.remember("Calculation/Method", "");
    EXPECT_EQ(RememberedSettings(base, file).readProductSetting("Calculation/Method"), "exact");
}

TEST(RememberedSettings, WhatCannotBeKeptIsRefusedAndAFileThatCannotBeWrittenSaysSo) {
    const TestFolder folder;
    const MapSettingsReader base;
    RememberedSettings settings(base, folder.path() / "file" / "below-a-file.conf");
    folder.write("file", "not a folder");
    EXPECT_THROW(settings.remember("RecentFiles/File1", "two\nlines"), ZelmError);
    EXPECT_EQ(settings.readProductSetting("RecentFiles/File1"), "");
    try {
        settings.remember("Calculation/Method", "exact");
        ADD_FAILURE() << "the file was written below a file";
    } catch (const ZelmError& error) {
        EXPECT_EQ(error.kind(), ErrorKind::Output);
    }
    // The choice holds for this run all the same.
    EXPECT_EQ(settings.readProductSetting("Calculation/Method"), "exact");
    // Without a file, choices last for the run only.
    RememberedSettings memory(base);
    memory.remember("Calculation/Method", "exact");
    EXPECT_EQ(memory.readProductSetting("Calculation/Method"), "exact");
}

} // namespace
} // namespace zelm::testing
