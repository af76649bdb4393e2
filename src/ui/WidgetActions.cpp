// Synthesised input on the designer's widgets.
#include "ui/WidgetActions.h"

#include "ui/ChecksPageWidget.h"

#include "ui/MaterialWindow.h"
#include "ui/ShaftWindow.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTest>

namespace zelm::ui {

namespace {

// A click where the user would click: on the indicator of an option or a check box (a layout may
// stretch the control far beyond its text), in the middle of anything else.
void clickOn(QWidget* widget) {
    // The middle of the widget is the target by default. Only a radio button or a check box has it
    // replaced by the centre of its indicator.
    QPoint at = widget->rect().center();
    // The style option is filled from the widget's own state, size and direction, so the indicator
    // rectangle the style returns is the one it actually paints for this widget.
    QStyleOptionButton option;
    option.initFrom(widget);
    if (qobject_cast<QRadioButton*>(widget) != nullptr) {
        at = widget->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, widget).center();
    } else if (qobject_cast<QCheckBox*>(widget) != nullptr) {
        at = widget->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, widget).center();
    }
    // The point is in widget coordinates. The press and release both land on it, so the control
    // sees a complete click at that spot.
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
}

// Opens the drop-down list and clicks the entry.
void chooseEntry(QComboBox* combo, int index) {
    // A disabled combo, or an index outside 0..count-1, produces no input at all, and the caller
    // is not told.
    if (!combo->isEnabled() || index < 0 || index >= combo->count()) {
        return;
    }
    // The popup is opened first because the entry rectangle is only meaningful, and clickable,
    // once the view is shown and laid out.
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    const QModelIndex entry = combo->model()->index(index, combo->modelColumn(), combo->rootModelIndex());
    // In a long list the entry may lie outside the visible part, so it is scrolled into view
    // before its rectangle is taken.
    view->scrollTo(entry);
    const QPoint at = view->visualRect(entry).center();
    // The mouse first hovers over the entry, as a user's pointer would, so the view's current item
    // follows the pointer before the click.
    QTest::mouseMove(view->viewport(), at);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    if (view->isVisible()) {
        // The release was not taken as a choice (the list opened under the mouse): Enter is.
        view->setCurrentIndex(entry);
        // Return on the view takes the current entry as the choice and closes the popup.
        QTest::keyClick(view, Qt::Key_Return);
    }
}

// Replaces the text of a line edit as a user does: click into it, select all, type.
void typeInto(QLineEdit* box, const std::string& text) {
    // The click puts the cursor into the box as a user's click would; the box's own mouse handling
    // runs before any keys arrive.
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, box->rect().center());
    // Focus is set explicitly, with the reason a mouse click gives, so the keys below go to a box
    // in the same state as after a real click.
    box->setFocus(Qt::MouseFocusReason);
    // Ctrl+A selects the whole old text, so what follows replaces it rather than being inserted.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    const QString typed = QString::fromStdString(text);
    // For empty text, Delete removes the selection and leaves the box empty. Typing an empty
    // string would leave the selected old text in place.
    if (typed.isEmpty()) {
        QTest::keyClick(box, Qt::Key_Delete);
    } else {
        QTest::keyClicks(box, typed);
    }
}

} // namespace

void WidgetActions::click(DesignerButton button) {
    clickOn(window_.button(button));
}

void WidgetActions::saveReport(const std::string& fileName) {
    // The answer is stored before the click, so the save dialog that Report opens takes it instead
    // of asking the user.
    window_.answerReportDialog(fileName);
    clickOn(window_.reportButton());
    // A click that did not reach Report leaves no answer for a later one.
    window_.answerReportDialog(std::nullopt);
}

void WidgetActions::chooseTab(int16_t tab) {
    QTabBar* strip = window_.tabStrip();
    // Tabs are numbered from 1 here, so tab 1 is strip index 0. A number outside 1..count sends
    // nothing.
    if (tab >= 1 && tab <= strip->count()) {
        QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier, strip->tabRect(tab - 1).center());
    }
}

void WidgetActions::chooseSection(int16_t listIndex) {
    // listIndex is used directly as the combo's 0-based row, and chooseEntry ignores a row that
    // does not exist.
    chooseEntry(window_.sectionSelector(), listIndex);
}

void WidgetActions::chooseFeatureSide(int16_t index) {
    // The bounds match the two feature-side options the window holds; any other index sends
    // nothing.
    if (index >= 0 && index < 2) {
        clickOn(window_.featureSide(index));
    }
}

void WidgetActions::chooseGraphKind(int16_t index) {
    // The bounds match the eight graph-kind options of the window.
    if (index >= 0 && index < 8) {
        clickOn(window_.graphKind(index));
    }
}

void WidgetActions::chooseGraphPlane(int16_t index) {
    // The bounds match the three plane options of the window.
    if (index >= 0 && index < 3) {
        clickOn(window_.graphPlane(index));
    }
}

