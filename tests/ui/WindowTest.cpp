// What a desktop user expects of the designer window, through real input: design files opened and
// saved from the File menu and its shortcuts, the recent files, the method menu, a tooltip on
// every control in both languages, a mnemonic of its own on each caption, and the boxes that say
// which file was saved or why the designer cannot open.
#include "DesignerFixture.h"

#include "designer/DesignFiles.h"
#include "designer/DesignerCalculation.h"
#include "host/DesignText.h"
#include "support/EnvironmentLocale.h"
#include "support/TestFolder.h"
#include "ui/DesignerProgram.h"
#include "ui/ListControlWidget.h"
#include "ui/PictureWidget.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace zelm;
using namespace zelm::ui;
using namespace zelm::ui::test;

std::string contents(const std::filesystem::path& file) {
    // Read in binary so the saved text is compared byte for byte, line ends included.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text, the detail and the title of the next modal box, which is then closed.
struct NextBox {
    // Must be built before the call that opens the box: the queued lambda runs in the box's event
    // loop, reads the box's name, text, detail and title, then accepts it. The object has to
    // outlive the box because the lambda writes through this.
    NextBox() {
        QTimer::singleShot(0, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            name = box->objectName().toStdString();
            text = box->text().toStdString();
            detail = box->informativeText().toStdString();
            box->accept();
        });
    }
    std::string name, text, detail;
};

TEST(DesignerWindow, TheFileMenuSavesAndOpensDesignsAndKeepsTheRecentOnes) {
    const zelm::testing::TestFolder folder;
    const auto saved = folder.path() / "gearbox.txt";
    Designer designer;
    std::string original;
    designer.display.whileShown = [&](frmShaft& window) {
        ShaftWindow& view = designer.view;
        original = window.designText();
        // Ctrl+S of a design never saved asks for the file (here the real dialog).
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->setDirectory(QString::fromStdString(folder.string()));
            dialog->selectFile("gearbox");
            static_cast<QDialog*>(dialog)->accept();
        });
        QTest::keyClick(&view, Qt::Key_S, Qt::ControlModifier);
        // The saved file is the design text followed by one newline.
        EXPECT_EQ(contents(saved), original + "\n");
        EXPECT_EQ(window.designFile(), saved.string());
        // The offscreen platform gives the window no activation back after a dialog.
        showForInput(view);

        // An edit, then Ctrl+O of the saved file gives the design back; Undo takes the opening back.
        designer.actions.typeInCell(DesignerList::Sections,
                                    *view.list(DesignerList::Sections)->rows().rowWithTag(2), "40");
        const std::string edited = window.designText();
        ASSERT_NE(edited, original);
        // Prepares the answer for the next design dialog, which Ctrl+O then opens.
        view.answerDesignDialog(saved.string());
        QTest::keyClick(&view, Qt::Key_O, Qt::ControlModifier);
        EXPECT_EQ(window.designText(), original);
        // Undo takes back the opening, so the edited design returns.
        designer.actions.undo();
        EXPECT_EQ(window.designText(), edited);

        // Ctrl+S now saves to the design's file without asking.
        QTest::keyClick(&view, Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(contents(saved), edited + "\n");
        view.answerDesignDialog((folder.path() / "second.txt").string());
        view.saveAsAction()->trigger();

        // The recent files, the last first; choosing one opens it.
        emit view.recentMenu()->aboutToShow();
        const QList<QAction*> recent = view.recentMenu()->actions();
        ASSERT_EQ(recent.size(), 2);
        // Newest first, each entry numbered with its own mnemonic: &1 for second.txt, &2 for
        // gearbox.txt.
        EXPECT_EQ(recent[0]->text().toStdString(), "&1 " + (folder.path() / "second.txt").string());
        EXPECT_EQ(recent[1]->text().toStdString(), "&2 " + saved.string());
        designer.actions.undo();
        // gearbox.txt holds the edited design since the second Ctrl+S, so opening it gives the
        // edited text.
        recent[1]->trigger();
        EXPECT_EQ(window.designText(), edited);
        EXPECT_TRUE(designer.messages.shown.empty());
        designer.messages.answer = true;
        designer.actions.click(DesignerButton::Cancel);
    };
    designer.start();
}

TEST(DesignerWindow, TheCalculationMenuChoosesTheElasticLineOfTheResultsShown) {
    Designer designer;
    designer.display.whileShown = [&](frmShaft& window) {
        ShaftWindow& view = designer.view;
        designer.actions.chooseTab(2);
        // Millimetre is the checked method by default. The two actions exclude each other, and the
        // choice is kept as a product setting.
        EXPECT_TRUE(view.methodAction(false)->isChecked());
        view.methodAction(true)->trigger();
        EXPECT_EQ(window.calculation().tables.method, ElasticLineMethod::Exact);
        EXPECT_TRUE(view.methodAction(true)->isChecked());
        EXPECT_FALSE(view.methodAction(false)->isChecked());
        EXPECT_EQ(window.context().settings.readProductSetting(kMethodSetting), "exact");
        view.methodAction(false)->trigger();
        EXPECT_EQ(window.calculation().tables.method, ElasticLineMethod::Millimetre);
        designer.actions.click(DesignerButton::Cancel);
    };
    designer.start();
}

