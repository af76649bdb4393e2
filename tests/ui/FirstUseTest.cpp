// What an engineer meets in the first minutes, through the real widgets: the readouts beside the
// graph belong to the position shown, balanced torques calculate, a changed design is not lost
// without a question, Add load then a typed force edits the new station, and help can be read
// and closed while the designer is open.
#include "DesignerFixture.h"

#include "../cli/CliTestSupport.h"
#include "designer/DesignerCalculation.h"
#include "host/DesignText.h"
#include "support/PlainNumber.h"
#include "ui/ListControlWidget.h"
#include "ui/PictureWidget.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace {

using namespace zelm;
using namespace zelm::ui;
using namespace zelm::ui::test;

// The number at the start of a readout ("987.77 N", "82.000 mm").
double leadingNumber(const QLineEdit* box) {
    const std::string text = box->text().toStdString();
    const auto number = parsePlainDouble(text.substr(0, text.find(' ')));
    EXPECT_TRUE(number) << text;
    return number.value_or(-1e300);
}

// The xy shear forces that `zelm-shaft calc --at` gives for the design at the positions (mm).
std::vector<double> shearForcesFromCommandLine(const std::string& design, const std::vector<double>& at) {
    const auto file = zelm::clitest::uniqueWorkFile(".txt");
    zelm::clitest::writeFile(file, design);
    std::string positions;
    for (double x : at) {
        positions += (positions.empty() ? "" : ";") + formatPlainDouble(x, ".");
    }
    const zelm::clitest::CliRun run = zelm::clitest::runCli(
        "calc " + zelm::clitest::quoted(file.string()) + " --json --at " + zelm::clitest::quoted(positions),
        {});
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<double> forces;
    const std::regex field("\"shear_force_xy_N\":\\s*(-?[0-9.eE+-]+)");
    for (auto it = std::sregex_iterator(run.out.begin(), run.out.end(), field); it != std::sregex_iterator();
         ++it) {
        forces.push_back(std::stod((*it)[1].str()));
    }
    return forces;
}

TEST(FirstUse, TheReadoutAfterCalculateAndAfterSingleClicksIsTheValueAtTheShownPosition) {
    Designer designer;
    std::vector<double> positions;
    std::vector<double> shown;
    std::string design;
    designer.display.whileShown = [&](frmShaft& window) {
        auto* position = designer.view.findChild<QLineEdit*>("txtXCoordinate");
        auto* value = designer.view.findChild<QLineEdit*>("txtValue");
        const auto readBoth = [&] {
            positions.push_back(leadingNumber(position));
            shown.push_back(leadingNumber(value));
        };
        // The graph's cursor was moved before: the next Calculate must not keep its value.
        designer.actions.chooseTab(2);
        PictureWidget* graph = designer.view.resultPicture();
        designer.actions.pictureMouseDown(graph->recorder().ScaleWidth() * 0.3);
        designer.actions.pictureMouseMove(graph->recorder().ScaleWidth() * 0.3);
        designer.actions.pictureMouseUp(graph->recorder().ScaleWidth() * 0.3);
        designer.actions.chooseTab(1);
        designer.actions.click(DesignerButton::Calculate);
        ASSERT_EQ(window.selectedTab(), 2);
        readBoth();
        // Single clicks, no move between press and release, at three places on the shaft.
        const int y = graph->height() / 2;
        for (const double share : {0.2, 0.45, 0.7}) {
            QTest::mouseClick(graph, Qt::LeftButton, Qt::NoModifier,
                              QPoint(static_cast<int>(graph->width() * share), y));
            readBoth();
        }
        design = buildParameterText(designer.root.run(), designer.locale);
        designer.actions.click(DesignerButton::Cancel);
    };
    designer.start();
    ASSERT_EQ(positions.size(), 4u);
    const std::vector<double> expected = shearForcesFromCommandLine(design, positions);
    ASSERT_EQ(expected.size(), positions.size());
    for (size_t i = 0; i < positions.size(); ++i) {
        // The readout shows the force to the host's two decimals.
        EXPECT_NEAR(shown[i], expected[i], 0.005 + 1e-9) << "at " << positions[i] << " mm";
    }
    EXPECT_NE(positions[1], positions[2]);
}

// Selects load station number (1-based) in the load list and types into the row tagged tag.
void typeForStation(Designer& designer, int number, int16_t tag, const std::string& text) {
    ListControlWidget* loads = designer.view.list(DesignerList::Loads);
    designer.actions.chooseInCell(DesignerList::Loads, *loads->rows().rowWithTag(1),
                                  static_cast<int16_t>(number - 1));
    designer.actions.typeInCell(DesignerList::Loads, *loads->rows().rowWithTag(tag), text);
}

