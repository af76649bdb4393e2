// Message boxes, the help window and the event pump of the desktop program.
#include "ui/DesktopSeams.h"

#include "support/Help.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QTextBrowser>
#include <QUrl>

namespace zelm::ui {

void MessageBoxes::showMessage(int16_t textId, MessageIcon icon, int16_t titleId) {
    const QMessageBox::Icon shown = icon == MessageIcon::Error     ? QMessageBox::Critical
                                    : icon == MessageIcon::Warning ? QMessageBox::Warning
                                                                   : QMessageBox::Information;
    const auto text = [this](int16_t id) {
        return texts != nullptr ? QString::fromStdString(texts->texts.text(id)) : QString::number(id);
    };
    QMessageBox box(shown, text(titleId), text(textId), QMessageBox::Ok, QApplication::activeModalWidget());
    box.setObjectName("messageBox");
    box.exec();
}

HelpBrowser::~HelpBrowser() {
    delete browser_.data();
}

HelpWindowHandle HelpBrowser::showTopic(const std::string& helpFile, int32_t topic) {
    if (browser_ == nullptr) {
        browser_ = new QTextBrowser;
        browser_->setObjectName("helpViewer");
        browser_->setAttribute(Qt::WA_DeleteOnClose, false);
        browser_->setOpenExternalLinks(true);
        browser_->resize(640, 560);
    }
    const QString page = QString::fromStdString(helpTopicPage(helpFile, topic));
    browser_->setSearchPaths({QString::fromStdString(helpFile)});
    if (QFileInfo::exists(page)) {
        browser_->setSource(QUrl::fromLocalFile(page));
    } else {
        browser_->setPlainText(page);
    }
    if (texts != nullptr) {
        browser_->setWindowTitle(QString::fromStdString(texts->messageTitle + " - " + texts->helpCaption));
    }
    browser_->show();
    browser_->raise();
    return 1;
}

bool HelpBrowser::isWindow(HelpWindowHandle handle) const {
    return handle == 1 && browser_ != nullptr && browser_->isVisible();
}

void HelpBrowser::closeAll(const std::string&, int32_t) {
    if (browser_ != nullptr) {
        browser_->close();
    }
}

void QtEventPump::processPendingEvents() {
    QCoreApplication::processEvents();
}

} // namespace zelm::ui