// A mouse event at the picture coordinate x, with the floating position that maps back to x.
void WidgetActions::pictureMouse(PictureWidget* picture, int type, double x) {
    // widgetX maps the picture coordinate x to a fractional widget position. The vertical middle
    // keeps the point inside the picture.
    const QPointF local(picture->widgetX(x), picture->height() / 2.0);
    const QPointF global = picture->mapToGlobal(local);
    const auto eventType = static_cast<QEvent::Type>(type);
    // A move reports no causing button, while a press or a release reports the left one.
    const Qt::MouseButton button = eventType == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    // The left button counts as held during a press and a move, so a move reads as a drag; after
    // the release none is held.
    const Qt::MouseButtons held = eventType == QEvent::MouseButtonPress || eventType == QEvent::MouseMove
                                      ? Qt::MouseButtons(Qt::LeftButton)
                                      : Qt::MouseButtons(Qt::NoButton);
    QMouseEvent event(eventType, local, local, global, button, held, Qt::NoModifier);
    // The event is built by hand and delivered directly, so the fractional position reaches the
    // picture unrounded. QTest's mouse functions take whole-pixel points, which could map back to
    // a different x.
    QApplication::sendEvent(picture, &event);
}

void WidgetActions::pictureMouseDown(double x) {
    pictureMouse(window_.resultPicture(), QEvent::MouseButtonPress, x);
}

void WidgetActions::pictureMouseMove(double x) {
    pictureMouse(window_.resultPicture(), QEvent::MouseMove, x);
}

void WidgetActions::pictureMouseUp(double x) {
    pictureMouse(window_.resultPicture(), QEvent::MouseButtonRelease, x);
}

void WidgetActions::typeCursorPosition(const std::string& text) {
    QLineEdit* box = window_.cursorPositionBox();
    typeInto(box, text);
    // Return commits the typed position; without it the box would only hold the text.
    QTest::keyClick(box, Qt::Key_Return);
}

void WidgetActions::sketchClick(double x) {
    // A press and a release at the same position with no move in between, so the sketch sees a
    // click rather than a drag.
    pictureMouse(window_.sketchPicture(), QEvent::MouseButtonPress, x);
    pictureMouse(window_.sketchPicture(), QEvent::MouseButtonRelease, x);
}

void WidgetActions::setViewOption(ViewOption option, bool shown) {
    QCheckBox* box = window_.viewOption(option);
    // A click toggles the box, so it is sent only when the box differs from the wanted state; an
    // unconditional click would flip a state already shown.
    if (box->isChecked() != shown) {
        clickOn(box);
    }
}

void WidgetActions::typeInCell(DesignerList list, RowHandle row, const std::string& text) {
    // The cell is edited only when the row's editor is a line edit; for any other editor, or none,
    // nothing happens.
    if (auto* cell = qobject_cast<QLineEdit*>(window_.list(list)->editor(row))) {
        typeInto(cell, text);
        // Return commits the cell's new text to the list.
        QTest::keyClick(cell, Qt::Key_Return);
    }
}

void WidgetActions::typeCheckSetting(RowHandle row, const std::string& text) {
    if (auto* cell = qobject_cast<QLineEdit*>(window_.checksPage()->settingsList()->editor(row))) {
        typeInto(cell, text);
        QTest::keyClick(cell, Qt::Key_Return);
    }
}

void WidgetActions::chooseCheckSetting(RowHandle row, int16_t entry) {
    // Only a combo editor is used; any other kind of editor in that row means no input.
    if (auto* cell = qobject_cast<QComboBox*>(window_.checksPage()->settingsList()->editor(row))) {
        chooseEntry(cell, entry);
    }
}

void WidgetActions::chooseInCell(DesignerList list, RowHandle row, int16_t entry) {
    if (auto* cell = qobject_cast<QComboBox*>(window_.list(list)->editor(row))) {
        chooseEntry(cell, entry);
    }
}

void WidgetActions::tickCell(DesignerList list, RowHandle row, bool checked) {
    // Like setViewOption, the cell is clicked only when its tick differs, because a click toggles
    // it.
    if (auto* cell = qobject_cast<QCheckBox*>(window_.list(list)->editor(row));
        cell != nullptr && cell->isChecked() != checked) {
        clickOn(cell);
    }
}

void WidgetActions::closeWindow() {
    // close() goes through the window's closeEvent, as a user's close would.
    window_.close();
}

void WidgetActions::undo() {
    // The shortcut is sent to the window itself, not to the widget that has focus.
    QTest::keyClick(&window_, Qt::Key_Z, Qt::ControlModifier);
}

void WidgetActions::redo() {
    QTest::keyClick(&window_, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
}

void WidgetActions::chooseMaterial(int16_t entry) {
    // Every material action does nothing while no material dialog is set.
    if (dialog_ != nullptr) {
        chooseEntry(dialog_->materialList(), entry);
    }
}

void WidgetActions::typeMaterialValue(MaterialValueBox box, const std::string& text) {
    if (dialog_ != nullptr) {
        typeInto(dialog_->valueBox(box), text);
    }
}

void WidgetActions::leaveMaterialValue(MaterialValueBox box) {
    if (dialog_ != nullptr) {
        QLineEdit* value = dialog_->valueBox(box);
        // Focus is given only when the box lacks it, so Tab then moves the focus away from this
        // box, as a user leaving it does.
        if (!value->hasFocus()) {
            value->setFocus(Qt::MouseFocusReason);
        }
        QTest::keyClick(value, Qt::Key_Tab);
    }
}

void WidgetActions::clickMaterialOk() {
    if (dialog_ != nullptr) {
        clickOn(dialog_->okButton());
    }
}

void WidgetActions::clickMaterialHelp() {
    if (dialog_ != nullptr) {
        clickOn(dialog_->helpButton());
    }
}

void WidgetActions::closeMaterialDialog() {
    // A dialog that is set but no longer shown is not closed a second time.
    if (dialog_ != nullptr && dialog_->showing()) {
        dialog_->close();
    }
}

} // namespace zelm::ui
