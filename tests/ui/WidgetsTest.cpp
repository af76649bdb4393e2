// The designer's widgets under real input: list cells, pictures, the cursor drag, the material
// dialog's boxes, help, and a German run.
#include "DesignerFixture.h"

#include "designer/DesignerCalculation.h"
#include "designer/frmShaftMaterial.h"
#include "model/ShaftLayout.h"
#include "ui/ChecksPageWidget.h"
#include "ui/ListControlWidget.h"
#include "ui/PictureWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace zelm;
using namespace zelm::ui;
using namespace zelm::ui::test;

// A list with one free-text row (tag 1) beside a second widget that can take the focus.
struct TextCellList {
    // Members are initialised in declaration order, so `app` makes sure the application exists
    // before `window` is built. The list is filled with "12.000 mm" before the handler is
    // installed, so the first fill commits nothing. The window is shown for input last, once the
    // list and its handler are in place, so the tests can send real mouse and key events to it.
    TextCellList() {
        list = new ListControlWidget("CVLTest", &window);
        other = new QLineEdit(&window);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(list);
        layout->addWidget(other);
        fill("12.000 mm");
        // Each commit bumps the counter and reads column 1 of the committed row. It then rebuilds
        // the list through fill, so the cell shows the committed text from then on.
        list->control().cellChanged = [this](RowHandle row) {
            ++changes;
            committed = list->rows().getCell(row, 1).text;
            fill(committed);
        };
        showForInput(window);
    }
    // Clears the list and builds both columns and the single row again. It is called once at
    // construction and again on every commit, so the list never holds more than one row.
    void fill(const std::string& text) {
        ListControl& control = list->control();
        control.clearList();
        // The comma operator adds both columns but keeps only the handle of the second, "Value",
        // so the free-text cell is placed in the value column.
        const ColumnHandle values =
            (control.addColumn(0, "Parameter", 2000), control.addColumn(1, "Value", 1000));
        control.endColumns();
        const RowHandle row = control.addRow({"Length", 28, ""});
        control.setCell(row, values, {EditKind::FreeText, text, {}, 0, false, 1});
    }
    // Looked up through the first row on every call rather than stored, because fill clears and
    // rebuilds the list after each commit.
    QLineEdit* cell() const { return qobject_cast<QLineEdit*>(list->editor(list->rows().firstRow())); }
    // The click gives the cell the focus, and Ctrl+A selects the whole old text so the typed text
    // replaces it: "12.000 mm" becomes just "15".
    void typeIntoCell(const QString& text) {
        QTest::mouseClick(cell(), Qt::LeftButton);
        QTest::keyClick(cell(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(cell(), text);
    }

    QApplication& app = application();
    QWidget window;
    ListControlWidget* list = nullptr;
    QLineEdit* other = nullptr;
    // Counts calls of cellChanged; the tests below expect one per real edit and none for a
    // repeated or cancelled one.
    int changes = 0;
    std::string committed;
};

TEST(ListControlWidget, EnterCommitsOnceAndLeavingTheCellAfterwardsCommitsNothing) {
    TextCellList fixture;
    fixture.typeIntoCell("15");
    QTest::keyClick(fixture.cell(), Qt::Key_Return);
    EXPECT_EQ(fixture.changes, 1);
    EXPECT_EQ(fixture.committed, "15");
    // Moving the focus after Enter would commit again if the editor still held a pending edit;
    // processEvents delivers the focus change before the count is checked.
    fixture.other->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(fixture.changes, 1);
}

TEST(ListControlWidget, LeavingAnEditedCellCommitsAndTabMovesOn) {
    TextCellList fixture;
    fixture.typeIntoCell("20");
    // Tab leaves the cell, which commits it, and moves the focus to the line edit, the next widget
    // in the window's layout.
    QTest::keyClick(fixture.cell(), Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(fixture.changes, 1);
    EXPECT_EQ(fixture.committed, "20");
    EXPECT_TRUE(fixture.other->hasFocus());
}

TEST(ListControlWidget, EscapeAbandonsTheEdit) {
    TextCellList fixture;
    fixture.typeIntoCell("99");
    // Escape puts back the old text at once, and the later focus change must not commit the
    // abandoned "99".
    QTest::keyClick(fixture.cell(), Qt::Key_Escape);
    EXPECT_EQ(fixture.cell()->text().toStdString(), "12.000 mm");
    fixture.other->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(fixture.changes, 0);
}

// Whether a pixel near (x, y) is mostly blue.
bool blueNear(const QImage& image, int x, int y) {
    // Looks at the 3x3 block around (x, y) and stops at the first pixel that passes. A pure blue
    // (0, 0, 255) passes, white (255, 255, 255) fails, and a half blend with white (128, 128, 255)
    // still passes because 255 - 128 = 127 is above 80.
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            const QColor colour = image.pixelColor(x + dx, y + dy);
            // Antialiasing blends a line between two pixel rows with white.
            if (colour.blue() > 200 && colour.blue() - colour.red() > 80 &&
                colour.blue() - colour.green() > 80) {
                return true;
            }
        }
    }
    return false;
}

// The Checks page through its widgets: the material class chosen and the strengths and a required
// safety typed into the settings list, the notch table fills, and a notch below the required
// safety is marked in red.
TEST(DesignerWidgets, TheChecksPageShowsTheNotchesAndMarksTheFailingOnes) {
    Designer designer;
    designer.display.whileShown = [&](frmShaft& window) {
        // chooseTab counts from 1 while tabText counts from 0, so tab 3 here is the strip's index
        // 2, "Checks".
        designer.actions.chooseTab(3);
        ChecksPageWidget* page = designer.view.checksPage();
        ASSERT_TRUE(page->isVisible());
        EXPECT_EQ(designer.view.tabStrip()->tabText(2).toStdString(), "Checks");
        const MemoryListControl& rows = page->settingsList()->rows();
        // Looks up a settings row by its tag; each tag used below is expected to be in the list.
        auto rowOf = [&](int16_t tag) { return *rows.rowWithTag(tag); };
        designer.actions.chooseCheckSetting(rowOf(checkrow::MaterialClass), 2);
        designer.actions.typeCheckSetting(rowOf(checkrow::TensileStrength), "1000");
        designer.actions.typeCheckSetting(rowOf(checkrow::YieldStrength), "800");
        designer.actions.typeCheckSetting(rowOf(checkrow::OtherShoulders), "1");
        // Typing "1" for the other shoulders shows up as the record's default radius of 1.0.
        ASSERT_TRUE(window.checks().record.materialClass.has_value());
        EXPECT_EQ(window.checks().record.defaultRadius, 1.0);

        QTableWidget* notches = page->notchTable();
        // The table has exactly one row per notch row of the check model.
        ASSERT_EQ(notches->rowCount(), static_cast<int>(window.checks().notchRows.size()));
        ASSERT_GT(notches->rowCount(), 0);
        EXPECT_EQ(notches->horizontalHeaderItem(3)->text().toStdString(), "S_D");
        // A row counts as failing when its first item carries true under Qt::UserRole, the flag
        // the page sets for a notch below the required safety.
        auto failing = [&] {
            int count = 0;
            for (int r = 0; r < notches->rowCount(); ++r) {
                count += notches->item(r, 0)->data(Qt::UserRole).toBool() ? 1 : 0;
            }
            return count;
        };
        // With the strengths typed above and the default required safety, no notch fails. A
        // required safety of 1e9 is above every computed safety, so at least one row must then be
        // flagged.
        EXPECT_EQ(failing(), 0);
        designer.actions.typeCheckSetting(rowOf(checkrow::RequiredSafety), "1e9");
        EXPECT_GT(failing(), 0);
        for (int r = 0; r < notches->rowCount(); ++r) {
            if (notches->item(r, 0)->data(Qt::UserRole).toBool()) {
                // Each flagged row is painted light red in its first column.
                EXPECT_EQ(notches->item(r, 0)->background().color(), QColor(0xff, 0xe0, 0xe0));
            }
        }
        EXPECT_EQ(page->bearingTable()->rowCount(), 2);
        // Every whileShown callback ends with Cancel so the designer closes and start() returns.
        designer.actions.click(DesignerButton::Cancel);
    };
    designer.start();
}

TEST(DesignerWidgets, TheSketchShowsTheSelectedSectionsEdgeInBlue) {
    Designer designer;
    designer.display.whileShown = [&](frmShaft&) {
        PictureWidget* sketch = designer.view.sketchPicture();
        const PictureRecorder& picture = sketch->recorder();
        // A horizontal edge: the neighbours' vertical edges in black lie over the vertical ones.
        const auto blue =
            std::find_if(picture.lines().begin(), picture.lines().end(),
                         [](const PictureLine& line) { return line.colour == kBlue && line.y1 == line.y2; });
        ASSERT_NE(blue, picture.lines().end());
        const QImage image = sketch->grab().toImage();
        // Factors from picture units to widget pixels. For example, a widget 800 pixels wide over
        // a scale width of 400 gives fx = 2, so a line midpoint at x = 100 is looked for at pixel
        // 200.
        const double fx = sketch->width() / blue->scaleWidth;
        const double fy = sketch->height() / blue->scaleHeight;
        const double mx = (blue->x1 + blue->x2) / 2 * fx;
        const double my = (blue->y1 + blue->y2) / 2 * fy;
        // The position is printed on failure so a miss can be placed on the grabbed image.
        EXPECT_TRUE(blueNear(image, static_cast<int>(mx), static_cast<int>(my))) << mx << ", " << my;
        // White where nothing is drawn: the top left corner.
        EXPECT_EQ(image.pixelColor(1, 1), QColor(Qt::white));
        designer.actions.click(DesignerButton::Cancel);
    };
    designer.start();
}

TEST(DesignerWidgets, DraggingOnTheGraphMovesTheCursorLineAndTheReadouts) {
    Designer designer;
    designer.display.whileShown = [&](frmShaft& window) {
        designer.actions.chooseTab(2);
        ASSERT_EQ(window.selectedTab(), 2);
        PictureWidget* graph = designer.view.resultPicture();
        // Press at a quarter of the width and move to half of it, both at mid height.
        const int y = graph->height() / 2;
        const int from = graph->width() / 4;
        const int to = graph->width() / 2;
        QTest::mousePress(graph, Qt::LeftButton, Qt::NoModifier, QPoint(from, y));
        QTest::mouseMove(graph, QPoint(to, y));
        // While the button is held only the shadow line follows the mouse; its x1 is the widget
        // pixel converted through pictureX.
        const LineControl shadow = graph->recorder().lineControl(kShadowLineDrag);
        EXPECT_TRUE(shadow.visible);
        EXPECT_DOUBLE_EQ(shadow.x1, graph->pictureX(to));
        // The release moves the drag line itself to where the shadow was.
        QTest::mouseRelease(graph, Qt::LeftButton, Qt::NoModifier, QPoint(to, y));
        const LineControl line = graph->recorder().lineControl(kLineDrag);
        EXPECT_TRUE(line.visible);
        EXPECT_DOUBLE_EQ(line.x1, graph->pictureX(to));
        const ResultView& view = window.calculation().view;
        auto* position = designer.view.findChild<QLineEdit*>("txtXCoordinate");
        auto* value = designer.view.findChild<QLineEdit*>("txtValue");
        ASSERT_NE(position, nullptr);
        ASSERT_NE(value, nullptr);
        // A non-empty readout keeps the next comparison from passing between two empty strings.
        EXPECT_FALSE(view.txtXCoordinate.empty());
        EXPECT_EQ(position->text().toStdString(), view.txtXCoordinate);
        EXPECT_EQ(value->text().toStdString(), view.txtValue);
        designer.actions.click(DesignerButton::Cancel);
    };
    designer.start();
}

TEST(DesignerWidgets, TheExactPictureCoordinateReachesTheHandler) {
    Designer designer;
    designer.display.whileShown = [&](frmShaft& window) {
        designer.actions.chooseTab(2);
        PictureWidget* graph = designer.view.resultPicture();
        // A coordinate that no whole pixel maps to.
        const double x = graph->recorder().ScaleWidth() / 3.0 + 0.123456789;
        designer.actions.pictureMouseDown(x);
        // EXPECT_EQ rather than a near comparison: the double must arrive at the handler
        // unchanged, not snapped to a pixel.
        EXPECT_EQ(graph->recorder().lineControl(kShadowLineDrag).x1, x);
        designer.actions.pictureMouseUp(x);
        // After mouse up the view is no longer in a drag.
        EXPECT_EQ(window.calculation().view.dragging, kFalse);
        designer.actions.click(DesignerButton::Cancel);
    };
    designer.start();
}

TEST(DesignerWidgets, PositionXTakesATypedPositionAndTheSketchAClick) {
    Designer designer;
    designer.display.whileShown = [&](frmShaft& window) {
        designer.actions.chooseTab(2);
        ResultView& view = window.calculation().view;
        QLineEdit* position = designer.view.cursorPositionBox();
        // A position half typed stays while the mouse passes over the graph; Enter takes it.
        QTest::mouseClick(position, Qt::LeftButton, Qt::NoModifier, position->rect().center());
        QTest::keyClick(position, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(position, "1");
        // The mouse moving over the graph must not overwrite a box that is being typed into.
        designer.actions.pictureMouseMove(designer.view.resultPicture()->recorder().ScaleWidth() / 3);
        EXPECT_EQ(position->text().toStdString(), "1");
        QTest::keyClicks(position, "2");
        QTest::keyClick(position, Qt::Key_Return);
        // The digits typed so far, "1" then "2", are taken as 12 when Enter is pressed.
        EXPECT_EQ(view.cursorX, 12);
        EXPECT_EQ(position->text().toStdString(), view.txtXCoordinate);
        EXPECT_EQ(designer.view.findChild<QLineEdit*>("txtValue")->text().toStdString(), view.txtValue);
        // The value box shows the readout at 12, or an empty text where there is none.
        EXPECT_EQ(view.txtValue, view.readoutAt(12).value_or(""));

        // A click on the sketch selects the section drawn there; its check box hides the layer.
        designer.actions.chooseTab(1);
        const ZELMShafts& shaft = window.context().run.shaftModel();
        const double length = ShaftLayout(shaft).totalLength();
        double X = 0;
        // Steps through picture x from 0 in whole units until the sketch reports section 2 there.
        // If none is found by 5000, the loop stops there and the click below misses.
        while (X < 5000 && window.calculation().sketch.sectionAt(shaft, length, X) != 2) {
            X += 1;
        }
        // Half a unit past the first x of the section, so the click lands inside it rather than on
        // its edge.
        designer.actions.sketchClick(X + 0.5);
        EXPECT_EQ(window.shownSection(), 2);
        const PictureRecorder& sketch = designer.view.sketchPicture()->recorder();
        // The selected section shows dimension annotations. Switching the view option off removes
        // them and unchecks its box.
        EXPECT_FALSE(sketch.annotations().empty());
        designer.actions.setViewOption(ViewOption::SketchDimensions, false);
        EXPECT_TRUE(sketch.annotations().empty());
        EXPECT_FALSE(designer.view.viewOption(ViewOption::SketchDimensions)->isChecked());
        designer.actions.click(DesignerButton::Cancel);
    };
    designer.start();
}

TEST(DesignerWidgets, TabbingBetweenTheMaterialBoxesTakesEachValue) {
    Designer designer;
    // Runs while the material dialog opened by SetMaterial below is shown.
    designer.display.whileMaterialShown = [&](MaterialWindow& dialog) {
        // Only the user-defined entry leaves the value boxes editable, hence the check on
        // isReadOnly.
        designer.actions.chooseMaterial(0); // user-defined: the boxes take typing
        QLineEdit* elasticity = dialog.valueBox(MaterialValueBox::ModulusOfElasticity);
        ASSERT_FALSE(elasticity->isReadOnly());
        QTest::mouseClick(elasticity, Qt::LeftButton);
        QTest::keyClick(elasticity, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(elasticity, "200000");
        // Tab both moves the focus to the rigidity box and takes the typed elasticity into the
        // run.
        QTest::keyClick(elasticity, Qt::Key_Tab);
        EXPECT_TRUE(dialog.valueBox(MaterialValueBox::ModulusOfRigidity)->hasFocus());
        EXPECT_DOUBLE_EQ(designer.root.run().modElasShaft, 200000.0);
        // A value that is not a number above 0 is not taken: the box shows the value again.
        QLineEdit* rigidity = dialog.valueBox(MaterialValueBox::ModulusOfRigidity);
        QTest::keyClick(rigidity, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(rigidity, "-5");
        QTest::keyClick(rigidity, Qt::Key_Tab);
        // The run keeps its earlier rigidity of 81000 and the box shows it again in place of "-5".
        EXPECT_DOUBLE_EQ(designer.root.run().modRigidity, 81000.0);
        EXPECT_EQ(rigidity->text().toStdString(), "81000");
        // OK closes the dialog, and the window's callback then goes on to Cancel.
        designer.actions.clickMaterialOk();
    };
    designer.display.whileShown = [&](frmShaft&) {
        designer.actions.click(DesignerButton::SetMaterial);
        designer.actions.click(DesignerButton::Cancel);
    };
    designer.start();
}

TEST(DesignerWidgets, HelpOpensOnTheTopicOfThePageAndClosesWithTheDesigner) {
    Designer designer;
    designer.display.whileShown = [&](frmShaft&) {
        // F1 opens help on the topic file of the page shown.
        QTest::keyClick(&designer.view, Qt::Key_F1);
        QTextBrowser* help = designer.help.window();
        ASSERT_NE(help, nullptr);
        EXPECT_TRUE(help->isVisible());
        EXPECT_TRUE(help->source().toLocalFile().endsWith("/20.html"))
            << help->source().toString().toStdString();
        // The same browser is reused: the Help button on the second page only changes its source.
        designer.actions.chooseTab(2);
        designer.actions.click(DesignerButton::Help);
        EXPECT_TRUE(help->source().toLocalFile().endsWith("/30.html"));
        // Escape is Cancel.
        QTest::keyClick(&designer.view, Qt::Key_Escape);
    };
    designer.start();
    // After the designer has closed its window is gone, but the help window still exists, hidden.
    EXPECT_EQ(designer.root.component().window(), nullptr);
    ASSERT_NE(designer.help.window(), nullptr);
    EXPECT_FALSE(designer.help.window()->isVisible());
}

TEST(DesignerWidgets, AGermanRunShowsGermanTextsAndDecimalCommas) {
    // A comma locale and the German texts, so numbers are shown and read with a decimal comma.
    Designer designer(FixedLocaleSource::comma(), "de");
    designer.display.whileShown = [&](frmShaft&) {
        // The tab shows the text with its mnemonic.
        EXPECT_EQ(designer.view.tabStrip()->tabText(0).remove('&').toStdString(),
                  designer.root.texts().texts.text(4));
        // Proves the German texts were loaded rather than the English ones.
        EXPECT_NE(designer.root.texts().texts.text(4), "Design");
        ListControlWidget* sections = designer.view.list(DesignerList::Sections);
        const auto diameter = sections->rows().rowWithTag(2);
        ASSERT_TRUE(diameter);
        auto* cell = qobject_cast<QLineEdit*>(sections->editor(*diameter));
        ASSERT_NE(cell, nullptr);
        // Three decimals with a comma: 22 mm is shown as "22,000 mm".
        EXPECT_EQ(cell->text().toStdString(), "22,000 mm");
        // "24,5" is read with the comma as the decimal mark and shown again as "24,500 mm".
        designer.actions.typeInCell(DesignerList::Sections, *diameter, "24,5");
        EXPECT_EQ(
            qobject_cast<QLineEdit*>(sections->editor(*sections->rows().rowWithTag(2)))->text().toStdString(),
            "24,500 mm");
        designer.actions.click(DesignerButton::Cancel);
    };
    designer.start();
}

// Answers the next modal file dialog: a file name in folder with the filter given (empty name:
// the dialog is cancelled).
void answerFileDialog(const QString& folder, const QString& name, int filter = 0) {
    // singleShot(0) queues the answer, so it runs inside the dialog's own event loop after the
    // caller has opened it. The arguments are captured by value because this function has returned
    // by then.
    QTimer::singleShot(0, [=] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        if (name.isEmpty()) {
            dialog->reject();
            return;
        }
        // Picks the filter by index; an index out of range gives an empty filter.
        const QString chosen = dialog->nameFilters().value(filter);
        dialog->selectNameFilter(chosen);
        // Emitted by hand because selecting a filter from code does not raise the signal a user's
        // choice does, and the listeners need to see the choice.
        emit dialog->filterSelected(chosen);
        dialog->setDirectory(folder);
        dialog->selectFile(name);
        static_cast<QDialog*>(dialog)->accept();
    });
}

struct WorkFolder {
    // Each process gets its own folder, named after its process id; the folder and everything in
    // it are removed when the object goes.
    WorkFolder() { std::filesystem::create_directories(path); }
    ~WorkFolder() { std::filesystem::remove_all(path); }
    QString qt() const { return QString::fromStdString(path.string()); }
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("zelm-ui-dialogs-" + std::to_string(getpid()));
};

TEST(DesignerWidgets, ThePartsSaveDialogGivesAStepFileOrNothing) {
    // No Designer here, so the application is made directly before the dialog needs it.
    application();
    const WorkFolder folder;
    answerFileDialog(folder.qt(), "");
    // A cancelled dialog gives an empty name.
    EXPECT_EQ(askSaveFileName("Part2", ".step"), "");
    answerFileDialog(folder.qt(), "gearbox shaft");
    // The extension is added to the typed name, and the folder chosen in the dialog is kept.
    EXPECT_EQ(askSaveFileName("Part2", ".step"), (folder.path / "gearbox shaft.step").string());
}

TEST(DesignerWidgets, TheReportDialogSavesThePageOrAPdf) {
    const WorkFolder folder;
    Designer designer;
    designer.display.whileShown = [&](frmShaft&) {
        designer.actions.chooseTab(2);
        QPushButton* report = designer.view.reportButton();
        ASSERT_TRUE(report->isVisible());
        EXPECT_EQ(report->text(), "Re&port");
        // Filter 0 saves the page as HTML, filter 1 as a PDF, and the third click is cancelled.
        answerFileDialog(folder.qt(), "shaft");
        QTest::mouseClick(report, Qt::LeftButton);
        answerFileDialog(folder.qt(), "shaft", 1);
        QTest::mouseClick(report, Qt::LeftButton);
        answerFileDialog(folder.qt(), "");
        QTest::mouseClick(report, Qt::LeftButton);
        designer.actions.click(DesignerButton::Cancel);
    };
    designer.start();
    // Message 140 once for each saved report and none for the cancelled one.
    EXPECT_EQ(designer.messages.ids(), (std::vector<int16_t>{140, 140}));
    std::ifstream html(folder.path / "shaft.html");
    // Fifteen bytes, the length of "<!DOCTYPE html>"; the PDF check below reads the five bytes of
    // "%PDF-".
    std::string start(15, '\0');
    html.read(start.data(), 15);
    EXPECT_EQ(start, "<!DOCTYPE html>");
    std::ifstream pdf(folder.path / "shaft.pdf");
    std::string magic(5, '\0');
    pdf.read(magic.data(), 5);
    EXPECT_EQ(magic, "%PDF-");
}

} // namespace
