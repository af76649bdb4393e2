// The user's actions as real input on the designer's widgets: mouse clicks on buttons, options
// and tabs, entries chosen in the open drop-down lists, text typed into the cells and boxes and
// committed with Enter, the mouse on the result picture at the exact position of a picture
// coordinate, and the focus moved on with Tab.
#pragma once

#include "designer/DesignerActions.h"

namespace zelm::ui {

class PictureWidget;
class ShaftWindow;
class MaterialWindow;

class WidgetActions : public DesignerActions {
public:
    explicit WidgetActions(ShaftWindow& window) : window_(window) {}

    // The material dialog shown now; nullptr when none is.
    void setMaterialWindow(MaterialWindow* dialog) { dialog_ = dialog; }

    void click(DesignerButton button) override;
    void chooseTab(int16_t tab) override;
    void chooseSection(int16_t listIndex) override;
    void chooseFeatureSide(int16_t index) override;
    void chooseGraphKind(int16_t index) override;
    void chooseGraphPlane(int16_t index) override;
    void pictureMouseDown(double x) override;
    void pictureMouseMove(double x) override;
    void pictureMouseUp(double x) override;
    // Position x: clicked, its text replaced, Enter.
    void typeCursorPosition(const std::string& text) override;
    void sketchClick(double x) override;
    // A click on the option's check box when it does not show that state.
    void setViewOption(ViewOption option, bool shown) override;
    void typeInCell(DesignerList list, RowHandle row, const std::string& text) override;
    // The same on the check settings of the Checks page.
    void typeCheckSetting(RowHandle row, const std::string& text);
    void chooseCheckSetting(RowHandle row, int16_t entry);
    void chooseInCell(DesignerList list, RowHandle row, int16_t entry) override;
    void tickCell(DesignerList list, RowHandle row, bool checked) override;
    void closeWindow() override;
    // Ctrl+Z and Ctrl+Shift+Z on the window.
    void undo() override;
    void redo() override;
    // A click on Report, its save dialog answering fileName.
    void saveReport(const std::string& fileName) override;

    void chooseMaterial(int16_t entry) override;
    void typeMaterialValue(MaterialValueBox box, const std::string& text) override;
    void leaveMaterialValue(MaterialValueBox box) override;
    void clickMaterialOk() override;
    void clickMaterialHelp() override;
    void closeMaterialDialog() override;

private:
    void pictureMouse(PictureWidget* picture, int type, double x);

    ShaftWindow& window_;
    MaterialWindow* dialog_ = nullptr;
};

} // namespace zelm::ui
