// zelm-shaft build, read-design and the replay's Create with real STEP files: a design in and
// out of a part, build failures, and update mode from a part and from an assembly.
#include "CliTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <sys/stat.h>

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

// A STEP text whose part holds the properties given as written between quotes.
std::string partWithProperties(const std::vector<std::pair<std::string, std::string>>& properties) {
    std::string data = "#1=PRODUCT('shaft','shaft','',(#2));\n#3=PRODUCT_DEFINITION_FORMATION('','',#1);\n"
                       "#4=PRODUCT_DEFINITION('design','',#3,#5);\n";
    std::string items;
    int number = 10;
    for (const auto& [name, value] : properties) {
        data += "#" + std::to_string(number) + "=DESCRIPTIVE_REPRESENTATION_ITEM('" + name + "','" + value +
                "');\n";
        items += (items.empty() ? "#" : ",#") + std::to_string(number++);
    }
    data += "#6=REPRESENTATION_CONTEXT('Custom','user defined attributes');\n#7=REPRESENTATION('Custom',(" +
            items +
            "),#6);\n#8=PROPERTY_DEFINITION('Custom','user defined attributes',#4);\n"
            "#9=PROPERTY_DEFINITION_REPRESENTATION(#8,#7);\n";
    return "ISO-10303-21;\nHEADER;\nENDSEC;\nDATA;\n" + data + "ENDSEC;\nEND-ISO-10303-21;\n";
}

bool printable(const std::string& text) {
    return std::none_of(text.begin(), text.end(), [](char c) {
        return c != '\n' && (static_cast<unsigned char>(c) < 0x20 || c == 0x7F);
    });
}