// The controls shown that carry no tooltip.
std::vector<std::string> controlsWithoutTooltip(const ShaftWindow& view) {
    // Visits every widget below the window and returns the object name of each visible button,
    // combo box, line edit, list, picture or tab bar with an empty tooltip.
    std::vector<std::string> missing;
    for (const QWidget* widget : view.findChildren<QWidget*>()) {
        // A list's cells show the list's tooltip, its row labels their own text.
        bool inList = false;
        // Walks all ancestors, starting at the parent, so a list itself is still checked while
        // anything inside one is skipped.
        for (const QWidget* above = widget->parentWidget(); above != nullptr; above = above->parentWidget()) {
            inList = inList || qobject_cast<const ListControlWidget*>(above) != nullptr;
        }
        if (widget->isVisible() && !inList &&
            (qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QComboBox*>(widget) ||
             qobject_cast<const QLineEdit*>(widget) || qobject_cast<const ListControlWidget*>(widget) ||
             qobject_cast<const PictureWidget*>(widget) || qobject_cast<const QTabBar*>(widget)) &&
            widget->toolTip().isEmpty()) {
            missing.push_back(widget->objectName().toStdString());
        }
    }
    return missing;
}

// The mnemonic letters of the captions shown, with the captions that share one.
std::vector<std::string> sharedMnemonics(const ShaftWindow& view) {
    // Stores the last caption seen for each upper-cased letter and records each clash as "earlier
    // / later". A third caption with the same letter is paired with the second.
    std::map<QChar, QString> letters;
    std::vector<std::string> shared;
    const auto add = [&](const QString& caption) {
        // The first '&' not followed by another '&', since "&&" shows a literal ampersand:
        // "Re&port" gives 'P'.
        const qsizetype at = caption.indexOf(QRegularExpression("&[^&]"));
        if (at < 0) {
            return;
        }
        const QChar letter = caption[at + 1].toUpper();
        if (letters.count(letter) != 0) {
            shared.push_back((letters[letter] + " / " + caption).toStdString());
        }
        letters[letter] = caption;
    };
    for (const QAbstractButton* button : view.findChildren<QAbstractButton*>()) {
        if (button->isVisible()) {
            add(button->text());
        }
    }
    for (int tab = 0; tab < view.tabStrip()->count(); ++tab) {
        add(view.tabStrip()->tabText(tab));
    }
    // Only menus that sit directly on the menu bar, not submenus.
    for (const QMenu* menu : view.findChildren<QMenu*>()) {
        if (menu->parentWidget() == view.findChild<QMenuBar*>()) {
            add(menu->title());
        }
    }
    return shared;
}

TEST(DesignerWindow, EveryControlHasATooltipAndEachCaptionAMnemonicOfItsOwnInEnglishAndGerman) {
    std::string englishTip;
    // A fresh designer for each language. English runs first so its Calculate tooltip is known
    // when the German one is compared.
    for (const bool german : {false, true}) {
        Designer designer(german ? FixedLocaleSource::comma() : FixedLocaleSource::point(),
                          german ? "de" : "en");
        designer.display.whileShown = [&](frmShaft&) {
            ShaftWindow& view = designer.view;
            const std::string language = german ? "de" : "en";
            for (const int tab : {1, 2}) {
                designer.actions.chooseTab(static_cast<int16_t>(tab));
                // ADD_FAILURE rather than an assertion so that every missing tooltip and every
                // clash is listed.
                for (const std::string& name : controlsWithoutTooltip(view)) {
                    ADD_FAILURE() << language << ", page " << tab << ": no tooltip on " << name;
                }
                for (const std::string& pair : sharedMnemonics(view)) {
                    ADD_FAILURE() << language << ", page " << tab << ": one mnemonic for " << pair;
                }
            }
            const std::string tip = view.button(DesignerButton::Calculate)->toolTip().toStdString();
            if (german) {
                EXPECT_NE(tip, englishTip);
                EXPECT_NE(tip.find("berechnen"), std::string::npos) << tip;
            } else {
                englishTip = tip;
            }
            // Alt and the mnemonic of the Design tab go back to the design page.
            const QString design = view.tabStrip()->tabText(0);
            // The letter after the '&' of tab 0. Alt with it must bring back the design page,
            // which selectedTab numbers 1.
            const QChar letter = design[design.indexOf('&') + 1];
            QTest::keyClick(&view, letter.toLower().toLatin1(), Qt::AltModifier);
            EXPECT_EQ(designer.view.window()->selectedTab(), 1);
            designer.actions.click(DesignerButton::Cancel);
        };
        designer.start();
    }
}

