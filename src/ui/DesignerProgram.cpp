// The desktop program: options, the designer's seams on the desktop, and the host's call.
#include "ui/DesignerProgram.h"

#include "designer/DesignFiles.h"
#include "designer/EventPump.h"
#include "designer/frmShaft.h"
#include "entry/DesignerRoot.h"
#include "entry/DesignerSession.h"
#include "host/DocumentFiles.h"
#include "host/PartBuilder.h"
#include "replay/ReplayCommandLine.h"
#include "replay/ReplayScript.h"
#include "support/EnvironmentLocale.h"
#include "support/Language.h"
#include "support/RememberedSettings.h"
#include "support/Settings.h"
#include "support/Version.h"
#include "ui/DesktopDisplay.h"
#include "ui/DesktopSeams.h"
#include "ui/ShaftWindow.h"

#include <QApplication>
#include <QMessageBox>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

// The section-type drawings are resources of this static library.
static void initialiseResources() {
    Q_INIT_RESOURCE(ui);
}

namespace zelm::ui {

void initialiseDesignerResources() {
    initialiseResources();
}

namespace {

constexpr const char* kProgram = "zelm-shaft-designer";

// Scripts and pictures, and the help and version texts, run without a screen unless a platform
// is named.
void chooseOffscreenWhenUnattended(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--replay") == 0 || std::strcmp(argv[i], "--screenshot") == 0 ||
            std::strncmp(argv[i], "--replay=", 9) == 0 || std::strncmp(argv[i], "--screenshot=", 13) == 0 ||
            std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0 ||
            std::strcmp(argv[i], "--version") == 0) {
            if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
                setenv("QT_QPA_PLATFORM", "offscreen", 1);
            }
            return;
        }
    }
}

int runDesigner(const ReplayOptions& options, const std::optional<std::filesystem::path>& pictures,
                const PartServices& parts) {
    // The texts of the user's language where the installation has them.
    const LanguageSettings settings(productSettings(), userLanguage());
    const LocaleSource& locale = userLocale();
    DesignerSession session(options, settings, locale);

    ShaftWindow window;
    MessageBoxes boxes;
    HelpBrowser browser;
    PrintedMessages printedMessages(std::cout);
    PrintedHelpViewer printedHelp(std::cout, &browser);
    QtEventPump events;
    // Create builds real parts: the host keeps its documents in files, and a part never saved is
    // saved where the user chooses (a script's answer is given by its options).
    session.setDocumentFiles(&parts.files);
    session.host.setSaveDialog(askSaveFileName);
    const bool scripted = !options.script.empty();
    std::optional<ReplayScript> script;
    if (scripted) {
        script.emplace(options.script, session.takeLines(),
                       ReplayLists{window.list(DesignerList::Sections)->rows(),
                                   window.list(DesignerList::Supports)->rows(),
                                   window.list(DesignerList::Loads)->rows(), window.resultList(true)->rows(),
                                   window.resultList(false)->rows()},
                       std::cout);
        script->setHost(&session.host);
    }
    DesktopDisplay display(window, script ? &*script : nullptr, pictures);
    // The user's choices (the method, the recent files) are remembered from one run to the next;
    // scripts and pictures run on the settings alone and leave them as they were.
    RememberedSettings remembered(settings, scripted || pictures
                                                ? std::filesystem::path()
                                                : rememberedSettingsFile(currentSettingsLookup()));
    DesignerRoot root({session.cadHost(), scripted ? static_cast<MessageSink&>(printedMessages) : boxes,
                       locale, settings, scripted ? static_cast<HelpViewer&>(printedHelp) : browser,
                       window.surface(), parts.builder, events, display, display, &remembered});
    boxes.texts = &root.texts();
    browser.texts = &root.texts();
    session.run(root, script ? &*script : nullptr, std::cout, std::cerr, kProgram);
    if (!scripted && !pictures) {
        // A Create whose part could not be built leaves the window loaded and hidden, as a CAD
        // host's command does; its user starts the command again and finds the design as it
        // was. Here the program is the host, so it shows the window again at once.
        clsTrunnix& component = root.component();
        try {
            while (component.window() != nullptr) {
                int16_t standard = static_cast<int16_t>(options.standard);
                if (root.run().updateMode != kFalse) {
                    component.UpdateShaft(standard);
                } else {
                    component.StartShaft(standard);
                }
            }
        } catch (const std::exception& error) {
            throw ReplayError(std::string("the designer failed: ") + error.what());
        }
    }
    return display.picturesWritten() ? 0 : 1;
}

} // namespace

void showProgramRefusal(const std::string& reason, const SettingsReader& settings,
                        const LocaleSource& locale) {
    // The texts of the user's language; without them the box still says why, in English.
    ModuleTexts texts;
    loadLocalisedTexts(texts, kDefaultFontSize, locale, settings);
    const std::string& title = texts.texts.text(kMessageTitleId);
    const std::string& lead = texts.texts.text(kUpdateRefusedTextId);
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(title.empty() ? "ZELM Shaft" : title),
                    QString::fromStdString(lead.empty() ? "The designer cannot be opened." : lead),
                    QMessageBox::Ok);
    box.setObjectName("refusalBox");
    box.setInformativeText(QString::fromStdString(reason));
    box.exec();
}

int runDesignerProgram(int argc, char** argv, const PartServices& parts) {
    chooseOffscreenWhenUnattended(argc, argv);
    QApplication application(argc, argv);
    initialiseDesignerResources();
    dropOffscreenSizeHintWarning();
    // Qt takes the user's locale for the C library; the product reads and writes numbers itself
    // and takes the decimal separator from its locale source only.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(kProgram);
    // Ties the windows to the installed desktop entry (its name and icon in docks and task bars).
    QGuiApplication::setDesktopFileName(QStringLiteral("de.zelm.Shaft"));

    CLI::App app("ZELM Shaft designer: design a stepped shaft on two bearings, calculate it and build it",
                 kProgram);
    app.set_version_flag("--version", std::string(kProgram) + " " + std::string(productVersion()),
                         "Print the program's version and exit");
    ReplayOptions options;
    addReplayOptions(app, options, "--replay", true);
    std::string pictures;
    app.add_option("--screenshot", pictures,
                   "Write pictures of the windows (PNG) of the default shaft into this folder");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return app.exit(error) == 0 ? 0 : 2;
    }
    if (!pictures.empty() && !options.script.empty()) {
        std::cerr << kProgram << ": --screenshot and --replay cannot be used together\n";
        return 2;
    }
    std::optional<std::filesystem::path> pictureFolder;
    if (!pictures.empty()) {
        std::error_code error;
        std::filesystem::create_directories(pictures, error);
        if (error) {
            std::cerr << kProgram << ": " << pictures << ": " << error.message() << '\n';
            return 2;
        }
        pictureFolder = pictures;
    }
    try {
        return runDesigner(options, pictureFolder, parts);
    } catch (const ReplayError& error) {
        std::cerr << kProgram << ": " << error.what() << '\n';
        // Opened for a user, the window program says so in a box as well: a part it cannot
        // update, a stored design it cannot read.
        if (options.script.empty() && !pictureFolder) {
            showProgramRefusal(error.what(), LanguageSettings(productSettings(), userLanguage()),
                               userLocale());
        }
        return 2;
    }
}

} // namespace zelm::ui
