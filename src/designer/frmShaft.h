// The shaft designer window without pixels: its state, its controls' state and every handler.
// The Qt window only shows this state and forwards the user's events to the handlers. Selecting
// a tab, a list entry or an option from code runs that control's handler at once, nested in the
// running handler, exactly as the user's selection would.
#pragma once

#include "designer/ChecksPage.h"
#include "designer/Controls.h"
#include "designer/DesignFiles.h"
#include "designer/DesignerActions.h"
#include "designer/DesignerSurface.h"
#include "designer/EventPump.h"
#include "designer/HelpViewer.h"
#include "designer/ListControl.h"
#include "designer/ModalDisplay.h"
#include "designer/PartCreation.h"
#include "designer/ReportFiles.h"
#include "host/CadHost.h"
#include "host/PartBuilder.h"
#include "model/RunState.h"
#include "results/ResultTables.h"
#include "sketch/PictureBox.h"
#include "support/LocaleSource.h"
#include "support/LocalisedTexts.h"
#include "support/MessageSink.h"
#include "support/RememberedSettings.h"
#include "support/Settings.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zelm {

class frmShaftMaterial;
struct DesignerCalculation;
enum class ResultRowKind : int16_t;

// What the designer window talks through. DesignerRoot builds it; everything is owned by the
// caller and outlives the window.
struct DesignerContext {
    RunState& run;
    CadHost& host;
    MessageSink& messages;
    const LocaleSource& locale;
    const SettingsReader& settings;
    modHelp& help;
    // The module-level texts: read at every Load, kept after the window closes.
    ModuleTexts& texts;
    PartBuilder& partBuilder;
    EventPump& events;
    MaterialDialogDisplay& materialDisplay;
    DesignerSurface surface;
    // What the Report button saves.
    DesignerReportPage reportPage;
    // The user's choices remembered for the next run (settings reads them as well).
    RememberedSettings& remembered;
};

// The section whose number cboSection shows; its type picture; which page is up.
enum class SectionTypePicture : int16_t { None = 0, SimpleShaft, RingGroove, Keyway, LocknutGroove, Cone };

// The font size the window starts with, before the localised texts name one.
inline constexpr double kDefaultFontSize = 8.25;

// The question before a changed design is discarded, and its two answers.
inline constexpr int16_t kDiscardQuestionTextId = 150;
inline constexpr int16_t kDiscardAnswerTextId = 151;
inline constexpr int16_t kKeepEditingAnswerTextId = 152;
// The status line's texts: why a typed value was not taken ("%1" is the text typed), what a
// row takes, and the warning after results beyond the linear beam theory ("%1" the slope).
inline constexpr int16_t kNotANumberTextId = 153;
inline constexpr int16_t kTooLargeTextId = 154;
inline constexpr int16_t kBelowZeroTextId = 155;
inline constexpr int16_t kZeroTextId = 156;
inline constexpr int16_t kDoesNotFitTextId = 157;
inline constexpr int16_t kLengthRowsTakeTextId = 158;
inline constexpr int16_t kDistanceRowsTakeTextId = 159;
inline constexpr int16_t kLoadRowsTakeTextId = 160;
// Position x refused ("%1" the text typed, "%2" the shaft's length).
inline constexpr int16_t kCursorPositionRefusedTextId = 281;

// The setting that turns the question off ("no"); any other value asks.
inline constexpr const char* kAskBeforeDiscardingSetting = "Designer/AskBeforeDiscarding";

class frmShaft {
public:
    explicit frmShaft(DesignerContext& context);
    ~frmShaft();
    frmShaft(const frmShaft&) = delete;
    frmShaft& operator=(const frmShaft&) = delete;

