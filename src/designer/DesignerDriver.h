// The user's actions on the designer window and on its material dialog, one call per action,
// with the rules of what a user can reach: a click on a disabled or invisible control, or on a
// control of the page that is not shown, does nothing. The Qt view forwards its widgets' events
// here; the replay command and the tests act through it as well, so that both describe what the
// window does for a user.
#pragma once

#include "designer/DesignerActions.h"
#include "designer/ListControl.h"
#include "designer/ReportFiles.h"
#include "results/ResultTables.h"

#include <cstdint>
#include <string>

namespace zelm {

class frmShaft;
class frmShaftMaterial;

class DesignerDriver : public DesignerActions {
public:
    // The window outlives the driver; a driver is cheap to make for each event.
    explicit DesignerDriver(frmShaft& window) : window_(window) {}

    // ---- The designer window ----
    void click(DesignerButton button) override;
    // A tab of the tab strip: 1 the design page, 2 the results page, 3 the Checks page; any
    // other number does nothing.
    void chooseTab(int16_t tab) override;
    // An entry (0-based) of the section selector; the selector runs its Click even for the entry
    // it already shows.
    void chooseSection(int16_t listIndex) override;
    // A feature side option: 0 left, 1 right.
    void chooseFeatureSide(int16_t index) override;
    // The graph kind (0 to 7) and plane (0 xy, 1 xz, 2 resultant) options of the results page.
    void chooseGraphKind(int16_t index) override;
    void chooseGraphPlane(int16_t index) override;
    // The mouse on the result picture; x in the picture's coordinates.
    void pictureMouseDown(double x) override;
    void pictureMouseMove(double x) override;
    void pictureMouseUp(double x) override;
    void typeCursorPosition(const std::string& text) override;
    void sketchClick(double x) override;
    void setViewOption(ViewOption option, bool shown) override;
    // Whether the user can edit the list now: its page is shown.
    bool canEdit(DesignerList list) const;
    // Edits of a list's value cell: typed text, an entry (0-based) of a choice cell, a check box.
    // An edit of a list the user cannot reach, of a cell of another kind or of an entry the cell
    // does not offer does nothing.
    void typeInCell(DesignerList list, RowHandle row, const std::string& text) override;
    void chooseInCell(DesignerList list, RowHandle row, int16_t entry) override;
    void tickCell(DesignerList list, RowHandle row, bool checked) override;
    // Edits of a check setting on the Checks page (tab 3); nothing while another page is shown.
    void typeCheckSetting(RowHandle row, const std::string& text);
    void chooseCheckSetting(RowHandle row, int16_t entry);
    void tickCheckSetting(RowHandle row, bool checked);
    // The window's close box.
    void closeWindow() override;
    // Every action above that changes the design is an edit that can be undone (the window
    // compares its design text before and after the action), on both pages.
    void undo() override;
    void redo() override;
    // Report on the results page, its save dialog answered with fileName; the driver prints no
    // PDF files.
    void saveReport(const std::string& fileName) override;
    // Report on the results page with the view's save dialog and PDF printer.
    void report(const ReportFiles& files);
    // The window's File menu, on either page: a design file opened (an edit that Undo takes back)
    // or the design saved to a file. An empty name (a cancelled dialog) does nothing.
    void openDesign(const std::string& fileName);
    void saveDesign(const std::string& fileName);
    // The Calculation menu's choice of the elastic line.
    void chooseMethod(ElasticLineMethod method);

    // ---- The material dialog, while it is shown; without it these do nothing ----
    // An entry (0-based) of the material list; choosing the entry already shown does nothing.
    void chooseMaterial(int16_t entry) override;
    // Typing into a value box replaces its text, unless the box is read-only.
    void typeMaterialValue(MaterialValueBox box, const std::string& text) override;
    // The focus leaves a value box.
    void leaveMaterialValue(MaterialValueBox box) override;
    void clickMaterialOk() override;
    void clickMaterialHelp() override;
    // The dialog's close box.
    void closeMaterialDialog() override;

private:
    ListControl& list(DesignerList list) const;
    // The value cell of row when the user can reach it and it is of kind; else nothing.
    bool editable(DesignerList list, RowHandle row, EditKind kind, CellContent& cell) const;
    frmShaftMaterial* dialog() const;
    // The value cell of a row of the check settings when it is of kind; an unknown row is none.
    bool checkCell(RowHandle row, EditKind kind, CellContent& cell) const;

    frmShaft& window_;
};

} // namespace zelm