TEST(FirstUse, TorquesThatBalanceInDecimalsCalculate) {
    Designer designer;
    designer.display.whileShown = [&](frmShaft& window) {
        designer.actions.click(DesignerButton::AddLoad);
        designer.actions.click(DesignerButton::AddLoad);
        const ZELMShafts& model = designer.root.run().shaftModel();
        ASSERT_EQ(model.LoadCount(), 3);
        const char* torques[] = {"0.1", "0.2", "-0.3"};
        for (int station = 1; station <= 3; ++station) {
            typeForStation(designer, station, 9, torques[station - 1]);
        }
        EXPECT_DOUBLE_EQ(model.Loads(1).Torque() + model.Loads(2).Torque() + model.Loads(3).Torque(),
                         0.1 + 0.2 - 0.3);
        designer.actions.click(DesignerButton::Calculate);
        EXPECT_EQ(window.selectedTab(), 2);
        EXPECT_TRUE(designer.messages.ids().empty());
        designer.actions.click(DesignerButton::Cancel);
    };
    designer.start();
}

TEST(FirstUse, AddLoadShowsTheNewStationAndTheNextTypedForceEditsIt) {
    Designer designer;
    designer.display.whileShown = [&](frmShaft&) {
        const ZELMShafts& model = designer.root.run().shaftModel();
        const ShaftsLoads before = model.Loads(1);
        designer.actions.click(DesignerButton::AddLoad);
        ASSERT_EQ(model.LoadCount(), 2);
        ListControlWidget* loads = designer.view.list(DesignerList::Loads);
        const int16_t added = model.addedLoad();
        // The new station sits left of the old one and took number 1.
        EXPECT_EQ(added, 1);
        const auto forceRow = loads->rows().rowWithTag(4);
        ASSERT_TRUE(forceRow);
        designer.actions.typeInCell(DesignerList::Loads, *forceRow, "123");
        EXPECT_DOUBLE_EQ(model.Loads(added).RadialForce_XYPlane(), 123.0);
        const int16_t old = static_cast<int16_t>(3 - added);
        EXPECT_EQ(model.Loads(old).loadDistance(), before.loadDistance());
        EXPECT_EQ(model.Loads(old).RadialForce_XYPlane(), before.RadialForce_XYPlane());
        designer.actions.click(DesignerButton::Cancel);
    };
    designer.start();
}

TEST(FirstUse, EscapeOnAChangedDesignAsksAndOnAnUnchangedOneCloses) {
    {
        Designer designer;
        designer.display.whileShown = [&](frmShaft& window) {
            QTest::keyClick(&designer.view, Qt::Key_Escape);
            EXPECT_TRUE(designer.messages.questions.empty());
            EXPECT_FALSE(window.loaded());
        };
        designer.start();
        EXPECT_EQ(designer.root.component().window(), nullptr);
    }
    Designer designer;
    designer.display.whileShown = [&](frmShaft& window) {
        ListControlWidget* sections = designer.view.list(DesignerList::Sections);
        designer.actions.typeInCell(DesignerList::Sections, *sections->rows().rowWithTag(2), "30");
        designer.actions.click(DesignerButton::Calculate);
        const std::string edited = buildParameterText(designer.root.run(), designer.locale);
        designer.view.button(DesignerButton::Calculate)->setFocus();
        designer.messages.answer = false;
        QTest::keyClick(&designer.view, Qt::Key_Escape);
        EXPECT_EQ(designer.messages.questions, std::vector<int16_t>{kDiscardQuestionTextId});
        EXPECT_TRUE(designer.view.isVisible());
        EXPECT_TRUE(window.loaded());
        EXPECT_EQ(buildParameterText(designer.root.run(), designer.locale), edited);
        // The close box asks as well; discarding closes.
        designer.messages.answer = true;
        designer.actions.closeWindow();
        EXPECT_EQ(designer.messages.questions.size(), 2u);
        EXPECT_FALSE(window.loaded());
    };
    designer.start();
    EXPECT_EQ(designer.root.component().window(), nullptr);
}

TEST(FirstUse, TheQuestionBoxOffersDiscardAndKeepEditingWithKeepAsDefault) {
    application();
    ModuleTexts texts;
    texts.texts.setText(kMessageTitleId, "ZELM Shaft");
    texts.texts.setText(kDiscardQuestionTextId, "Discard?");
    texts.texts.setText(kDiscardAnswerTextId, "Discard changes");
    texts.texts.setText(kKeepEditingAnswerTextId, "Keep editing");
    MessageBoxes boxes;
    boxes.texts = &texts;
    const auto answerWith = [](const char* button, bool escape) {
        QTimer::singleShot(0, [=] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->text(), "Discard?");
            EXPECT_EQ(box->defaultButton()->text(), "Keep editing");
            if (escape) {
                QTest::keyClick(box, Qt::Key_Escape);
            } else {
                box->findChild<QPushButton*>(button)->click();
            }
        });
    };
    answerWith("acceptButton", false);
    EXPECT_TRUE(boxes.confirm(kDiscardQuestionTextId, kDiscardAnswerTextId, kKeepEditingAnswerTextId,
                              kMessageTitleId));
    answerWith("rejectButton", false);
    EXPECT_FALSE(boxes.confirm(kDiscardQuestionTextId, kDiscardAnswerTextId, kKeepEditingAnswerTextId,
                               kMessageTitleId));
    answerWith("", true);
    EXPECT_FALSE(boxes.confirm(kDiscardQuestionTextId, kDiscardAnswerTextId, kKeepEditingAnswerTextId,
                               kMessageTitleId));
}

