// The designer on its desktop widgets inside a test: offscreen, wired as the desktop program wires
// it, with a display that runs the test's own steps while a window is shown.
#pragma once

#include "designer/frmShaft.h"
#include "entry/DesignerRoot.h"
#include "entry/DesignerSession.h"
#include "replay/ReplayScript.h"
#include "support/Language.h"
#include "support/LocaleSource.h"
#include "support/RecordingMessages.h"
#include "support/Settings.h"
#include "ui/DesktopSeams.h"
#include "ui/MaterialWindow.h"
#include "ui/ShaftWindow.h"
#include "ui/WidgetActions.h"

#include <QApplication>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace zelm::ui::test {

// The test program's application, made on first use: offscreen, numbers in the C locale.
QApplication& application();

// Shows a window for input and waits until it is on the (offscreen) screen and active.
void showForInput(QWidget& window);

class TestDisplay : public ModalDisplay, public MaterialDialogDisplay {
public:
    TestDisplay(ShaftWindow& view, WidgetActions& actions) : view_(view), actions_(actions) {}
    void runModal(frmShaft& window) override;
    void runModal(frmShaftMaterial& dialog) override;

    // What the test does while the designer window is shown, and while the material dialog is.
    std::function<void(frmShaft&)> whileShown;
    std::function<void(MaterialWindow&)> whileMaterialShown;

private:
    ShaftWindow& view_;
    WidgetActions& actions_;
};

// The designer in the locale and language given, opened as the options say (by default: a new
// shaft, the default one).
struct Designer {
    explicit Designer(const LocaleSource& locale = FixedLocaleSource::point(),
                      const std::string& language = "en", const ReplayOptions& options = {});
    // Opens the designer (StartShaft, or UpdateShaft for a stored design): runs whileShown.
    void start();

    QApplication& app = application();
    LanguageSettings settings;
    const LocaleSource& locale;
    ShaftWindow view;
    DesignerSession session;
    std::ostringstream printed;   // "closed"
    testing::MessageLog messages; // also built into the designer benchmark, without GoogleTest
    HelpBrowser help;
    NoPartBuilder parts;
    QtEventPump events;
    WidgetActions actions;
    TestDisplay display;
    DesignerRoot root;
};

} // namespace zelm::ui::test
