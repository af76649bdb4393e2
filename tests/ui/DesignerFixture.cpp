// The offscreen designer of the widget tests.
#include "DesignerFixture.h"

#include "ui/DesignerProgram.h"

#include <QTest>

#include <iostream>

#include <clocale>
#include <cstdlib>
#include <filesystem>

namespace zelm::ui::test {

QApplication& application() {
    static QApplication* app = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("ZELM_SETTINGS", ZELM_DATA_DIR "/ZELM.conf", 1);
        // As root, Qt wants a private runtime folder.
        const auto runtime =
            std::filesystem::temp_directory_path() / ("zelm-ui-tests-" + std::to_string(getuid()));
        std::filesystem::create_directories(runtime);
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        static int argc = 1;
        static char name[] = "ui_tests";
        static char* argv[] = {name, nullptr};
        auto* made = new QApplication(argc, argv);
        std::setlocale(LC_NUMERIC, "C");
        initialiseDesignerResources();
        dropOffscreenSizeHintWarning();
        return made;
    }();
    return *app;
}

void showForInput(QWidget& window) {
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::cerr << "the window " << window.objectName().toStdString() << " was not shown in time\n";
    }
    QCoreApplication::processEvents();
}

void TestDisplay::runModal(frmShaft& window) {
    view_.bind(&window);
    showForInput(view_);
    if (whileShown) {
        whileShown(window);
    }
    view_.hide();
}

void TestDisplay::runModal(frmShaftMaterial& dialog) {
    MaterialWindow shown(*view_.window(), dialog, &view_);
    actions_.setMaterialWindow(&shown);
    showForInput(shown);
    if (whileMaterialShown) {
        whileMaterialShown(shown);
    }
    actions_.setMaterialWindow(nullptr);
}

Designer::Designer(const LocaleSource& localeSource, const std::string& language,
                   const ReplayOptions& options)
    : settings(productSettings(), language), locale(localeSource), session(options, settings, locale),
      actions(view), display(view, actions), root({session.host, messages, locale, settings, help,
                                                   view.surface(), parts, events, display, display}) {
    help.texts = &root.texts();
}

void Designer::start() {
    session.run(root, nullptr, printed, std::cerr, "ui_tests");
}

} // namespace zelm::ui::test

// Fontconfig keeps its configuration for the life of the process; that is not ours to free.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