TEST(FirstUse, HelpScrollsAndClosesWhileTheDesignerIsOpen) {
    Designer designer;
    designer.display.whileShown = [&](frmShaft& window) {
        // Shown modally, as the program shows it.
        designer.view.hide();
        designer.view.setAttribute(Qt::WA_ShowModal, true);
        showForInput(designer.view);
        ASSERT_EQ(QApplication::activeModalWidget(), &designer.view);
        QTest::keyClick(&designer.view, Qt::Key_F1);
        QTextBrowser* help = designer.help.window();
        ASSERT_NE(help, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
        QWindow* helpWindow = help->windowHandle();
        // Input reaches the help window as the window system delivers it.
        QTest::mouseClick(helpWindow, Qt::LeftButton, Qt::NoModifier, QPoint(help->width() / 2, 40));
        QCoreApplication::processEvents();
        EXPECT_TRUE(help->isActiveWindow());
        const int top = help->verticalScrollBar()->value();
        QTest::keyClick(helpWindow, Qt::Key_PageDown);
        EXPECT_GT(help->verticalScrollBar()->value(), top);
        QTest::keyClick(helpWindow, Qt::Key_Escape);
        EXPECT_FALSE(help->isVisible());
        EXPECT_TRUE(window.loaded());
        EXPECT_TRUE(designer.view.isVisible());
        designer.actions.click(DesignerButton::Cancel);
        designer.view.setAttribute(Qt::WA_ShowModal, false);
    };
    designer.start();
}

// Every text of the window's shown labels, list rows, headers, buttons and options that its
// widget cannot show whole.
std::vector<std::string> clippedTexts(const QWidget& window) {
    std::vector<std::string> clipped;
    const auto check = [&](const QWidget* widget, const QString& text, int room) {
        const int needed = widget->fontMetrics().horizontalAdvance(text);
        if (widget->isVisible() && !text.isEmpty() && needed > room) {
            clipped.push_back(widget->objectName().toStdString() + " \"" + text.toStdString() + "\" needs " +
                              std::to_string(needed) + " px, has " + std::to_string(room));
        }
    };
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (!label->wordWrap() && label->pixmap().isNull()) {
            check(label, label->text(),
                  label->contentsRect().width() - 2 * label->margin() - label->indent());
        }
    }
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        // Buttons and options keep room around their text; their own hint says how much.
        // A mnemonic's mark takes no room.
        QString shown = button->text();
        shown.replace(QRegularExpression("&(.)"), "\\1");
        const int padding = button->sizeHint().width() - button->fontMetrics().horizontalAdvance(shown);
        check(button, shown, button->width() - padding);
    }
    return clipped;
}

TEST(FirstUse, NoTextIsCutAtTheDefaultSizeInEnglishOrGerman) {
    for (const bool german : {false, true}) {
        Designer designer(german ? FixedLocaleSource::comma() : FixedLocaleSource::point(),
                          german ? "de" : "en");
        designer.display.whileShown = [&](frmShaft&) {
            QCoreApplication::processEvents();
            for (const std::string& text : clippedTexts(designer.view)) {
                ADD_FAILURE() << (german ? "de: " : "en: ") << text;
            }
            designer.actions.chooseTab(2);
            QCoreApplication::processEvents();
            for (const std::string& text : clippedTexts(designer.view)) {
                ADD_FAILURE() << (german ? "de, results: " : "en, results: ") << text;
            }
            // The list rows are measured above; make sure there were rows to measure.
            EXPECT_GT(designer.view.resultList(true)->labels().size(), 4u);
            // The window shrinks below its default size, down to a minimum that still cuts no text.
            const QSize standard = designer.view.size();
            const QSize smallest = designer.view.minimumSizeHint();
            EXPECT_LT(smallest.width(), standard.width());
            EXPECT_LT(smallest.height(), standard.height());
            designer.view.resize(smallest);
            for (const int16_t tab : {2, 1}) {
                designer.actions.chooseTab(tab);
                QCoreApplication::processEvents();
                for (const std::string& text : clippedTexts(designer.view)) {
                    ADD_FAILURE() << (german ? "de, smallest: " : "en, smallest: ") << text;
                }
            }
            designer.actions.click(DesignerButton::Cancel);
        };
        designer.start();
    }
}

} // namespace