    // ---- Window life ----
    void Form_Load();
    void Form_Activate();
    // The close box, Cancel and the automatic closes end here.
    void Form_Unload();
    // The user's close box: asks before a changed design is discarded, then unloads.
    void closeBox();
    // Whether the design differs from the one the window was opened with.
    bool designChanged() const;
    bool loaded() const { return loaded_; }
    // Called at the end of every Unload, so that a view can close the window it shows.
    std::function<void()> unloaded;
    // Hidden by a Create whose build failed; stays loaded.
    bool visible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }

    // ---- Status line ----
    // Why the last typed value was not taken and what its row takes; empty after a value taken.
    std::string statusText;
    // After text was typed into cell (its content before the edit) of list, the design text
    // before being designBefore: a value the design did not take puts the reason into
    // statusText, one it took empties it.
    void afterTypedValue(const std::string& designBefore, DesignerList list, const CellContent& cell,
                         const std::string& typed);

    // ---- The design and its edits ----
    // The design text of the window's shaft and material (empty when it cannot be written).
    std::string designText() const;
    // After an action of the user: a design that differs from before is an edit that Undo takes
    // back; it empties the redo list.
    void recordEdit(const std::string& before);
    bool canUndo() const { return !undoList_.empty(); }
    bool canRedo() const { return !redoList_.empty(); }
    // The design before the last edit (after the last undone one) again, shown on the design page.
    void undo();
    void redo();
    // Shows designText's design on the design page: the lists, the selectors and the sketch.
    void showDesign(const std::string& design);

    // ---- Tab strip ----
    void TabStrip_Click();
    // Selecting a tab from code: runs the page switch when the tab changes.
    void selectTab(int16_t tab);
    int16_t selectedTab() const { return selectedTab_; }
    // The Checks page (tab 3): its settings travel with the part and into the report.
    ChecksPage& checks() { return *checks_; }
    bool picChecksVisible = false;
    // The user's edit of a check setting: taken into the record, the checks run again after a
    // calculation.
    void checkSettingChanged(RowHandle row);

    // ---- Commands ----
    void btnCalculate_Click();
    // The elastic line Calculate takes slopes and deflections from: the setting
    // "Calculation/Method" ("millimetre", the default, or "exact") when the window is made, then
    // the user's choice, kept for every later Calculate of the window.
    ElasticLineMethod elasticLineMethod() const { return method_; }
    void setElasticLineMethod(ElasticLineMethod method) { method_ = method; }
    // The user's choice of the method: remembered in the user's settings for the next window, and
    // the results shown on the results page calculated again with it.
    void chooseElasticLineMethod(ElasticLineMethod method);
    void btnCancel_Click();
    void btnHelp_Click();
    // Create: hides the window, builds the part (a new one, or in update mode the selected
    // occurrence's part) and, started from an assembly outside update mode, places it there.
    void btnCreate_Click();
    // Builds, stores, saves and closes the part; the full file name of the saved part, or empty.
    // After a built part the window is unloaded; after a failed build it stays loaded and hidden.
    std::string CreatePart();
    // The design text as the custom property "ZELM_Parameters" of the host's active document.
    void writeDesignParameters();
    // Shows the material dialog modally through the context's display; returns when it is closed.
    void btnSetMaterial_Click();
    // Report (results page): after a calculation that completed, asks for the file and saves the
    // calculation report there, a PDF when the name ends in ".pdf", else the HTML page; says so
    // in a message. Before that, or when the file cannot be written, a message says why.
    void btnReport_Click(const ReportFiles& files);
    // The material dialog while it is shown, else nullptr.
    frmShaftMaterial* materialDialog() { return materialDialog_.get(); }

    // ---- Design files (DesignFiles.cpp) ----
    // Opens the design text in file, read strictly: a file that cannot be read, is not a design
    // text or holds a design of another material standard is refused with a message saying why,
    // and the design stays as it was. An opened design is shown on the design page; the caller
    // records it as an edit. True when opened.
    bool openDesignFile(const std::string& file);
    // Saves the design text in file (through the product's safe writer); a failure says why in
    // a message. True when saved.
    bool saveDesignFile(const std::string& file);
    // The file last opened or saved; empty before.
    const std::string& designFile() const { return designFile_; }
    // The recent design files, most recent first, from the user's settings.
    std::vector<std::string> recentDesignFiles() const;

    // ---- Results page (the graph and cursor of calculation().view) ----
    // The user's choice of a graph kind or plane: a disabled or already selected option changes
    // nothing, any other runs the option's Click.
    void chooseGraphKind(int16_t index);
    void chooseGraphPlane(int16_t index);
    void pictCalRes_MouseDown(double X);
    void pictCalRes_MouseMove(double X);
    void pictCalRes_MouseUp(double X);
    // Position x typed: the cursor to that position (whole millimetres, in the document's length
    // unit); a position that is no length on the shaft is refused in the status line.
    void typeCursorPosition(const std::string& typed);
    // A click on the design page's sketch selects the section drawn there.
    void picShaft_MouseDown(double X);
    // The annotation layer of the sketch (dimensions, features, loads, notches) and the graph's
    // axes on or off; the picture is redrawn.
    void showSketchDimensions(bool shown);
    void showGraphAxes(bool shown);
    // The graphs of the three planes on one vertical scale, or each on its own.
    void scalePlanesAlike(bool alike);

    // ---- Section selector and section commands ----
    void cboSection_Click();
    // Selecting an entry of cboSection from code (or by the user): runs its Click.
    void selectSectionEntry(int16_t listIndex);
    void btnAddBefore_Click();
    void btnAddAfter_Click();
    void btnDelete_Click();
    void optFeatureSide_Click(int16_t index);
    // Selecting an option from code (or by the user): runs its Click when it was not selected.
    void selectFeatureSide(int16_t index);

    // ---- Lists ----
    void sectionCellChanged(RowHandle row);
    void CVLSupports_cellChanged(RowHandle row);
    void supportCellChanged(RowHandle row, int16_t k);
    void CVLLoads_cellChanged(RowHandle row);
    void loadCellChanged(RowHandle row, int16_t k);
    void btnAddLoad_Click();
    void btnRemoveLoad_Click();

    // ---- Window procedures ----
    // The total length in mm as the sketch takes it; a failure shows the general error and gives 0.
    double totalShaftLength();
    void buildSelectorLists();
    void showSectionTypePicture(int16_t section);
    void fillSectionParameters(int16_t section);
    void fillSupportList(int16_t k);
    void fillLoadList(int16_t k);
    void applyFeatureDefaults(int16_t section);
    bool typeHasRoom(int32_t type);
    bool sideHasRoom(int32_t type, int16_t side);
    // -1 when neither side has room, else the side value: 0 left, -1 right.
    std::optional<int16_t> locknutSideWithRoom();
    double acceptedDistance(int16_t section, std::optional<double> v, double current);
    int16_t CheckSupports();
    void displayResults();
    // Both result lists emptied: after a calculation that could not be completed.
    void clearResultLists();

    // ---- State ----
    int16_t loadStatus = 0;
    int16_t selectedSupport = 0;
    int16_t selectedLoad = 0;
    Flag sectionSwitching = kFalse;
    std::array<ColumnHandle, 2> columnHandles{};
    std::vector<int16_t> supportNumbers;
    std::vector<int16_t> loadNumbers;
    std::vector<int16_t> sectionNumbers;
    std::array<std::string, 5> sectionTypeNames;

    // ---- Controls ----
    std::string caption;
    std::array<std::string, 2> tabCaptions;
    std::string frameShaftParameters, lblSection, frameSupportParameter, frameLoadParameters;
    bool picDesignParameterVisible = true;
    bool picCalculatedResultsVisible = false;
    SectionTypePicture imageSectionType = SectionTypePicture::None;
    ComboBox cboSection;
    std::array<OptionButton, 2> optFeatureSide;
    CommandButton btnAddBefore, btnDelete, btnAddAfter;
    CommandButton btnAddSupport, btnRemoveSupport;
    CommandButton btnAddLoad, btnRemoveLoad;
    CommandButton btnSetMaterial, btnCalculate, btnCreate, btnCancel, btnHelp;
    CommandButton btnReport;
    MousePointer mousePointer = MousePointer::Default;

    // The calculation, its tables and the results page's graph and cursor.
    DesignerCalculation& calculation() { return *calculation_; }

    // What the window talks through.
    DesignerContext& context() { return context_; }

    // The section number that cboSection shows; a ZelmError when it shows none.
    int16_t shownSection() const;
    const std::string& text(int16_t id) const;

