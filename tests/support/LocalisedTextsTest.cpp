// Texts by ID: the resource file format, the shipped files and loading the module-level texts.
#include "support/LocalisedTexts.h"
#include "support/TestFolder.h"
#include "support/ZelmError.h"

#include <gtest/gtest.h>

namespace zelm {
namespace {

using zelm::testing::TestFolder;

std::string dataFolder(const char* language) {
    return std::string(ZELM_SOURCE_DIR) + "/data/resources/" + language;
}

// A complete file with the given line replaced or left out.
std::string completeFile(int16_t replacedId = 0, const std::string& replacement = "") {
    std::string content;
    for (int id = 1; id <= kLastTextId; ++id) {
        if (id == replacedId) {
            content += replacement;
        } else {
            content += std::to_string(id) + "\ttext " + std::to_string(id) + "\n";
        }
    }
    return content;
}

// Texts are added in ranges of IDs reserved for each piece of work, so the files may skip IDs
// that a range has not used yet; what one language holds, the other holds too.
TEST(ShippedTexts, EnglishAndGermanHoldTheSameIds) {
    const LocalisedTexts english = readResourceFile(resourceFilePath(dataFolder("en")));
    const LocalisedTexts german = readResourceFile(resourceFilePath(dataFolder("de")));
    for (int16_t id = kFirstTextId; id <= kLastTextId; ++id) {
        EXPECT_EQ(english.text(id).empty(), german.text(id).empty()) << "text " << id;
    }
    for (const LocalisedTexts* texts : {&english, &german}) {
        EXPECT_FALSE(texts->text(kLastTextId).empty());
        EXPECT_EQ(texts->text(2), "8.25");
    }
}

TEST(ResourceFile, EscapesCommentsAndMissingIds) {
    TestFolder folder;
    const auto file = folder.write("Shaft.drx", "# comment\n"
                                                "\n"
                                                "3\tTitle\r\n"
                                                "94\tLine one\\nLine two\\tand a tab\\\\\n"
                                                "7\t\n");
    const LocalisedTexts texts = readResourceFile(file);
    EXPECT_EQ(texts.text(3), "Title");
    EXPECT_EQ(texts.text(94), "Line one\nLine two\tand a tab\\");
    EXPECT_EQ(texts.text(7), "");
    EXPECT_EQ(texts.text(130), ""); // missing
    EXPECT_EQ(texts.text(0), "");
    EXPECT_EQ(texts.text(150), "");
}

TEST(ResourceFile, CutsLongTextsTo255Characters) {
    TestFolder folder;
    std::string longText;
    for (int i = 0; i < 300; ++i) {
        longText += "\xC3\xA4"; // ä: two bytes, one character
    }
    const auto file = folder.write("Shaft.drx", "5\t" + longText + "\n6\t" + std::string(255, 'x') + "\n");
    const LocalisedTexts texts = readResourceFile(file);
    EXPECT_EQ(texts.text(5).size(), 2u * 255u);
    EXPECT_EQ(texts.text(6).size(), 255u);
}

TEST(ResourceFile, RefusesWhatIsNotATextFile) {
    TestFolder folder;
    const std::string tooHigh = std::to_string(kLastTextId + 1) + "\ttoo high\n";
    const std::string bad[] = {
        "0\tzero\n",    tooHigh,        "12 no tab\n", "x\tnot a number\n",
        "3\ta\n3\tb\n", "3\tbad \\q\n", "3\tlone\\\n", "3\t\xC3\x28\n", // invalid UTF-8
    };
    for (const auto& content : bad) {
        const auto file = folder.write("Shaft.drx", content);
        EXPECT_THROW(readResourceFile(file), ZelmError) << content;
    }
    EXPECT_THROW(readResourceFile(folder.path() / "missing.drx"), ZelmError);
}

class LoadTexts : public ::testing::Test {
protected:
    TestFolder folder;
    MapSettingsReader settings{{{"ResourcePath", folder.string()}}};
    ModuleTexts module;
};

TEST_F(LoadTexts, FontSizeTakesTheLocaleSeparator) {
    folder.write("Shaft.drx", completeFile(2, "2\t8.25\n"));
    ASSERT_TRUE(loadLocalisedTexts(module, 10.0, FixedLocaleSource::comma(), settings));
    EXPECT_EQ(module.fontSize, "8,25");
    ASSERT_TRUE(loadLocalisedTexts(module, 10.0, FixedLocaleSource::point(), settings));
    EXPECT_EQ(module.fontSize, "8.25");
}

TEST_F(LoadTexts, FontSizeThatIsNoNumberKeepsTheCurrentSize) {
    folder.write("Shaft.drx", completeFile(2, "2\t8x\n"));
    ASSERT_TRUE(loadLocalisedTexts(module, 9.75, FixedLocaleSource::comma(), settings));
    EXPECT_EQ(module.fontSize, "9,75");
}

TEST_F(LoadTexts, EmptyOrSignOnlyFontSizeFails) {
    for (const std::string line : {"", "2\t\n", "2\t-\n"}) {
        folder.write("Shaft.drx", completeFile(2, "2\t9\n"));
        ASSERT_TRUE(loadLocalisedTexts(module, 10.0, FixedLocaleSource::point(), settings));
        folder.write("Shaft.drx", completeFile(2, line));
        EXPECT_FALSE(loadLocalisedTexts(module, 10.0, FixedLocaleSource::point(), settings)) << line;
        // The text as read, not the size of the Load before.
        EXPECT_EQ(module.fontSize, line.size() > 3 ? "-" : "") << line;
    }
}

TEST_F(LoadTexts, DistributesModuleTexts) {
    folder.write("Shaft.drx", completeFile(130, ""));
    ASSERT_TRUE(loadLocalisedTexts(module, 10.0, FixedLocaleSource::point(), settings));
    EXPECT_EQ(module.updateButtonCaption, ""); // a file without text 130
    EXPECT_EQ(module.messageTitle, "text 3");
    EXPECT_EQ(module.generalErrorMessage, "text 129");
    EXPECT_EQ(module.databaseFailureMessage, "text 125");
    EXPECT_EQ(module.materialNames[0], "text 101");
    EXPECT_EQ(module.materialNames[1], "text 114");
    EXPECT_EQ(module.materialNames[11], "text 124");
    EXPECT_EQ(module.texts.text(94), "text 94");
    EXPECT_EQ(module.densityUnitText, "text 108");
}

TEST_F(LoadTexts, FailsWithoutSettingOrFile) {
    EXPECT_FALSE(loadLocalisedTexts(module, 10.0, FixedLocaleSource::point(), MapSettingsReader{}));
    EXPECT_FALSE(loadLocalisedTexts(module, 10.0, FixedLocaleSource::point(), settings)); // no Shaft.drx
    folder.write("Shaft.drx", "1\tok\n1\ttwice\n");
    EXPECT_FALSE(loadLocalisedTexts(module, 10.0, FixedLocaleSource::point(), settings));
}

TEST(LoadShippedTexts, GermanFolderGivesGermanTexts) {
    MapSettingsReader settings{{{"ResourcePath", dataFolder("de")}}};
    ModuleTexts module;
    ASSERT_TRUE(loadLocalisedTexts(module, 8.0, FixedLocaleSource::comma(), settings));
    EXPECT_EQ(module.fontSize, "8,25");
    EXPECT_EQ(module.okCaption, "OK");
    EXPECT_EQ(module.texts.text(6), "Berechnen");
}

} // namespace
} // namespace zelm
