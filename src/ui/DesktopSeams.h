// The designer's seams on the desktop: message boxes, the help viewer window and the event pump.
#pragma once

#include "designer/EventPump.h"
#include "designer/HelpViewer.h"
#include "support/LocalisedTexts.h"
#include "support/MessageSink.h"

#include <QPointer>
#include <QString>

#include <string>
#include <vector>

#include <QTextBrowser>

namespace zelm::ui {

// A message box over the active window: the text by ID, the icon, the title by ID.
class MessageBoxes : public MessageSink {
public:
    void showMessage(int16_t textId, MessageIcon icon, int16_t titleId) override;
    // The detail is shown below the text.
    void showMessageWithDetail(int16_t textId, MessageIcon icon, const std::string& detail,
                               int16_t titleId) override;
    // A question box with the two answers as its buttons; the rejecting one is the default and
    // answers Escape and the close box.
    bool confirm(int16_t textId, int16_t acceptId, int16_t rejectId, int16_t titleId) override;
    // The texts the messages are taken from; none: the boxes show nothing.
    const ModuleTexts* texts = nullptr;

private:
    QString text(int16_t id) const;
    void show(int16_t textId, MessageIcon icon, const QString& detail, int16_t titleId);
};

// One help window beside the designer, showing the page of a topic.
class HelpBrowser : public HelpViewer {
public:
    HelpBrowser() = default;
    ~HelpBrowser() override;
    HelpBrowser(const HelpBrowser&) = delete;
    HelpBrowser& operator=(const HelpBrowser&) = delete;
    HelpWindowHandle showTopic(const std::string& helpFile, int32_t topic) override;
    bool isWindow(HelpWindowHandle handle) const override;
    void closeAll(const std::string& helpFile, int32_t topic) override;
    // The window while it exists, for tests and pictures.
    QTextBrowser* window() const { return browser_; }
    // The texts of the window's title.
    const ModuleTexts* texts = nullptr;

private:
    QPointer<QTextBrowser> browser_;
};

// One file type a save dialog offers: its filter as shown ("Web page (*.html)") and the suffix
// that a name typed without one gets while it is chosen.
struct SaveFileType {
    QString filter;
    QString suffix;
};

// A save dialog over parent proposing the file name proposed, the first type chosen; the full file
// name, or empty text when the user cancelled.
std::string askSaveFile(QWidget* parent, const QString& title, const QString& proposed,
                        const std::vector<SaveFileType>& types);

// An open dialog over parent in the folder of file (or proposing it), offering the filters; the
// full file name chosen, or empty text when the user cancelled.
std::string askOpenFile(QWidget* parent, const QString& title, const QString& file,
                        const QStringList& filters);

// The host's save dialog: a file dialog for the document's file, offering the name of the
// document with the extension of its kind; the full file name, or empty text when cancelled.
std::string askSaveFileName(const std::string& documentName, const std::string& extension);

// Drops the offscreen platform's warning that it cannot pass a window's size hints on (it has no
// window system to pass them to); every other message goes where it went before. Once, after the
// application is created.
void dropOffscreenSizeHintWarning();

// Lets the waiting window events run.
class QtEventPump : public EventPump {
public:
    void processPendingEvents() override;
};

} // namespace zelm::ui