TEST(DesignerWindow, BoxesNameTheSavedFileAndTheReasonTheDesignerCannotOpen) {
    Designer designer;
    MessageBoxes boxes;
    boxes.texts = &designer.root.texts();
    designer.display.whileShown = [&](frmShaft&) {
        const NextBox saved;
        // The detail text is passed through unchanged below the message text.
        boxes.showMessageWithDetail(140, MessageIcon::Information, "File: /tmp/shaft.html", kMessageTitleId);
        EXPECT_EQ(saved.text, "The report has been saved.");
        EXPECT_EQ(saved.detail, "File: /tmp/shaft.html");
        designer.actions.click(DesignerButton::Cancel);
    };
    designer.start();

    for (const bool german : {false, true}) {
        const LanguageSettings settings(productSettings(), german ? "de" : "en");
        const NextBox refused;
        // Shown without a designer, in both languages; the box carries the object name
        // "refusalBox" and the reason given as its detail.
        showProgramRefusal("missing.txt: cannot open the design file", settings, FixedLocaleSource::point());
        EXPECT_EQ(refused.name, "refusalBox");
        EXPECT_EQ(refused.text,
                  german ? "Das Teil kann nicht aktualisiert werden." : "The part cannot be updated.");
        EXPECT_EQ(refused.detail, "missing.txt: cannot open the design file");
    }
}

} // namespace

namespace {

TEST(DesignerWindow, ListColumnsAreSizedToTheirTextsInBothLanguagesAndTheUserWidensThem) {
    for (const bool german : {false, true}) {
        Designer designer(german ? FixedLocaleSource::comma() : FixedLocaleSource::point(),
                          german ? "de" : "en");
        designer.display.whileShown = [&](frmShaft&) {
            ShaftWindow& view = designer.view;
            const std::string language = german ? "de: " : "en: ";
            for (const int tab : {1, 2}) {
                designer.actions.chooseTab(static_cast<int16_t>(tab));
                // Lets the layout settle after the page change before sizes are read.
                QCoreApplication::processEvents();
                for (const ListControlWidget* list : view.findChildren<ListControlWidget*>()) {
                    if (!list->isVisible()) {
                        continue;
                    }
                    const QHeaderView* header = list->header();
                    const std::string name = language + list->objectName().toStdString();
                    EXPECT_TRUE(header->isVisible()) << name;
                    // The first two header sections must each be at least as wide as their text in
                    // the header's font.
                    for (int section = 0; section < 2; ++section) {
                        const QString text = header->model()->headerData(section, Qt::Horizontal).toString();
                        EXPECT_GE(header->sectionSize(section), header->fontMetrics().horizontalAdvance(text))
                            << name << " header \"" << text.toStdString() << "\"";
                    }
                    // The header's line between the columns stands where the values begin.
                    for (const QLabel* label : list->labels()) {
                        // Each row label must fit its text after its indent and end within the
                        // first column.
                        EXPECT_GE(label->contentsRect().width() - label->indent(),
                                  label->fontMetrics().horizontalAdvance(label->text()))
                            << name << " \"" << label->text().toStdString() << "\"";
                        EXPECT_LE(label->geometry().right(), header->sectionSize(0)) << name;
                    }
                }
            }
            // A drag of the line between the headers widens the label column.
            designer.actions.chooseTab(1);
            ListControlWidget* sections = view.list(DesignerList::Sections);
            QHeaderView* header = sections->header();
            const int before = header->sectionSize(0);
            // One pixel left of where section 1 begins, at the header's mid height: the divider
            // between the two sections.
            const QPoint line(header->sectionViewportPosition(1) - 1, header->height() / 2);
            QTest::mousePress(header->viewport(), Qt::LeftButton, {}, line);
            QTest::mouseMove(header->viewport(), line + QPoint(40, 0));
            QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, line + QPoint(40, 0));
            QCoreApplication::processEvents();
            // The label column grows by exactly the 40 pixels dragged, and the list's own label
            // width follows it.
            EXPECT_EQ(header->sectionSize(0), before + 40);
            EXPECT_EQ(sections->labelColumnWidth(), before + 40);
            const QLabel* label = sections->labels().front();
            // The label itself may be up to 8 pixels narrower than the widened column.
            EXPECT_GE(label->width(), before + 40 - 8);
            designer.actions.click(DesignerButton::Cancel);
        };
        designer.start();
    }
}

} // namespace
