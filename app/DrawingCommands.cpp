// The drawing subcommands: the design page's shaft sketch and the results page's graph with its
// cursor, as drawing operations or as SVG images.
#include "CheckCommandsSignOff.h"
#include "CommandSupport.h"
#include "Commands.h"
#include "DesignInput.h"
#include "calc/CalculationState.h"
#include "designer/ResultView.h"
#include "designer/SketchAnnotationSource.h"
#include "host/EmbeddedHost.h"
#include "results/ResultTables.h"
#include "sketch/PictureWriters.h"
#include "sketch/ShaftSketch.h"
#include "support/EnvironmentLocale.h"
#include "support/LocalisedTexts.h"
#include "support/MessageText.h"
#include "support/PlainNumber.h"
#include "support/Settings.h"
#include "support/ZelmError.h"

#include <cmath>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zelm::cli {

namespace {

// The three texts handed to each picture's setAxisGlyph, in the order of its arguments.
constexpr int16_t kAxisTextIds[3] = {69, 70, 71};
// drawGraph adds the --kind value to this number, so kind 3 takes text 76 as the SVG caption's
// heading.
constexpr int16_t kFirstGraphKindTextId = 73; // 73..80, optGraph 0..7
// Plane 2 takes text 83, but the heading only gets a plane text while that plane option is
// enabled.
constexpr int16_t kFirstPlaneTextId = 81;     // 81..83, optPlane 0..2
// The labels in the SVG caption that stand before the cursor's position readout and its value
// readout.
constexpr int16_t kPositionLabelTextId = 85;
constexpr int16_t kValueLabelTextId = 86;

// The two pictures of the designer window with their axis glyphs.
struct DesignerPictures {
    // The loop gives both pictures the same three axis texts; the members are already built when
    // the body runs.
    explicit DesignerPictures(const CommandTexts& texts) {
        for (PictureRecorder* picture : {&picShaft, &pictCalRes}) {
            picture->setAxisGlyph(texts.text(kAxisTextIds[0]), texts.text(kAxisTextIds[1]),
                                  texts.text(kAxisTextIds[2]));
        }
    }
    // Members initialise in declaration order, so both pictures must be declared above sketch,
    // which is built from them.
    PictureRecorder picShaft{"picShaft", kPicShaftWidthTwips, kPicShaftHeightTwips};
    PictureRecorder pictCalRes{"pictCalRes", kPictCalResWidthTwips, kPictCalResHeightTwips};
    ShaftSketch sketch{picShaft, pictCalRes};
};

// requireOneOutput demands svgFile or operations, and addOutputOptions makes --svg and --ops
// exclude each other, so exactly one output is made.
struct OutputChoice {
    std::string svgFile;
    bool operations = false;
    // Without the annotation layer (the sketch's dimensions, the graph's axes) in the SVG image.
    bool plain = false;
};

// Each option is set to exclude the other, so CLI11 refuses the pair in either order. --plain is
// accepted with --ops but changes nothing there, since the annotated picture is only ever an SVG
// one.
void addOutputOptions(CLI::App& command, OutputChoice& output) {
    auto* svg = command.add_option("--svg", output.svgFile, "Write the picture as an SVG image to this file");
    auto* ops =
        command.add_flag("--ops", output.operations, "Print the picture's drawing operations, one a line");
    svg->excludes(ops);
    ops->excludes(svg);
    command.add_flag("--plain", output.plain,
                     "SVG: the picture alone, without its annotation layer (dimensions, labels, axes)");
}

// An empty svgFile counts as no SVG, so `--svg ""` without --ops is refused as well.
void requireOneOutput(const OutputChoice& output) {
    if (output.svgFile.empty() && !output.operations) {
        throw CommandExit(kExitUnreadable, "choose an output: --svg OUT.svg or --ops");
    }
}

// Messages the results page showed while it drew (the calculation itself reported none).
void reportMessages(const CollectedMessages& messages, const CommandTexts& texts) {
    // Only the first message shown becomes the exit text, with kExitRefused; any later ones are
    // dropped.
    if (!messages.shown.empty()) {
        throw CommandExit(kExitRefused, texts.text(messages.shown.front()));
    }
}

// Replays the design page's sketch with the chosen section, support and load drawn in blue. The
// annotation layer is built only for an SVG without --plain, from the texts, the user's decimal
// separator and the notches that the check settings record marks.
void drawSketch(const std::string& file, int16_t section, int16_t support, int16_t load,
                const std::string& settingsFile, const OutputChoice& output) {
    requireOneOutput(output);
    RunState run = readDesignFile(file);
    const CheckSettingsRecord record = readCheckSettings(settingsFile, std::nullopt);
    const CommandTexts texts;
    DesignerPictures pictures(texts);
    ZELMShafts& shaft = run.shaftModel();
    const bool annotated = !output.operations && !output.plain;
    if (annotated) {
        pictures.sketch.annotations = sketchAnnotationOptions(texts.texts(), userLocale().decimalSeparator(),
                                                              sketchNotchMarks(shaft, record));
    }
    // The flag is set in both cases, so --ops and --plain draw the picture with its annotations
    // switched off.
    pictures.sketch.annotations.shown = annotated;
    pictures.sketch.drawShaft(shaft, shaftLengthMm(shaft), section, support, load);
    if (output.operations) {
        std::cout << pictureOperationsText(pictures.picShaft);
    } else {
        // Only the annotated image is magnified; a plain one is written at 1.0.
        writeOutputFiles({{output.svgFile, pictureSvg(pictures.picShaft, {}, 0.0,
                                                      annotated ? kAnnotatedSketchMagnification : 1.0)}});
    }
}

// "text NAME VALUE", or "text NAME" for an empty text.
std::string textLine(const char* name, const std::string& value) {
    // For example, textLine("lblUnit", "") gives "text lblUnit\n", and textLine("txtValue",
    // "12.5") gives "text txtValue 12.5\n".
    return std::string("text ") + name + (value.empty() ? "" : " " + value) + "\n";
}

// Where the graph's cursor is dragged: a picture coordinate, or a position along the shaft in mm.
struct CursorChoice {
    // From --cursor, which the callback has already checked is finite.
    std::optional<double> pictureX;
    // From --cursor-mm, which drawGraph checks against the shaft's length. The two options exclude
    // each other, so at most one of these fields is set.
    std::optional<double> millimetres;
};

// Replays the results page in the window's order: load, calculate, pick the plane and the kind,
// then drag the cursor. Output is written only after every step has run without a message.
void drawGraph(const std::string& file, int16_t kind, int16_t plane, const CursorChoice& cursor,
               ElasticLineMethod method, bool planesAlike, const OutputChoice& output) {
    requireOneOutput(output);
    RunState run = readDesignFile(file);
    const CommandTexts texts;
    DesignerPictures pictures(texts);
    EmbeddedHost host(productSettings(), userLocale());
    CollectedMessages messages;
    CalculationState calculation;
    ResultTables tables;
    // The view is built from the locals declared above it and draws on pictures.pictCalRes.
    ResultView view(ResultViewContext{run, calculation, tables, pictures.sketch, pictures.pictCalRes, host,
                                      messages, texts.texts(), userLocale()});

    // As with the sketch, the axes belong to the annotation layer, so they are drawn only for an
    // SVG without --plain.
    view.axesShown = !output.operations && !output.plain;
    view.planesAlike = planesAlike;
    // As the window's Load: the design page's sketch, an empty graph, then Calculate.
    ZELMShafts& shaft = run.shaftModel();
    // Section 1, support 2 and load 1 are the sketch subcommand's defaults.
    pictures.sketch.drawShaft(shaft, shaftLengthMm(shaft), 1, 2, 1);
    pictures.pictCalRes.Cls();
    calculateDesign(run, calculation, tables, texts, method);
    view.resetResultView();
    view.showResultsPageCursor();

    // The user's choices: the plane first (the plane options are disabled while torsion or
    // tension is shown), then the kind, then the cursor dragged to X.
    view.optPlane_Click(plane);
    view.optGraph_Click(kind);
    // pictureX is the start; a --cursor-mm position replaces it below. Because the options exclude
    // each other, that position is the only source when it is given.
    std::optional<double> cursorX = cursor.pictureX;
    if (cursor.millimetres) {
        const double length = shaftLengthMm(shaft);
        // The test is written as a negated conjunction so that NaN fails it too, since every
        // comparison with NaN is false. With a 400 mm shaft, 401 is refused and 400 is accepted.
        if (!(*cursor.millimetres >= 0.0 && *cursor.millimetres <= length)) {
            throw CommandExit(kExitUnreadable, "--cursor-mm: " + numberForMessage(*cursor.millimetres) +
                                                   " mm lies beyond the shaft (0 to " +
                                                   trimmedDecimalText(length, 3) + " mm)");
        }
        // When the millimetre cannot be placed, kGeneralErrorId is recorded and cursorX stays
        // empty. No drag happens, and reportMessages then refuses the run.
        try {
            cursorX = view.pictureXAt(*cursor.millimetres);
        } catch (const ZelmError&) {
            messages.shown.push_back(kGeneralErrorId);
        }
    }
    if (cursorX) {
        // A down, a move and an up at the same X, as a mouse click-and-drag that ends at X.
        view.pictCalRes_MouseDown(*cursorX);
        view.pictCalRes_MouseMove(*cursorX);
        view.pictCalRes_MouseUp(*cursorX);
    }
    // A failure anywhere above leaves no half-drawn output behind.
    reportMessages(messages, texts);

    // The drawing operations, then the three readouts as "text" lines, so that a reader can check
    // the cursor's values.
    if (output.operations) {
        std::cout << pictureOperationsText(pictures.pictCalRes) << textLine("txtValue", view.txtValue)
                  << textLine("txtXCoordinate", view.txtXCoordinate) << textLine("lblUnit", view.lblUnit[0]);
    } else {
        // With kind 1 and plane 0 the heading is text 74 followed by ", " and text 81.
        std::string heading = texts.text(static_cast<int16_t>(kFirstGraphKindTextId + kind));
        if (view.optPlane[static_cast<size_t>(plane)].enabled) {
            heading += ", " + texts.text(static_cast<int16_t>(kFirstPlaneTextId + plane));
        }
        // The unit is appended after a space unless the unit label is empty.
        std::string value = view.txtValue;
        if (!view.lblUnit[0].empty()) {
            value += " " + view.lblUnit[0];
        }
        // Gives the form "HEADING    POSITION-LABEL: x    VALUE-LABEL: value unit", with four
        // spaces between the parts.
        const std::string caption = heading + "    " + texts.text(kPositionLabelTextId) + ": " +
                                    view.txtXCoordinate + "    " + texts.text(kValueLabelTextId) + ": " +
                                    value;
        writeOutputFiles({{output.svgFile, pictureSvg(pictures.pictCalRes, {caption})}});
    }
}

} // namespace

