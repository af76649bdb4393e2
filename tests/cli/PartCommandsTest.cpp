// zelm-shaft build, read-design and the replay's Create with real STEP files: a design in and
// out of a part, build failures, and update mode from a part and from an assembly.
#include "CliTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using namespace zelm::clitest;

CliOptions withBuildSettings(const std::optional<std::string>& input = std::nullopt) {
    CliOptions options;
    options.environment =
        settingsAssignment(std::filesystem::path(ZELM_DATA_DIR) / "ZELM.conf") + " LC_ALL=C";
    options.input = input;
    return options;
}

CliRun cli(const std::string& arguments, const std::optional<std::string>& input = std::nullopt) {
    return runCli(arguments, withBuildSettings(input));
}

std::string defaultDesign() {
    const CliRun run = cli("default");
    EXPECT_EQ(run.status, 0) << run.err;
    return run.out;
}

TEST(PartCommandsTest, BuildStoresTheDesignAndReadDesignGivesItBack) {
    const std::string design = defaultDesign();
    const auto step = uniqueWorkFile(".step");
    const auto stl = uniqueWorkFile(".stl");
    const CliRun build =
        cli("build - --step " + quoted(step.string()) + " --stl " + quoted(stl.string()), design);
    ASSERT_EQ(build.status, 0) << build.err;
    EXPECT_EQ(build.out, "");
    EXPECT_EQ(readFile(step).rfind("ISO-10303-21;", 0), 0u);
    EXPECT_GT(std::filesystem::file_size(stl), 84u);

    const CliRun read = cli("read-design " + quoted(step.string()));
    ASSERT_EQ(read.status, 0) << read.err;
    EXPECT_EQ(read.out, design);
}

TEST(PartCommandsTest, RefusalsAndUnreadableInput) {
    // A keyway as deep as the section's diameter cannot be built.
    const std::string deepKeyway =
        "ZELMSH1#ER#1#ER#0#ER#0#ER#2#ER#0.02#ER#0.04#ER#False#ER#0.006#ER#0.02#ER#0.02#ER#0.005"
        "#ER#0#ER#210000#ER#81000#ER#7850";
    const auto step = uniqueWorkFile(".step");
    const CliRun refused = cli("build - --step " + quoted(step.string()), deepKeyway);
    EXPECT_EQ(refused.status, 3);
    EXPECT_NE(refused.err.find("failure 5"), std::string::npos) << refused.err;
    EXPECT_FALSE(std::filesystem::exists(step));

    EXPECT_EQ(cli("build - --step " + quoted(step.string()), "not a design").status, 2);

    const auto plain = uniqueWorkFile(".step");
    writeFile(plain, "ISO-10303-21;\nHEADER;\nENDSEC;\nDATA;\nENDSEC;\nEND-ISO-10303-21;\n");
    EXPECT_EQ(cli("read-design " + quoted(plain.string())).status, 3);
    EXPECT_EQ(cli("read-design " + quoted(uniqueWorkFile(".step").string())).status, 2);
}

TEST(PartCommandsTest, CreatePlacesThePartAndUpdateRebuildsIt) {
    const auto part = uniqueWorkFile("-shaft.step");
    const auto assembly = uniqueWorkFile("-gearbox.step");
    const auto create = uniqueWorkFile(".txt");
    writeFile(create, "create\n");
    const CliRun created = cli("replay --assembly " + quoted(assembly.string()) + " --save-as " +
                               quoted(part.string()) + " " + quoted(create.string()));
    ASSERT_EQ(created.status, 0) << created.err;
    EXPECT_EQ(created.out, "closed\n");
    ASSERT_TRUE(std::filesystem::exists(assembly));
    EXPECT_NE(readFile(assembly).find("PRODUCT('" + part.stem().string() + "'"), std::string::npos);

    // Update from the assembly: section 1 made 30 mm thick, the part rebuilt in place.
    const auto edit = uniqueWorkFile(".txt");
    writeFile(edit, "section-cell 2 30\ncreate\nprint documents\n");
    const CliRun updated = cli("replay --update-assembly " + quoted(assembly.string()) + " --select " +
                               quoted(part.stem().string()) + " " + quoted(edit.string()));
    ASSERT_EQ(updated.status, 0) << updated.err;
    EXPECT_NE(updated.out.find("saveDocument " + part.generic_string()), std::string::npos) << updated.out;
    EXPECT_NE(updated.out.find("refreshAssembly " + assembly.generic_string()), std::string::npos);
    const CliRun read = cli("read-design " + quoted(part.string()));
    EXPECT_EQ(read.out.rfind("ZELMSH1#ER#6#ER#2#ER#1#ER#2#ER#0.03#ER#", 0), 0u) << read.out;

    // A part built under standard 2 is not opened under standard 1: the window closes at once.
    const auto part2 = uniqueWorkFile(".step");
    std::string design = defaultDesign();
    design.replace(0, 7, "ZELMSH2");
    ASSERT_EQ(cli("build - --step " + quoted(part2.string()), design).status, 0);
    const CliRun other =
        cli("replay --standard 1 --update " + quoted(part2.string()) + " " + quoted(edit.string()));
    EXPECT_EQ(other.status, 0) << other.err;
    EXPECT_EQ(other.out, "closed\n");
}

TEST(PartCommandsTest, CancelledSaveWritesNothing) {
    const auto create = uniqueWorkFile(".txt");
    writeFile(create, "create\nprint documents\n");
    const CliRun run = cli("replay --save-cancel " + quoted(create.string()));
    ASSERT_EQ(run.status, 0) << run.err;
    // The window closes all the same; the part is closed unsaved.
    EXPECT_EQ(run.out.rfind("closed\n", 0), 0u) << run.out;
    EXPECT_NE(run.out.find("saveDocument Part2 cancelled\ndocument closeDocument Part2\n"),
              std::string::npos);
}

} // namespace
