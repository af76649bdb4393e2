// STEP documents: the part read back (one solid, same volume and box), the custom properties
// exactly as written, the string escapes, and the assembly with its parts.
#include "host/CadHost.h"
#include "host/ShaftTemplate.h"
#include "part/PartStore.h"
#include "part/StepText.h"
#include "support/Settings.h"
#include "support/TestFolder.h"
#include "support/ZelmError.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

namespace zelm {
namespace {

std::string fileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

ShaftGeometry steppedShaft() {
    ShaftGeometry geometry;
    geometry.sections = {{"base_1", 0, 30, 10, 10}, {"base_2", 30, 40, 14, 14}};
    geometry.keyways.push_back({"kw_1", 35, 20, 6, 3, 14});
    geometry.ringGrooves.push_back({"rw_1", 20, 1.5, 8.5, 10});
    return geometry;
}

TEST(StepStringTest, EscapesReadBackExactly) {
    const std::string texts[] = {
        "plain ASCII 1.5#ER#2",
        "O'Neil's, shaft (d') 'a''b'",
        "\xC3\xA4\xE2\x82\xAC and \\ backslash",
        "line one\nline two\r\nthree\ttab",
        "emoji \xF0\x9F\x94\xA9 beyond the basic plane",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        for (const bool header : {false, true}) {
            const std::string encoded = encodeStepString(text, header);
            EXPECT_EQ(encoded.find_first_of("\n\r\t"), std::string::npos);
            EXPECT_EQ(decodeStepString(encoded), text);
            if (header) {
                EXPECT_EQ(encoded.find('\''), std::string::npos);
            }
        }
    }
    EXPECT_EQ(encodeStepString("it's \xC3\xA4"), "it''s \\X2\\00E4\\X0\\");
    EXPECT_THROW(encodeStepString("\xC3("), ZelmError);
    EXPECT_THROW(decodeStepString("\\X2\\00E"), ZelmError);
    // Escapes that are no character, and raw bytes that are not UTF-8, are refused.
    for (const char* contents : {"\\X4\\FFFFFFFF\\X0\\", "\\X4\\0000D800\\X0\\", "\\X2\\DC00\\X0\\",
                                 "\\X2\\D800\\X0\\", "\\X2\\D8000041\\X0\\", "\xff", "\xC3"}) {
        EXPECT_THROW(decodeStepString(contents), ZelmError) << contents;
    }
}

class StepFilesTest : public ::testing::Test {
protected:
    std::string file(const std::string& name) const { return (folder.path() / name).generic_string(); }
    testing::TestFolder folder;
    MapSettingsReader settings;
    PartStore store{settings};
};

TEST_F(StepFilesTest, PartReadsBackWithItsSolidAndProperties) {
    std::string longText;
    while (longText.size() < 10000) {
        longText += "ZELMSH1#ER#0,022#ER#O'Neil's, \xC3\xA4\xE2\x82\xAC\nnext line#ER#";
    }
    const CustomProperties properties{{"ZELM_Parameters", longText}, {"Designer", "J. O'Brien, \xC3\xA4"}};
    store.buildGeometry("Part2", steppedShaft());
    const SolidMeasures built = *store.measures("Part2");
    const std::string path = file("Welle 'ä', 1.step");
    store.savePart("Part2", path, properties);

    // The text is in the file for a person to read, and the product carries the file's name.
    const std::string text = fileText(path);
    EXPECT_NE(
        text.find("DESCRIPTIVE_REPRESENTATION_ITEM('ZELM_Parameters','ZELMSH1#ER#0,022#ER#O''Neil''s, "),
        std::string::npos);
    EXPECT_NE(text.find("PRODUCT('Welle ''\\X2\\00E4\\X0\\'', 1'"), std::string::npos);
    EXPECT_EQ(text.find("ZELM_PRODUCT_"), std::string::npos);

    PartStore reader(settings);
    const OpenedDocumentFile opened = reader.open(path);
    EXPECT_EQ(opened.kind, kPartDocumentKind);
    EXPECT_EQ(opened.properties, properties);
    const SolidMeasures read = *reader.measures(path);
    EXPECT_TRUE(read.valid);
    EXPECT_EQ(read.solids, 1);
    EXPECT_NEAR(read.volume, built.volume, 1e-6 * built.volume);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_NEAR(read.box[i], built.box[i], 1e-4) << i;
    }

    // A part read from its file is translated again when it is saved.
    const std::string copy = file("copy.step");
    reader.savePart(path, copy, {{"ZELM_Parameters", "again"}});
    PartStore again(settings);
    EXPECT_EQ(again.open(copy).properties, (CustomProperties{{"ZELM_Parameters", "again"}}));
    EXPECT_NEAR(again.measures(copy)->volume, built.volume, 1e-6 * built.volume);
}

TEST_F(StepFilesTest, AssemblyHoldsItsPartsAndShowsARebuiltOne) {
    store.buildGeometry("Part2", steppedShaft());
    const std::string part = file("shaft.step");
    store.savePart("Part2", part, {{"ZELM_Parameters", "ZELMSH1#ER#1"}});
    const std::string assembly = file("gearbox.step");
    store.saveAssembly(assembly, {part}, {});

    const OpenedDocumentFile opened = store.open(assembly);
    EXPECT_EQ(opened.kind, kAssemblyDocumentKind);
    EXPECT_EQ(opened.occurrences, std::vector<std::string>{part});
    EXPECT_TRUE(opened.properties.empty());
    const std::string text = fileText(assembly);
    EXPECT_NE(text.find("PRODUCT('gearbox'"), std::string::npos);
    EXPECT_NE(text.find("PRODUCT('shaft'"), std::string::npos);
    EXPECT_NE(text.find("NEXT_ASSEMBLY_USAGE_OCCURRENCE"), std::string::npos);

    // The part rebuilt thicker: the assembly written again holds the new solid.
    ShaftGeometry thicker = steppedShaft();
    thicker.sections[1].startRadius = thicker.sections[1].endRadius = 16;
    thicker.keyways[0].radius = 16;
    store.buildGeometry(part, thicker);
    store.savePart(part, part, {});
    store.saveAssembly(assembly, {part}, {});
    PartStore reader(settings);
    reader.open(part);
    EXPECT_NEAR(reader.measures(part)->box[4], 16.0, 1e-4);
    EXPECT_NE(fileText(assembly).find("16."), std::string::npos);
}

TEST_F(StepFilesTest, StlMeshIsBinaryWithTriangles) {
    store.buildGeometry("Part2", steppedShaft());
    const std::string stl = file("shaft.stl");
    store.writeStl("Part2", stl);
    const std::string bytes = fileText(stl);
    ASSERT_GE(bytes.size(), 84u);
    uint32_t triangles = 0;
    std::memcpy(&triangles, bytes.data() + 80, 4);
    EXPECT_GT(triangles, 100u);
    EXPECT_EQ(bytes.size(), 84u + 50u * triangles);
}

} // namespace
} // namespace zelm
