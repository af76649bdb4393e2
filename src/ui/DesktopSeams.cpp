// Message boxes, the help window and the event pump of the desktop program.
#include "ui/DesktopSeams.h"

#include "support/Help.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>

#include <iostream>

namespace zelm::ui {

QString MessageBoxes::text(int16_t id) const {
    return texts != nullptr ? QString::fromStdString(texts->texts.text(id)) : QString::number(id);
}

void MessageBoxes::showMessage(int16_t textId, MessageIcon icon, int16_t titleId) {
    show(textId, icon, QString(), titleId);
}

void MessageBoxes::showMessageWithDetail(int16_t textId, MessageIcon icon, const std::string& detail,
                                         int16_t titleId) {
    show(textId, icon, QString::fromStdString(detail), titleId);
}

void MessageBoxes::show(int16_t textId, MessageIcon icon, const QString& detail, int16_t titleId) {
    const QMessageBox::Icon shown = icon == MessageIcon::Error     ? QMessageBox::Critical
                                    : icon == MessageIcon::Warning ? QMessageBox::Warning
                                                                   : QMessageBox::Information;
    QMessageBox box(shown, text(titleId), text(textId), QMessageBox::Ok, QApplication::activeModalWidget());
    box.setObjectName("messageBox");
    box.setInformativeText(detail);
    box.exec();
}

bool MessageBoxes::confirm(int16_t textId, int16_t acceptId, int16_t rejectId, int16_t titleId) {
    QMessageBox box(QMessageBox::Question, text(titleId), text(textId), QMessageBox::NoButton,
                    QApplication::activeWindow());
    box.setObjectName("questionBox");
    QPushButton* accept = box.addButton(text(acceptId), QMessageBox::DestructiveRole);
    accept->setObjectName("acceptButton");
    QPushButton* reject = box.addButton(text(rejectId), QMessageBox::RejectRole);
    reject->setObjectName("rejectButton");
    box.setDefaultButton(reject);
    box.setEscapeButton(reject);
    box.exec();
    return box.clickedButton() == accept;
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
        // Escape closes the help window as it closes the designer's dialogs.
        auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), browser_);
        QObject::connect(close, &QShortcut::activated, browser_.data(), &QWidget::close);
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

std::string askSaveFile(QWidget* parent, const QString& title, const QString& proposed,
                        const std::vector<SaveFileType>& types) {
    QFileDialog dialog(parent, title, proposed);
    dialog.setObjectName("saveDialog");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    QStringList filters;
    for (const SaveFileType& type : types) {
        filters.append(type.filter);
    }
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(types.empty() ? QString() : types.front().suffix);
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& chosen) {
        for (const SaveFileType& type : types) {
            if (type.filter == chosen) {
                dialog.setDefaultSuffix(type.suffix);
            }
        }
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return QFileInfo(dialog.selectedFiles().first()).absoluteFilePath().toStdString();
}

std::string askOpenFile(QWidget* parent, const QString& title, const QString& file,
                        const QStringList& filters) {
    QFileDialog dialog(parent, title, file);
    dialog.setObjectName("openDialog");
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(filters);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return QFileInfo(dialog.selectedFiles().first()).absoluteFilePath().toStdString();
}

std::string askSaveFileName(const std::string& documentName, const std::string& extension) {
    const QString suffix = QString::fromStdString(extension).remove(0, 1);
    const QString filter = suffix.compare("step", Qt::CaseInsensitive) == 0
                               ? QStringLiteral("STEP (*.step *.stp)")
                               : "*." + suffix;
    return askSaveFile(QApplication::activeModalWidget(), QString(),
                       QFileInfo(QString::fromStdString(documentName)).completeBaseName() + "." + suffix,
                       {{filter, suffix}});
}

namespace {

QtMessageHandler shownBefore = nullptr;

void showUnlessSizeHintWarning(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg &&
        message == QLatin1String("This plugin does not support propagateSizeHints()")) {
        return;
    }
    if (shownBefore != nullptr) {
        shownBefore(type, context, message);
    } else {
        std::cerr << qFormatLogMessage(type, context, message).toStdString() << '\n';
    }
}

} // namespace

void dropOffscreenSizeHintWarning() {
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        QtMessageHandler previous = qInstallMessageHandler(showUnlessSizeHintWarning);
        if (previous != showUnlessSizeHintWarning) {
            shownBefore = previous;
        }
    }
}

void QtEventPump::processPendingEvents() {
    QCoreApplication::processEvents();
}

} // namespace zelm::ui
