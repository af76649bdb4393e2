// The sketch and graph subcommands, run as a user runs them, against golden outputs. Set
// ZELM_REGENERATE_GOLDEN=1 to rewrite the golden files, then read the diff before committing.
#include "CliTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace {

using namespace zelm::clitest;

const std::filesystem::path kGolden = testSourceFolder() / "golden/drawing";

CliRun runCli(const std::string& arguments, const std::optional<std::string>& input = std::nullopt) {
    return zelm::clitest::runCli(arguments, inGoldenFolder(kGolden, input));
}

void expectGolden(const std::string& actual, const std::string& goldenName) {
    expectGoldenText(actual, kGolden / goldenName);
}

} // namespace

TEST(DrawingCommands, SketchOfTheDefaultShaftAsOperations) {
    const CliRun run = runCli("sketch default-shaft.txt --ops");
    ASSERT_EQ(run.status, 0) << run.err;
    expectGolden(run.out, "sketch-default-shaft.ops");
}

TEST(DrawingCommands, SketchSvgWithItsAnnotationLayerOrPlain) {
    const auto image = uniqueWorkFile("svg");
    CliRun run = runCli("sketch gearbox-shaft.txt --svg " + quoted(image.string()));
    ASSERT_EQ(run.status, 0) << run.err;
    std::string svg = readFile(image);
    // Twice the picture's size; the layer with the supports' kinds, the load values and the
    // notches the check evaluates (the shoulder after section 1 is the check's row 2).
    EXPECT_NE(svg.find("width=\"988\" height=\"248\""), std::string::npos);
    for (const char* text : {">1 fixed</text>", ">2 floating</text>", ">F1y 1500 N</text>",
                             ">F1z -600 N</text>", ">2</text>", ">120</text>"}) {
        EXPECT_NE(svg.find(text), std::string::npos) << text;
    }
    run = runCli("sketch gearbox-shaft.txt --plain --svg " + quoted(image.string()));
    ASSERT_EQ(run.status, 0) << run.err;
    svg = readFile(image);
    std::filesystem::remove(image);
    EXPECT_EQ(svg.find("annotations"), std::string::npos);
    EXPECT_NE(svg.find("width=\"494\" height=\"124\""), std::string::npos);
}

TEST(DrawingCommands, ShearForceGraphOfTheDefaultShaftAsSvg) {
    const auto image = uniqueWorkFile("svg");
    const CliRun run = runCli("graph default-shaft.txt --svg " + quoted(image.string()));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    const std::string svg = readFile(image);
    std::filesystem::remove(image);
    expectGolden(svg, "graph-default-shaft.svg");
}

TEST(DrawingCommands, GraphOfAChosenKindPlaneAndCursorAsOperations) {
    // Bending moment in the xz plane with the cursor dragged to picture coordinate 2000.
    const CliRun run = runCli("graph gearbox-shaft.txt --kind 1 --plane 1 --cursor 2000 --ops");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("\ncontrol lineDrag 2000 0 2000 1000 1\n"), std::string::npos);
    EXPECT_NE(run.out.find("\ntext lblUnit N·m\n"), std::string::npos);
    expectGolden(run.out, "graph-gearbox-moment-xz.ops");
}

TEST(DrawingCommands, RefusedDesignsAndBadUsage) {
    // One section 1E+306 m long: beyond what the calculation takes, refused on reading.
    const std::string endless =
        "ZELMSH1#ER#1#ER#2#ER#0#ER#0#ER#0.02#ER#1E+306#ER#False#ER#1#ER#0#ER#True#ER#1#ER#"
        "1E+306#ER#False#ER#0#ER#210000#ER#81000#ER#7850";
    const struct {
        std::string arguments;
        int status;
        std::string message;
        std::optional<std::string> input = std::nullopt;
    } cases[] = {
        {"graph unbalanced-torque.txt --ops", 3, "torques of the load stations must add up to zero"},
        // The calculation runs as calc runs it, with the same refusals.
        {"graph ../calc/loads-out-of-order.txt --ops", 3, "loads are not in ascending order"},
        {"graph ../calc/three-supports.txt --ops", 3,
         "the shaft has 3 supports; the calculation needs exactly two"},
        {"graph - --ops", 2, "field 7: the length of section 1 is 1e+306 m", endless},
        {"sketch - --ops", 2, "field 7: the length of section 1 is 1e+306 m", endless},
        {"graph default-shaft.txt", 2, "--svg OUT.svg or --ops"},
        {"sketch default-shaft.txt", 2, "--svg OUT.svg or --ops"},
        {"graph default-shaft.txt --ops --svg x.svg", 2, "excludes"},
        {"graph default-shaft.txt --kind 8 --ops", 2, "--kind"},
        {"graph default-shaft.txt --plane -1 --ops", 2, "--plane"},
        {"graph default-shaft.txt --cursor nan --ops", 2, "\"nan\" is not a decimal number"},
        {"sketch missing-design.txt --ops", 2, "missing-design.txt: the design file cannot be opened"},
        {"graph . --ops", 2, ".: is a folder, not a design file"},
        {"sketch - --ops", 2, "standard input: the design text is empty", ""},
        {"sketch default-shaft.txt --svg /nonexistent-folder/x.svg", 2, "cannot be written"},
        {"graph default-shaft.txt --svg .", 2, ". cannot be written: it is a folder"},
    };
    for (const auto& c : cases) {
        const CliRun run = runCli(c.arguments, c.input);
        EXPECT_EQ(run.status, c.status) << c.arguments << "\n" << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.arguments << "\n" << run.err;
        EXPECT_EQ(run.out, "") << c.arguments;
    }
}

TEST(DrawingCommands, CursorByPositionAlongTheShaft) {
    const CliRun run = runCli("graph default-shaft.txt --kind 1 --cursor-mm 60 --ops");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("\ntext txtXCoordinate 60"), std::string::npos) << run.out;
    // The same place as the picture coordinate the cursor shows 60 mm at.
    const std::string dragged = run.out.substr(run.out.find("control lineDrag"));
    const std::string x = dragged.substr(17, dragged.find(' ', 17) - 17);
    const CliRun byPicture = runCli("graph default-shaft.txt --kind 1 --cursor " + x + " --ops");
    ASSERT_EQ(byPicture.status, 0) << byPicture.err;
    EXPECT_EQ(byPicture.out, run.out);

    const CliRun beyond = runCli("graph default-shaft.txt --cursor-mm 121 --ops");
    EXPECT_EQ(beyond.status, 2);
    EXPECT_NE(beyond.err.find("--cursor-mm: 121 mm lies beyond the shaft (0 to 120 mm)"), std::string::npos)
        << beyond.err;
    EXPECT_EQ(runCli("graph default-shaft.txt --cursor 10 --cursor-mm 10 --ops").status, 2);
}

TEST(DrawingCommands, AGraphThatFailsWritesNothing) {
    // A cursor far beyond the picture fails the readout: no picture reaches standard output.
    const CliRun run = runCli("graph default-shaft.txt --cursor 1e308 --ops");
    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_EQ(run.out, "");
}