TEST(PartCommandsTest, ReadDesignPrintsOnlyADesignAndNamesWhatItRefuses) {
    const std::string design = defaultDesign();
    const std::string stored = design.substr(0, design.size() - 1);
    const auto step = uniqueWorkFile(".step");
    const auto script = uniqueWorkFile(".txt");
    writeFile(script, "cancel\n");
    const struct {
        std::string text;
        int status;
        std::string message;
    } cases[] = {
        {partWithProperties({{"ZELM_Parameters", "hello world"}}), 3,
         "the stored design: not a design text (no \"#ER#\" field separator)"},
        {partWithProperties({{"ZELM_Parameters", "\x1b[2J\x07" + stored}}), 3,
         "the stored design: field 1: \"\\x1B[2J\\x07"},
        {partWithProperties({{"ZELM_Parameters", stored + "\\X2\\001B\\X0\\[2J"}}), 3,
         "the stored design: field "},
        {partWithProperties({{"ZELM_Parameters", stored}, {"ZELM_Parameters", stored}}), 3,
         "holds 2 properties \"ZELM_Parameters\""},
        {partWithProperties({{"ZELM_Parameters", "ZELMSH1#ER#nan" + stored.substr(stored.find("#ER#", 8))}}),
         3, "the stored design: field 2: "},
        {partWithProperties({{"ZELM_Parameters", stored.substr(0, 20) + "\\X\\0D" + stored.substr(20)}}), 3,
         "the stored design: field "},
        {partWithProperties({{"ZELM_Parameters", "\\X4\\FFFFFFFF\\X0\\"}}), 2,
         "\\X4\\FFFFFFFF, which is no character"},
        {partWithProperties({{"ZELM_Parameters", "\\X2\\DC00\\X0\\"}}), 2,
         "\\X2\\DC00, which is no character"},
        {partWithProperties({{"ZELM_Parameters", "\xff\xfe"}}), 2, "the text is not UTF-8"},
        {[] {
             std::string text = partWithProperties({});
             text.replace(text.find("(#8,#7)"), 7, "(#8,#99999999999999999999)");
             return text;
         }(),
         2, "entity #9 refers to an entity numbered #99999999999999999999, outside 1 to 999999999999"},
        {"ISO-10303-21;\nDATA;\n#1=REPRESENTATION('',(" + std::string(30000, '(') + std::string(30000, ')') +
             "));\nENDSEC;\n",
         2, "entity #1 nests lists deeper than 64 levels"},
    };
    for (const auto& c : cases) {
        writeFile(step, c.text);
        const CliRun read = cli("read-design " + quoted(step.string()));
        EXPECT_EQ(read.status, c.status) << c.text.substr(0, 400);
        EXPECT_NE(read.err.find(c.message), std::string::npos) << read.err;
        EXPECT_EQ(read.out, "");
        EXPECT_TRUE(printable(read.err)) << read.err;
        // Update mode refuses the same part before the window opens, naming it.
        const CliRun update = cli("replay --update " + quoted(step.string()) + " " + quoted(script.string()));
        EXPECT_EQ(update.status, 2) << c.text.substr(0, 400);
        EXPECT_NE(update.err.find(step.string()), std::string::npos) << update.err;
        EXPECT_EQ(update.out, "");
        EXPECT_TRUE(printable(update.err)) << update.err;
    }
    writeFile(step, partWithProperties({{"ZELM_Parameters", stored}}));
    EXPECT_EQ(cli("read-design " + quoted(step.string())).out, design);

    // Only a file is read: a folder or a pipe is named, never waited on.
    const auto fifo = uniqueWorkFile(".fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const CliRun pipe = cli("read-design " + quoted(fifo.string()));
    EXPECT_EQ(pipe.status, 2);
    EXPECT_NE(pipe.err.find("it is not a regular file"), std::string::npos) << pipe.err;
    std::filesystem::remove(fifo);
    const CliRun folder = cli("read-design " + quoted(fifo.parent_path().string()));
    EXPECT_EQ(folder.status, 2);
    EXPECT_NE(folder.err.find("it is a folder, not a STEP file"), std::string::npos) << folder.err;
}

TEST(PartCommandsTest, BuildWritesThePartAndTheMeshTogetherOrNeither) {
    const std::string design = defaultDesign();
    const auto step = uniqueWorkFile(".step");
    writeFile(step, "old part");
    const std::string missing = (step.parent_path() / "no-such-folder" / "shaft.stl").string();
    const CliRun refused =
        cli("build - --step " + quoted(step.string()) + " --stl " + quoted(missing), design);
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find(missing + " cannot be written: the folder "), std::string::npos)
        << refused.err;
    EXPECT_EQ(readFile(step), "old part");

    const CliRun unnamed = cli("build - --step ''", design);
    EXPECT_EQ(unnamed.status, 2);
    EXPECT_NE(unnamed.err.find("--step: the file name is empty"), std::string::npos) << unnamed.err;

    // Through a link to the file it names, and into a device without replacing it.
    const auto link = uniqueWorkFile("-link.step");
    std::filesystem::create_symlink(step, link);
    ASSERT_EQ(cli("build - --step " + quoted(link.string()) + " --stl /dev/null", design).status, 0);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(readFile(step).rfind("ISO-10303-21;", 0), 0u);
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
    std::filesystem::remove(link);
}

// Four builds of four designs to one part at once: each succeeds, and the part left is one of
// them whole, with no temporary file beside it.
TEST(PartCommandsTest, FourBuildsToOnePartLeaveOneWholePart) {
    const auto folder = uniqueWorkFile("-folder");
    std::filesystem::create_directory(folder);
    const std::filesystem::path step = folder / "shaft.step";
    std::vector<std::string> designs;
    std::vector<CliRun> runs(4);
    std::vector<std::thread> builds;
    const std::string design = defaultDesign();
    for (char standard : {'1', '2', '3', '4'}) {
        designs.push_back(design);
        designs.back()[6] = standard;
    }
    for (size_t i = 0; i < designs.size(); ++i) {
        builds.emplace_back([&, i] { runs[i] = cli("build - --step " + quoted(step.string()), designs[i]); });
    }
    for (std::thread& build : builds) {
        build.join();
    }
    for (const CliRun& run : runs) {
        EXPECT_EQ(run.status, 0) << run.err;
    }
    const CliRun read = cli("read-design " + quoted(step.string()));
    EXPECT_EQ(read.status, 0) << read.err;
    EXPECT_NE(std::find(designs.begin(), designs.end(), read.out), designs.end()) << read.out;
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        left.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(left, std::vector<std::string>{"shaft.step"});
    std::filesystem::remove_all(folder);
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

    // A part built under standard 2 is not opened under standard 1: the window would close at
    // once, and the command says why.
    const auto part2 = uniqueWorkFile(".step");
    std::string design = defaultDesign();
    design.replace(0, 7, "ZELMSH2");
    ASSERT_EQ(cli("build - --step " + quoted(part2.string()), design).status, 0);
    const CliRun other =
        cli("replay --standard 1 --update " + quoted(part2.string()) + " " + quoted(edit.string()));
    EXPECT_EQ(other.status, 2);
    EXPECT_NE(other.err.find(part2.string() + ": the stored design cannot be read: field 1: "),
              std::string::npos)
        << other.err;
    EXPECT_EQ(other.out, "");
}