// The option values live in shared_ptrs because the callbacks copy them and run after this
// function has returned; plain locals would dangle.
void registerDrawingCommands(CLI::App& app) {
    auto* sketch = app.add_subcommand("sketch", "Draw the design page's shaft sketch");
    auto sketchFile = std::make_shared<std::string>();
    auto section = std::make_shared<int>(1);
    auto support = std::make_shared<int>(2);
    auto load = std::make_shared<int>(1);
    auto sketchOutput = std::make_shared<OutputChoice>();
    sketch->add_option("FILE", *sketchFile, kDesignFileHelp)->required();
    sketch->footer(kDesignTextFooter);
    // The range is that of int16_t, so the static_cast in the callback cannot wrap.
    sketch->add_option("--section", *section, "Number of the section drawn in blue")
        ->check(CLI::Range(-32768, 32767))
        ->capture_default_str();
    sketch->add_option("--support", *support, "Number of the support drawn in blue")
        ->check(CLI::Range(-32768, 32767))
        ->capture_default_str();
    sketch->add_option("--load", *load, "Number of the load station drawn in blue")
        ->check(CLI::Range(-32768, 32767))
        ->capture_default_str();
    // Left empty when --settings is not given, and passed to readCheckSettings as it is.
    auto sketchSettings = std::make_shared<std::string>();
    sketch->add_option(
        "--settings", *sketchSettings,
        "Check settings record (JSON): the notches marked are those the check evaluates with it");
    addOutputOptions(*sketch, *sketchOutput);
    sketch->callback([=] {
        drawSketch(*sketchFile, static_cast<int16_t>(*section), static_cast<int16_t>(*support),
                   static_cast<int16_t>(*load), *sketchSettings, *sketchOutput);
    });

    auto* graph = app.add_subcommand(
        "graph", "Calculate the shaft and draw the results page's graph with its cursor and readouts");
    auto graphFile = std::make_shared<std::string>();
    auto kind = std::make_shared<int>(0);
    auto plane = std::make_shared<int>(0);
    auto cursor = std::make_shared<double>(0.0);
    auto cursorMillimetres = std::make_shared<double>(0.0);
    auto graphOutput = std::make_shared<OutputChoice>();
    auto method = std::make_shared<ElasticLineMethod>(ElasticLineMethod::Millimetre);
    graph->add_option("FILE", *graphFile, kDesignFileHelp)->required();
    addMethodOption(*graph, *method);
    graph->footer(std::string(kStressNote) + "\n" + kDesignTextFooter);
    // The range 0..7 matches the eight kind texts that start at kFirstGraphKindTextId.
    graph
        ->add_option("--kind", *kind,
                     "Graph kind: 0 shear force, 1 bending moment, 2 slope, 3 deflection, 4 bending stress, "
                     "5 shear stress, 6 torsional stress, 7 axial stress")
        ->check(CLI::Range(0, 7))
        ->capture_default_str();
    // The range 0..2 keeps plane a valid index into view.optPlane and the three plane texts.
    graph->add_option("--plane", *plane, "Plane: 0 xy, 1 xz, 2 resultant")
        ->check(CLI::Range(0, 2))
        ->capture_default_str();
    // The Option pointer is kept because the callback needs count() to tell a given --cursor 0
    // from no --cursor; the default 0.0 cannot show that.
    auto* cursorOption = graph->add_option(
        "--cursor", *cursor,
        "Drag the cursor to this picture coordinate, as a mouse would (the picture is 5000 units wide, or "
        "half the shaft length in mm from 14 m on); see --cursor-mm for a position along the shaft");
    auto* cursorMillimetresOption =
        graph
            ->add_option("--cursor-mm", *cursorMillimetres,
                         "Drag the cursor to this position along the shaft, in mm from its left end (placed "
                         "where the cursor shows that millimetre)")
            ->excludes(cursorOption);
    auto planesAlike = std::make_shared<bool>(false);
    graph->add_flag("--planes-alike", *planesAlike,
                    "Scale the curve by the range of all three planes, so that the planes' graphs compare by "
                    "height");
    addOutputOptions(*graph, *graphOutput);
    // A finite --cursor is taken as it stands. --cursor-mm is passed on unchecked, because its
    // range depends on the shaft, which drawGraph has to read first.
    graph->callback([=] {
        CursorChoice choice;
        if (cursorOption->count() > 0) {
            if (!std::isfinite(*cursor)) {
                throw CommandExit(kExitUnreadable, "--cursor: a picture coordinate must be a finite number");
            }
            choice.pictureX = *cursor;
        }
        if (cursorMillimetresOption->count() > 0) {
            choice.millimetres = *cursorMillimetres;
        }
        drawGraph(*graphFile, static_cast<int16_t>(*kind), static_cast<int16_t>(*plane), choice, *method,
                  *planesAlike, *graphOutput);
    });
}

} // namespace zelm::cli
