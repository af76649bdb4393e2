// The user's actions on the designer window and its material dialog, one call per action. The
// driver performs them on the window classes directly; the desktop shell performs them as real
// input on its widgets. Scripts of user actions run through either.
#pragma once

#include "designer/ListControl.h"

#include <cstdint>
#include <string>

namespace zelm {

// The window's command buttons that have a handler.
enum class DesignerButton {
    AddBefore,
    AddAfter,
    Delete,
    AddLoad,
    RemoveLoad,
    SetMaterial,
    Calculate,
    Create,
    Cancel,
    Help
};

// The three lists the user edits, all on the design page.
enum class DesignerList { Sections, Supports, Loads };

// The window's check boxes of what its pictures show: the sketch's dimensions, the graph's axes,
// the three planes' graphs on one scale.
enum class ViewOption { SketchDimensions, GraphAxes, PlanesAlike };

// The material dialog's three value boxes.
enum class MaterialValueBox { ModulusOfElasticity, ModulusOfRigidity, SpecificMass };

class DesignerActions {
public:
    virtual ~DesignerActions() = default;

    // ---- The designer window ----
    virtual void click(DesignerButton button) = 0;
    // A tab of the tab strip: 1 the design page, 2 the results page.
    virtual void chooseTab(int16_t tab) = 0;
    // An entry (0-based) of the section selector; the selector runs its Click even for the entry
    // it already shows.
    virtual void chooseSection(int16_t listIndex) = 0;
    // A feature side option: 0 left, 1 right.
    virtual void chooseFeatureSide(int16_t index) = 0;
    // The graph kind (0 to 7) and plane (0 xy, 1 xz, 2 resultant) options of the results page.
    virtual void chooseGraphKind(int16_t index) = 0;
    virtual void chooseGraphPlane(int16_t index) = 0;
    // The mouse on the result picture; x in the picture's coordinates.
    virtual void pictureMouseDown(double x) = 0;
    virtual void pictureMouseMove(double x) = 0;
    virtual void pictureMouseUp(double x) = 0;
    // Position x typed on the results page and committed with Enter.
    virtual void typeCursorPosition(const std::string& text) = 0;
    // A click on the design page's sketch; x in the picture's coordinates.
    virtual void sketchClick(double x) = 0;
    // A view option's check box set to shown.
    virtual void setViewOption(ViewOption option, bool shown) = 0;
    // Edits of a list's value cell: typed text, an entry (0-based) of a choice cell, a check box.
    virtual void typeInCell(DesignerList list, RowHandle row, const std::string& text) = 0;
    virtual void chooseInCell(DesignerList list, RowHandle row, int16_t entry) = 0;
    virtual void tickCell(DesignerList list, RowHandle row, bool checked) = 0;
    // The window's close box.
    virtual void closeWindow() = 0;
    // Undo and redo of the design edits (Ctrl+Z, Ctrl+Shift+Z).
    virtual void undo() = 0;
    virtual void redo() = 0;
    // Report on the results page, its save dialog answered with fileName (empty: cancelled).
    virtual void saveReport(const std::string& fileName) = 0;

    // ---- The material dialog, while it is shown; without it these do nothing ----
    // An entry (0-based) of the material list.
    virtual void chooseMaterial(int16_t entry) = 0;
    // Typing into a value box replaces its text, unless the box is read-only.
    virtual void typeMaterialValue(MaterialValueBox box, const std::string& text) = 0;
    // The focus leaves a value box.
    virtual void leaveMaterialValue(MaterialValueBox box) = 0;
    virtual void clickMaterialOk() = 0;
    virtual void clickMaterialHelp() = 0;
    // The dialog's close box.
    virtual void closeMaterialDialog() = 0;
};

} // namespace zelm