TEST(PartCommandsTest, CancelledSaveWritesNothing) {
    const auto create = uniqueWorkFile(".txt");
    writeFile(create, "create\nprint documents\ncancel\n");
    const CliRun run = cli("replay --save-cancel " + quoted(create.string()));
    ASSERT_EQ(run.status, 0) << run.err;
    // The part is closed unsaved and the window comes back with the design: Cancel closes it.
    EXPECT_NE(run.out.find("saveDocument Part2 cancelled\ndocument closeDocument Part2\nclosed\n"),
              std::string::npos)
        << run.out;
}

} // namespace

// The check settings travel with the part: built with a record, read back, they give the same
// checks; the rows of the user's bearing file are stored as typed values, so that the part needs
// no file beside it. A part built without a record reads with the defaults, and says so.
TEST(PartCommandsTest, TheCheckSettingsTravelWithThePart) {
    CliOptions golden = withBuildSettings();
    golden.folder = testSourceFolder() / "golden/calc";
    const auto step = uniqueWorkFile(".step");
    const CliRun build = runCli(
        "build gearbox-shaft.txt --settings gearbox-checks.json --step " + quoted(step.string()), golden);
    ASSERT_EQ(build.status, 0) << build.err;
    EXPECT_NE(readFile(step).find("DESCRIPTIVE_REPRESENTATION_ITEM('ZELM_Checks','{"), std::string::npos);

    const CliRun stored = cli("read-design --checks " + quoted(step.string()));
    ASSERT_EQ(stored.status, 0) << stored.err;
    EXPECT_EQ(stored.err, "");
    EXPECT_EQ(stored.out.find("bearings.csv"), std::string::npos) << stored.out;
    const auto record = uniqueWorkFile(".json");
    writeFile(record, stored.out);
    const CliRun fromPart =
        runCli("check --json --settings " + quoted(record.string()) + " gearbox-shaft.txt", golden);
    const CliRun fromFile = runCli("check --json --settings gearbox-checks.json gearbox-shaft.txt", golden);
    ASSERT_EQ(fromFile.status, 0) << fromFile.err;
    EXPECT_EQ(fromPart.status, fromFile.status) << fromPart.err;
    EXPECT_EQ(fromPart.out, fromFile.out);
    // Read back and written again, the record is the same text.
    const CliRun again = runCli("build gearbox-shaft.txt --settings " + quoted(record.string()) + " --step " +
                                    quoted(step.string()),
                                golden);
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(cli("read-design --checks " + quoted(step.string())).out, stored.out);

    // An older part: the design alone.
    writeFile(step, partWithProperties({{"ZELM_Parameters", "ZELMSH1#ER#1"}}));
    const CliRun older = cli("read-design --checks " + quoted(step.string()));
    EXPECT_EQ(older.status, 0) << older.err;
    EXPECT_NE(older.err.find("holds no check settings"), std::string::npos) << older.err;
    const CliRun defaults = cli("build - --step " + quoted(step.string()), defaultDesign());
    ASSERT_EQ(defaults.status, 0) << defaults.err;
    EXPECT_EQ(cli("read-design --checks " + quoted(step.string())).out, older.out);

    writeFile(step, partWithProperties({{"ZELM_Parameters", "ZELMSH1#ER#1"}, {"ZELM_Checks", "{}"}}));
    const CliRun broken = cli("read-design --checks " + quoted(step.string()));
    EXPECT_EQ(broken.status, 3);
    EXPECT_NE(broken.err.find("the stored check settings"), std::string::npos) << broken.err;
}