private:
    // Runs step, showing the general error message when it fails.
    void trapped(const std::function<void()>& step);
    // Runs step; a failure is skipped silently.
    static void skipped(const std::function<void()>& step);
    void showMessage(int16_t id, MessageIcon icon);
    void unloadWindow();
    // True when the user lets a changed design go (or it has not changed, or the setting says
    // not to ask); false keeps the window open.
    bool mayDiscardDesign();
    // The value of typed text in the row's quantity (lengths and forces in the host's units,
    // moments in N·m); empty when it is not one.
    std::optional<double> typedValue(DesignerList list, int16_t rowTag, const std::string& typed);
    PartCreationContext partCreationContext();

    void applyWindowTexts();
    void readStoredDesign();
    // The stored check settings of the part being updated; defaults for a part without them.
    void readStoredCheckSettings(CadDocument part);
    // The Checks page's tables after a calculation, emptied without one.
    void refreshChecks();
    void startWithoutStoredMaterial();
    // The section selector lists every section and shows entry (0-based).
    void fillSectionSelector(int16_t entry = 0);
    void enableSectionButtons();
    void enableLoadButtons();
    // Redraws the sketch on the design page; section 0 means the one cboSection shows.
    void redrawSketch(std::optional<int16_t> section, int16_t support, int16_t load);
    void clearResultPicture();
    int16_t chosenNumber(ListControl& list, RowHandle row) const;
    // A fill of one of the editable lists: cleared, then its two columns (headers by text ID).
    void startListFill(ListControl& list, int16_t header0, int16_t width0, int16_t header1, int16_t width1);
    // Appends a row labelled with text labelId and gives it its value cell.
    void addValueRow(ListControl& list, int16_t labelId, const CellContent& cell);
    // A distance typed for a support or load station, through acceptedDistance.
    template <class Item> void enterDistance(Item& item, const std::string& typed);
    // The placing rows of the support and load lists: tag 2 (another section: the item goes to
    // its left end) and tag 3 (a typed distance), each followed by sorting the items again.
    // itemAt() yields the edited item. False, and nothing done, for any other tag.
    template <class ItemAt>
    bool editPlacement(ListControl& list, RowHandle row, const CellContent& cell, ItemAt itemAt,
                       const std::function<void()>& arrange);
    int16_t lengthPrecision();
    std::string lengthText(double metres);
    std::string momentText(double newtonMetres);
    std::optional<double> readLength(const std::string& text);

    void changeSectionType(int16_t s, int16_t t);
    void changeDiameter(int16_t s, std::optional<double> v);
    void changeLength(int16_t s, std::optional<double> v);
    void changeFeature(int16_t s, int16_t tag, std::optional<double> v);
    void insertSection(int16_t side);
    void fillResultList(ListControl& list, bool xyPlane);
    std::string formattedResult(ZELMShafts& model, ResultRowKind kind, double value);

    DesignerContext& context_;
    std::unique_ptr<DesignerCalculation> calculation_;
    std::unique_ptr<frmShaftMaterial> materialDialog_;
    std::unique_ptr<ChecksPage> checks_;
    bool loaded_ = false;
    bool visible_ = false;
    bool resultsComplete_ = false; // the last calculation ran through and filled the tables
    ElasticLineMethod method_ = ElasticLineMethod::Millimetre;
    std::string openedDesign_;          // the design text when the window was loaded
    std::string designFile_;            // the design file last opened or saved
    std::vector<std::string> undoList_; // the designs before each edit, the last edit last
    std::vector<std::string> redoList_; // the designs undone, the last undone last
    int16_t selectedTab_ = 1;
};

} // namespace zelm
