// The calculation report as HTML and CSV: see ShaftReport.h.
#include "report/ShaftReport.h"

#include "checks/CheckText.h"
#include "designer/ResultView.h"
#include "designer/SketchAnnotationSource.h"
#include "model/ShaftLayout.h"
#include "results/LinearRange.h"
#include "results/PointForces.h"
#include "results/ResultSummary.h"
#include "sketch/PictureRecorder.h"
#include "sketch/PictureWriters.h"
#include "sketch/ShaftSketch.h"
#include "support/Arithmetic.h"
#include "support/DecimalCharacter.h"
#include "support/Invariant.h"
#include "support/MessageText.h"
#include "support/PlainNumber.h"
#include "support/ZelmError.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <functional>

namespace zelm {

namespace {

// Text IDs the report borrows from the designer window.
constexpr int16_t kAxisTextIds[3] = {69, 70, 71};
// Section type names are looked up as this id plus the section type, and only for types from
// kSimpleShaft through kCone.
constexpr int16_t kFirstSectionTypeTextId = 21; // 21..25
// Graph kind k, counted from 0 for eight kinds, takes its heading from this id plus k.
constexpr int16_t kFirstGraphKindTextId = 73;   // 73..80
// Plane p, counted from 0 for three planes, takes its name from this id plus p.
constexpr int16_t kFirstPlaneTextId = 81;       // 81..83
constexpr int16_t kPositionTextId = 85;
// How far a graph's curve on the page may run from a point drawn: the resolution of its coordinates.
constexpr double kCurveTolerancePixels = 0.01;
// Unit texts appended after numbers. The graph loop also picks from them by graph kind.
constexpr int16_t kMillimetreTextId = 95, kStressUnitTextId = 96, kNewtonTextId = 97, kRadianTextId = 98,
                  kNewtonMetreTextId = 99, kDensityUnitTextId = 108;

// The report's own texts.
enum ReportText : int16_t {
    // The enumerators count up by one from this value. Explicit values restart the count wherever
    // a group needs a fixed span of ids, and textAt uses the next enumerator after each group as
    // that group's end bound.
    kLanguageCode = 162,
    kSections,
    kNumber,
    kFeature,
    kFromLeftEnd,
    kFromRightEnd,
    kYes,
    kNo,
    kNotKnown,
    kYieldStrength,
    kTensileStrength,
    kStrengthValues,
    // Ids 174 to 178, five texts. Each is indexed by the StrengthOrigin value, and kSketch bounds
    // the group.
    kStrengthTyped, // 174: one per StrengthOrigin, in its order
    kSketch = 179,
    kGraphAxes,
    kShaftWeight,
    kStaticStrength,
    kLargestReducedStress,
    kValueAtPosition,
    kComponentsThere,
    kStressComponents,
    // Ids 187 to 189, one per Verdict value. kNoStress is the end bound that verdict() and the
    // check safety texts pass to textAt.
    kVerdictOk, // 187: one per Verdict, in its order
    kNoStress = 190,
    kSafetyYield,
    kSafetyTensile,
    kHypothesis,
    kReducedStressRuleText,
    kNoNotchFactorsText,
    kCriticalSpeed,
    kRayleigh,
    kFiniteElements,
    kRpm,
    kOperatingSpeed,
    kSpeedAndRatio,
    kNotGiven,
    kCriticalSpeedScopeText,
    kResonanceBand,
    kBearingSlopes,
    kBearingType,
    kSlope,
    kLimit,
    kSource,
    // Ids 210 to 216 name the bearing types, and 217 to 223 give the source of each type's slope
    // limit. Both are indexed by the BearingType value.
    kFirstBearingName, // 210: one per BearingType, in its order
    kFirstBearingSource = 217,
    kQuantity = 224,
    kThisProgram,
    kExact,
    kDeviation,
    // Ids 228 to 231 each take a number and a plane name as fill values.
    kFirstDeviationQuantity, // 228: one per DeviationQuantity, in its order
    kExactAt = 232,
    kEquilibrium,
    kExactNote,
    kMaterialStandard,
    kValueUsed,
    kDocumentUnits,
    kDocumentUnitsValue,
    kBearingTypes,
    kTables,
    kTablesValue,
    kStrengthScan,
    kStrengthScanValue,
    kSpeedRpm,
    kTablesValueExact,
};

// Goes into the page's head as is. The ok, exceeded and notchecked classes are the ones verdict()
// puts on its spans, and the note and meta classes style the small paragraphs.
const char* const kStyle = R"(
body { font-family: "DejaVu Sans", Arial, sans-serif; font-size: 10pt; margin: 1.5em; color: #111; }
h1 { font-size: 16pt; margin-bottom: 0; } h2 { font-size: 12.5pt; border-bottom: 1px solid #888; margin-top: 1.4em; }
h3 { font-size: 11pt; margin-bottom: 0.3em; }
p.meta { color: #444; margin-top: 0.2em; }
table { border-collapse: collapse; margin: 0.4em 0; }
th, td { border: 1px solid #bbb; padding: 2px 6px; text-align: left; vertical-align: top; }
td.n { text-align: right; white-space: nowrap; }
th { background: #eee; }
.ok { color: #0a6b1f; font-weight: bold; } .exceeded { color: #b00000; font-weight: bold; }
.notchecked { color: #555; font-weight: bold; }
figure { display: inline-block; margin: 0.3em 0.6em 0.6em 0; page-break-inside: avoid; }
figure svg { max-width: 100%; height: auto; }
p.note { color: #444; font-size: 9pt; }
@media print { body { margin: 0; } h2 { page-break-after: avoid; } }
)";

// Builds the whole page by appending to out_, one section method after another. write() moves the
// buffer out at the end, so each writer produces one page.
class HtmlWriter {
public:
    // Keeps only a reference, so the context must outlive the writer.
    explicit HtmlWriter(const ReportContext& context) : c_(context) {}

    std::string write();

private:
    // Every localised text is escaped here. Fill values passed to the second overload are inserted
    // as given, so callers escape them themselves or pass output of number(), length() and the
    // like.
    std::string text(int16_t id) const { return escapeXml(c_.texts.text(id)); }
    std::string text(int16_t id, std::initializer_list<std::string> values) const {
        return filledText(text(id), values);
    }
    // The text of a case within a group of texts, one per case, from first up to end.
    static int16_t textAt(int16_t first, int16_t end, int offset) {
        ZELM_INVARIANT(offset >= 0 && first + offset < end, "every case has a text of its own");
        return static_cast<int16_t>(first + offset);
    }
    // Rounds to the given count of significant digits, then swaps in the locale's decimal
    // separator. Six digits unless the caller asks otherwise.
    std::string number(double value, int significant = 6) const {
        return escapeXml(toLocaleDecimal(significantText(value, significant), c_.locale));
    }
    // Formatted by the host in the document's length unit, so the unit text comes with the value.
    std::string length(double metres) const {
        return escapeXml(c_.host.formatUnit(UnitType::Length, metres));
    }
    std::string force(double newtons) const {
        return escapeXml(c_.host.formatUnit(UnitType::Force, newtons));
    }
    // For positions already held in millimetres: three decimals passed to trimmedDecimalText with
    // the locale's separator. The caller appends the unit text.
    std::string millimetres(double mm) const {
        return escapeXml(trimmedDecimalText(mm, 3, c_.locale.decimalSeparator()));
    }
    // The class matches kStyle. Any verdict other than Ok or Exceeded gets notchecked, and the
    // text is picked by the enum value.
    std::string verdict(Verdict v) const {
        const char* cls = v == Verdict::Ok ? "ok" : v == Verdict::Exceeded ? "exceeded" : "notchecked";
        return std::string("<span class=\"") + cls + "\">" +
               text(textAt(kVerdictOk, kNoStress, static_cast<int>(v))) + "</span>";
    }
    // Cells go in raw, so each must already be escaped HTML. header switches every cell of the row
    // to th.
    void row(std::initializer_list<std::string> cells, bool header = false) {
        out_ += "<tr>";
        for (const std::string& cell : cells) {
            out_ += header ? "<th>" : "<td>";
            out_ += cell;
            out_ += header ? "</th>" : "</td>";
        }
        out_ += "</tr>\n";
    }

    void design();
    void material();
    void pictures();
    void results();
    void checks();
    void fatigue();
    void bearingLives();
    void verification();
    void settings();
    std::string strengthSource() const;

    const ReportContext& c_;
    std::string out_;
};

// The section order here is the order on the page. out_ is moved out at the end, which leaves this
// writer's buffer spent.
std::string HtmlWriter::write() {
    const std::string title = text(kReportTitleTextId);
    // A report saved under the title's own name is titled once.
    const bool named = !c_.designName.empty() && escapeXml(c_.designName) != title;
    out_ += "<!DOCTYPE html>\n<html lang=\"" + text(kLanguageCode) +
            "\">\n<head>\n<meta charset=\"utf-8\"/>\n<title>" + title +
            (named ? " - " + escapeXml(c_.designName) : std::string()) + "</title>\n<style>" + kStyle +
            "</style>\n</head>\n<body>\n";
    // The meta line always shows the design name and date, even when the name is empty.
    out_ += "<h1>" + title + "</h1>\n<p class=\"meta\">" + escapeXml(c_.designName) + " &#183; " +
            escapeXml(c_.date) + "</p>\n";
    design();
    material();
    pictures();
    results();
    checks();
    fatigue();
    bearingLives();
    verification();
    settings();
    out_ += "</body>\n</html>\n";
    return std::move(out_);
}

// Writes three tables: sections, supports and loads. The model counts sections, supports and loads
// from 1, so the loops run 1 through Count.
void HtmlWriter::design() {
    const ZELMShafts& shaft = c_.run.shaftModel();
    out_ += "<section id=\"design\">\n<h2>" + text(kReportDesignTextId) + "</h2>\n";
    out_ += "<h3>" + text(kSections) + "</h3>\n<table>\n";
    row({text(kNumber), text(20), text(28), text(27), text(kFeature)}, true);
    for (int16_t i = 1; i <= shaft.Count(); ++i) {
        const ShaftsSections& s = shaft.Section1(i);
        const int32_t type = s.SectionType();
        std::string feature;
        // Joins the feature's labelled values with "; ", starting without a separator on the first
        // one.
        auto add = [&](int16_t label, const std::string& value) {
            feature += (feature.empty() ? "" : "; ") + text(label) + " " + value;
        };
        switch (type) {
        case kRingGroove:
            add(29, length(s.LengthN()));
            add(30, length(s.GrooveWidth()));
            add(31, length(s.GrooveDiameter()));
            break;
        case kKeyway:
            add(33, length(s.KeywayWidth()));
            add(34, length(s.KeywayDepth()));
            add(35, length(s.KeywayLength()));
            add(36, length(s.DistanceFromEdge()));
            break;
        case kLocknutGroove:
            add(37, length(s.GrooveWidth()));
            add(38, length(s.GrooveDepth()));
            add(39, length(s.ActiveGrooveLength()));
            add(40, length(s.Radius()));
            add(42, length(s.ThreadLength()));
            break;
        case kCone:
            add(43, length(s.SecondConeDiameter()));
            break;
        default:
            break;
        }
        // Only section types numbered from kRingGroove through kLocknutGroove get the side they
        // are measured from.
        if (type >= kRingGroove && type <= kLocknutGroove) {
            feature += " " + text(s.FeatureSide() == 0 ? kFromLeftEnd : kFromRightEnd);
        }
        // A type outside the named range is shown as its bare number, so an unexpected value still
        // prints.
        const std::string typeName = type >= kSimpleShaft && type <= kCone
                                         ? text(static_cast<int16_t>(kFirstSectionTypeTextId + type))
                                         : std::to_string(type);
        row({std::to_string(i), typeName, length(s.Length()), length(s.Diameter()),
             feature.empty() ? "-" : feature});
    }
    out_ += "</table>\n<h3>" + text(44) + "</h3>\n<table>\n";
    row({text(kNumber), text(51), text(52), text(kPositionTextId), text(53)}, true);
    for (int16_t j = 1; j <= shaft.SupportCount(); ++j) {
        const ShaftsSupports& s = shaft.Supports(j);
        // The calculated support position is converted to metres so that length() prints it in the
        // same document unit as the entered distance.
        row({std::to_string(j), std::to_string(s.ElementNumber()), length(s.SupportDistance()),
             length(toMetres(element(c_.calculation.supportPosition, j))),
             text(s.AxiallyRigid() ? kYes : kNo)});
    }
    out_ += "</table>\n<h3>" + text(54) + "</h3>\n<table>\n";
    const std::string nm = " " + text(kNewtonMetreTextId);
    // Moment and torque columns take the text with id 99 as their unit label. Their cells use
    // number(), not the host's unit formatting.
    row({text(kNumber), text(61), text(62), text(kPositionTextId), text(63), text(64),
         text(65) + ", " + text(99), text(66) + ", " + text(99), text(67), text(68) + ", " + text(99)},
        true);
    for (int16_t j = 1; j <= shaft.LoadCount(); ++j) {
        const ShaftsLoads& l = shaft.Loads(j);
        row({std::to_string(j), std::to_string(l.ElementNumber()), length(l.loadDistance()),
             length(toMetres(element(c_.calculation.loadPosition, j))), force(l.RadialForce_XYPlane()),
             force(l.RadialForce_XZPlane()), number(l.BendingMoment_XYPlane()),
             number(l.BendingMoment_XZPlane()), force(l.AxialForce()), number(l.Torque())});
    }
    out_ += "</table>\n</section>\n";
}

void HtmlWriter::material() {
    const RunState& run = c_.run;
    const std::string stress = " " + text(kStressUnitTextId);
    // A strength that was never found prints the kNotKnown text instead of a number.
    auto strength = [&](const std::optional<double>& value) {
        return value ? number(*value) + stress : text(kNotKnown);
    };
    out_ += "<section id=\"material\">\n<h2>" + text(kReportMaterialTextId) + "</h2>\n<table>\n";
    // Text 101 is used when no material is selected. It is escaped once after the choice, since
    // texts.text returns raw text.
    row({text(100), escapeXml(run.selectedMaterial.empty() ? c_.texts.text(101) : run.selectedMaterial)});
    // Fifteen significant digits so the value appears at the precision the run actually used.
    row({text(104), number(run.modElasShaft, 15) + stress});
    row({text(106), number(run.modRigidity, 15) + stress});
    row({text(105), number(run.spMassShaft, 15) + " " + text(kDensityUnitTextId)});
    row({text(kYieldStrength), strength(c_.settings.yieldStrength)});
    row({text(kTensileStrength), strength(c_.settings.tensileStrength)});
    row({text(kStrengthValues), strengthSource()});
    out_ += "</table>\n</section>\n";
}

// Without a recorded origin, the free-text source from the settings is shown. Otherwise the
// origin's own text is used, and three of the origins fill it with one value: the standard number,
// the material designation, or the material index.
std::string HtmlWriter::strengthSource() const {
    const CheckSettings& settings = c_.settings;
    if (!settings.strengthOrigin) {
        return escapeXml(settings.strengthSource);
    }
    const int16_t id = textAt(kStrengthTyped, kSketch, static_cast<int>(*settings.strengthOrigin));
    switch (*settings.strengthOrigin) {
    case StrengthOrigin::FileUnreadable:
        return text(id, {std::to_string(c_.run.standardChoosen)});
    case StrengthOrigin::Database:
        return text(id, {escapeXml(settings.materialDesignation)});
    case StrengthOrigin::NoEntry:
        return text(id, {std::to_string(c_.run.materialIndex)});
    case StrengthOrigin::Typed:
    case StrengthOrigin::NotChosen:
        break;
    }
    return text(id);
}

// The sketch and every graph, drawn as the designer draws them.
void HtmlWriter::pictures() {
    // Collects message ids instead of showing them. Any id collected while the graphs are drawn
    // makes the report throw below.
    class Silent : public MessageSink {
    public:
        void showMessage(int16_t id, MessageIcon, int16_t) override { shown.push_back(id); }
        std::vector<int16_t> shown;
    } messages;
    // Two recorders stand in for the designer's shaft picture and result picture. Their sizes are
    // given in twips.
    PictureRecorder picShaft{"picShaft", kPicShaftWidthTwips, kPicShaftHeightTwips};
    PictureRecorder pictCalRes{"pictCalRes", kPictCalResWidthTwips, kPictCalResHeightTwips};
    // The axis labels must be set before anything is drawn on either picture.
    for (PictureRecorder* picture : {&picShaft, &pictCalRes}) {
        picture->setAxisGlyph(c_.texts.text(kAxisTextIds[0]), c_.texts.text(kAxisTextIds[1]),
                              c_.texts.text(kAxisTextIds[2]));
    }
    ShaftSketch sketch{picShaft, pictCalRes};
    ZELMShafts& shaft = c_.run.shaftModel();
    // Used both to draw the outline and as the upper end of the position axis in every graph
    // caption.
    const double totalLength = ShaftLayout(shaft).totalLength();
    // The sketch with its dimensions and, with the fatigue check, its notches numbered as its table.
    std::vector<NotchSite> sites;
    // Sites are taken in the fatigue table's order, so mark i on the sketch is row i of that
    // table.
    if (c_.fatigue) {
        for (const NotchCheck& notch : c_.fatigue->notches) {
            sites.push_back(notch.site);
        }
    }
    sketch.annotations =
        sketchAnnotationOptions(c_.texts, c_.locale.decimalSeparator(), sketchNotchMarks(sites));
    sketch.drawShaft(shaft, totalLength, 0, 0, 0);
    sketch.annotations.shown = false; // the graphs draw the outline again, never annotated
    // Every picture gets ids of its own: the page holds many.
    int pictureNumber = 0;
    // Drops everything before "<svg", so if that tag is missing the whole string is erased. Then
    // it renames each "-area" to "-area-N". The search resumes after the inserted text, so a
    // replaced id is never matched again. For example, on the second picture "x-area" becomes
    // "x-area-2".
    auto inlineSvg = [&](std::string svg) {
        svg.erase(0, svg.find("<svg"));
        const std::string id = "-area", unique = "-area-" + std::to_string(++pictureNumber);
        for (std::size_t at = svg.find(id); at != std::string::npos; at = svg.find(id, at + unique.size())) {
            svg.replace(at, id.size(), unique);
        }
        return svg;
    };
    out_ += "<section id=\"sketch\">\n<h2>" + text(kSketch) + "</h2>\n<figure>" +
            inlineSvg(pictureSvg(picShaft, {}, 0.0, kAnnotatedSketchMagnification)) +
            "</figure>\n</section>\n";

    // Clears the result picture so that ResultView starts from an empty surface.
    pictCalRes.Cls();
    ResultView view(ResultViewContext{c_.run, c_.calculation, c_.tables, sketch, pictCalRes, c_.host,
                                      messages, c_.texts, c_.locale});
    // Puts the view into its starting state before the loop switches kind and plane.
    view.resetResultView();
    // Indexed by graph kind: force, moment, slope, deflection, then four stress kinds.
    const int16_t units[8] = {kNewtonTextId,     kNewtonMetreTextId, kRadianTextId,     kMillimetreTextId,
                              kStressUnitTextId, kStressUnitTextId,  kStressUnitTextId, kStressUnitTextId};
    out_ += "<section id=\"graphs\">\n<h2>" + text(72) + "</h2>\n";
    // Kinds 0 to 5 are drawn in three planes each and kinds 6 and 7 in one, which makes 21 figures
    // in all.
    for (int16_t kind = 0; kind < 8; ++kind) {
        const bool planes = kind < 6; // torsion and axial stress have no plane
        const int16_t planeCount = planes ? 3 : 1;
        std::string figures[3];
        for (int16_t step = 0; step < planeCount; ++step) {
            // Every other kind runs through its planes backwards, so that it starts on the plane
            // shown last and each graph is drawn once; the page lists them in plane order.
            const auto plane = static_cast<int16_t>(kind % 2 == 1 && planes ? planeCount - 1 - step : step);
            pictCalRes.forgetOperations(); // the log of every line drawn is no part of the page
            // The view counts kind and plane from 1, and the loop counts from 0. A click is sent
            // only on a change, so each graph is drawn once.
            if (view.graphKind != kind + 1) {
                view.optGraph_Click(kind);
            }
            if (planes && view.graphPlane != plane + 1) {
                view.optPlane_Click(plane);
            }
            // A collected message or a missing plotted range means the graph is not as the
            // designer would show it, so the whole report fails instead of printing it.
            if (!messages.shown.empty() || !view.plottedRange) {
                throw ZelmError(ErrorKind::InvalidValue, "a graph of the report cannot be drawn");
            }
            // Both drag lines are hidden before the picture is written out, so they never appear
            // in the figure.
            for (const char* name : {kLineDrag, kShadowLineDrag}) {
                LineControl hidden = pictCalRes.lineControl(name);
                hidden.visible = false;
                pictCalRes.setLineControl(name, hidden);
            }
            std::string heading = c_.texts.text(static_cast<int16_t>(kFirstGraphKindTextId + kind));
            if (planes) {
                heading += ", " + c_.texts.text(static_cast<int16_t>(kFirstPlaneTextId + plane));
            }
            const std::string unit = c_.texts.text(units[kind]);
            auto plain = [&](double v) { return toLocaleDecimal(significantText(v, 4), c_.locale); };
            // The caption is filled with the position label, the total length to 8 significant
            // digits, the millimetre unit, and then the plotted range's smallest and largest
            // values to 4 digits, followed by the graph's unit.
            const std::string axes = filledText(
                c_.texts.text(kGraphAxes),
                {c_.texts.text(kPositionTextId), toLocaleDecimal(significantText(totalLength, 8), c_.locale),
                 c_.texts.text(kMillimetreTextId), plain(view.plottedRange->smallest),
                 plain(view.plottedRange->largest), unit});
            // Stored by plane, not by step, so the backward-running kinds still come out in plane
            // order below.
            figures[plane] =
                pictureSvg(pictCalRes, {heading + " (" + unit + ")", axes}, kCurveTolerancePixels);
        }
        for (int16_t plane = 0; plane < planeCount; ++plane) {
            out_ += "<figure>" + inlineSvg(std::move(figures[plane])) + "</figure>\n";
        }
    }
    out_ += "</section>\n";
}

void HtmlWriter::results() {
    const ZELMShafts& shaft = c_.run.shaftModel();
    out_ += "<section id=\"results\">\n<h2>" + text(kReportResultsTextId) + "</h2>\n";
    const std::string warning = linearTheoryWarning(c_.tables, c_.texts.text(kLinearTheoryWarningTextId),
                                                    c_.locale.decimalSeparator());
    // Only a non-empty warning adds a paragraph. It is styled like an exceeded verdict.
    if (!warning.empty()) {
        out_ += "<p class=\"exceeded\">" + escapeXml(warning) + "</p>\n";
    }
    out_ += "<table>\n";
    row({text(90), text(81), text(82)}, true);
    const int16_t unitOf[3] = {kNewtonTextId, kRadianTextId, kMillimetreTextId};
    for (const ResultRow& r : resultRows(shaft, c_.calculation, c_.tables)) {
        // unitOf is indexed by labelId minus 87, so labels 87, 88 and 89 map to newton, radian and
        // millimetre. This line only works for those three labels.
        const std::string unit = " " + text(unitOf[r.labelId() - 87]);
        // A plane with no value prints "-" in its cell.
        auto value = [&](const std::optional<double>& v) { return v ? number(*v) + unit : std::string("-"); };
        row({text(r.labelId()) + " " + std::to_string(r.number), value(r.xy), value(r.xz)});
    }
    out_ += "</table>\n<p>" + text(kShaftWeight, {number(c_.calculation.shaftWeight), text(kNewtonTextId)}) +
            "</p>\n</section>\n";

    // The largest values are computed again here from the point inputs over the whole shaft
    // length.
    const LargestValues largest = largestValues(pointInputs(shaft, c_.calculation, c_.tables), c_.tables,
                                                ShaftLayout(shaft).totalLength());
    out_ += "<section id=\"largest\">\n<h2>" + text(kReportLargestValuesTextId) + "</h2>\n<table>\n";
    row({"", text(83), text(kPositionTextId)}, true);
    for (const LargestValueRow& r : largestValueRows(largest)) {
        row({text(r.labelId), number(r.extreme.value) + " " + text(r.unitId),
             millimetres(r.extreme.x) + " " + text(kMillimetreTextId)});
    }
    out_ += "</table>\n</section>\n";
}

// Writes three subsections: static strength, critical speed and bearing slopes, each with its
// verdict in the heading.
void HtmlWriter::checks() {
    const ShaftChecks& k = c_.checks;
    const std::string stress = " " + text(kStressUnitTextId), mm = " " + text(kMillimetreTextId);
    out_ += "<section id=\"checks\">\n<h2>" + text(kReportChecksTextId) + "</h2>\n";

    const StressPoint& p = k.strength.largest;
    out_ +=
        "<h3 id=\"strength\">" + text(kStaticStrength, {verdict(k.strength.verdict)}) + "</h3>\n<table>\n";
    row({text(kLargestReducedStress),
         text(kValueAtPosition, {number(p.reduced), stress, millimetres(p.x), mm})});
    row({text(kComponentsThere), text(kStressComponents, {number(p.bending), number(p.axial),
                                                          number(p.torsional), number(p.shear), stress})});
    // With no material strength, the cell shows the NotChecked verdict text. With a strength but
    // no factor, it shows kNoStress.
    auto safety = [&](const std::optional<double>& strength, const std::optional<double>& factor) {
        if (!strength) {
            return text(textAt(kVerdictOk, kNoStress, static_cast<int>(Verdict::NotChecked)));
        }
        return factor ? number(*factor, 3) : text(kNoStress);
    };
    row({text(kSafetyYield), safety(c_.settings.yieldStrength, k.strength.safetyYield)});
    row({text(kSafetyTensile), safety(c_.settings.tensileStrength, k.strength.safetyTensile)});
    out_ += "</table>\n<p class=\"note\">" +
            text(kHypothesis, {text(kReducedStressRuleText), text(kNoNotchFactorsText)}) + "</p>\n";

    const CriticalSpeedCheck& cs = k.criticalSpeed;
    out_ += "<h3 id=\"critical-speed\">" + text(kCriticalSpeed, {verdict(cs.verdict)}) + "</h3>\n<table>\n";
    row({text(kRayleigh), text(kSpeedRpm, {number(cs.speed.rayleighRpm)})});
    row({text(kFiniteElements, {std::to_string(cs.speed.elements)}),
         text(kSpeedRpm, {number(cs.speed.finiteElementRpm)})});
    // When an operating speed is given, cs.ratio is dereferenced, so the check must have set a
    // ratio whenever speedRpm holds a value.
    row({text(kOperatingSpeed),
         c_.settings.speedRpm
             ? text(kSpeedAndRatio, {number(*c_.settings.speedRpm), text(kRpm), number(*cs.ratio, 3)})
             : text(kNotGiven)});
    out_ += "</table>\n<p class=\"note\">" +
            text(kResonanceBand,
                 {text(kCriticalSpeedScopeText), number(kResonanceBandLow), number(kResonanceBandHigh)}) +
            "</p>\n";

    out_ += "<h3 id=\"bearing-slopes\">" + text(kBearingSlopes, {verdict(k.bearings.verdict)}) +
            "</h3>\n<table>\n";
    row({text(50), text(kPositionTextId), text(kBearingType), text(kSlope), text(kLimit), text(kSource), ""},
        true);
    // The bearing table always has exactly two rows, one per entry of supports.
    for (std::size_t j = 0; j < 2; ++j) {
        const auto& s = k.bearings.supports[j];
        const int type = static_cast<int>(s.type);
        // The type's enum value picks both its name and its limit's source from the two bearing
        // text groups.
        row({std::to_string(j + 1), millimetres(s.position) + mm,
             text(textAt(kFirstBearingName, kFirstBearingSource, type)),
             number(s.slope, 4) + " " + text(kRadianTextId), number(s.limit, 4) + " " + text(kRadianTextId),
             text(textAt(kFirstBearingSource, kQuantity, type)), verdict(s.verdict)});
    }
    out_ += "</table>\n</section>\n";
}

// The texts of this section are English literals rather than localised ids. Without a fatigue
// result, only an explanatory note is written.
void HtmlWriter::fatigue() {
    out_ += "<section id=\"fatigue\">\n<h2>Fatigue and static strength at the notches</h2>\n";
    if (!c_.fatigue) {
        out_ += "<p class=\"note\">Not run: DIN 743 at every notch needs the check settings (fillet radii, "
                "roughness, material class); zelm-shaft report --settings FILE.json adds it here.</p>\n"
                "</section>\n";
        return;
    }
    const FatigueCheck& f = *c_.fatigue;
    // Optional factors print "-" when absent. A non-finite safety factor prints "no stress"
    // instead of a number.
    auto opt = [&](const std::optional<double>& v) { return v ? number(*v, 4) : std::string("-"); };
    auto safety = [&](double v) { return std::isfinite(v) ? number(v, 3) : std::string("no stress"); };
    out_ += "<h3 id=\"fatigue-verdict\">" + escapeXml(f.method) + ": " + verdict(f.verdict) +
            "</h3>\n<p>Load case " + std::to_string(static_cast<int>(f.loadCase)) +
            "; bending fully reversed (the shaft turns); torsion " + torsionKindKey(f.torsion) +
            "; axial static; peak factor " + number(f.peakFactor, 4) + "; S_min " + number(f.sMin, 3) +
            "; d_eff " + millimetres(f.dEff) + " mm. Material: ";
    if (f.material.material) {
        const din743::Material& m = *f.material.material;
        out_ += std::string(din743::materialClassKey(m.materialClass)) + ", &#963;_B " + number(m.sigmaB) +
                ", &#963;_S " + number(m.sigmaS) + " N/mm&#178; at the reference diameter (" +
                escapeXml(f.material.source) + ").</p>\n";
    } else {
        out_ += escapeXml(f.material.reason) + ".</p>\n";
    }
    out_ += "<table>\n";
    // The header has 35 cells. An unchecked row spans x, notch, d, 31 merged cells and the
    // verdict, which adds up to the same 35.
    row({"x (mm)",        "Notch",     "d (mm)",     "K1B",        "K1S",        "&#945;_b",    "&#945;_t",
         "G&#8242;_b",    "n_b",       "n_t",        "&#946;_b",   "&#946;_t",   "K2",          "K_F&#963;",
         "K_F&#964;",     "K_V",       "K_&#963;",   "K_&#964;",   "&#963;_bWK", "&#964;_tWK",  "&#968;_b",
         "&#968;_&#964;", "&#963;_ba", "&#964;_tm",  "&#964;_ta",  "&#963;_mv",  "&#963;_bADK", "&#964;_tADK",
         "K2F",           "&#947;_F",  "&#963;_bFK", "&#964;_tFK", "S_D",        "S_F",         ""},
        true);
    for (std::size_t i = 0; i < f.notches.size(); ++i) {
        const NotchCheck& n = f.notches[i];
        const din743::Result& r = n.result;
        // Numbered as the sketch marks the notches.
        const std::string name = "<b>" + std::to_string(i + 1) + "</b> " + escapeXml(n.site.feature) +
                                 (n.site.model.empty() ? "" : " *");
        if (!r.checked) {
            out_ += "<tr><td>" + millimetres(n.x) + "</td><td>" + name + "</td><td>" + millimetres(n.d) +
                    "</td><td colspan=\"31\">not checked: " + escapeXml(r.notCheckedReason) + "</td><td>" +
                    verdict(n.verdict) + "</td></tr>\n";
            continue;
        }
        row({millimetres(n.x),
             name,
             millimetres(n.d),
             number(r.K1B, 4),
             number(r.K1S, 4),
             opt(r.bending.alpha),
             opt(r.torsion.alpha),
             opt(r.bending.G),
             opt(r.bending.n),
             opt(r.torsion.n),
             number(r.bending.beta, 4),
             number(r.torsion.beta, 4),
             number(r.bending.K2, 4),
             number(r.bending.KF, 4),
             number(r.torsion.KF, 4),
             number(r.KV, 3),
             number(r.bending.K, 4),
             number(r.torsion.K, 4),
             number(r.bending.WK, 4),
             number(r.torsion.WK, 4),
             number(r.bending.psi, 4),
             number(r.torsion.psi, 4),
             number(n.stresses.bendingAmplitude, 4),
             number(n.stresses.torsionMean, 4),
             number(n.stresses.torsionAmplitude, 4),
             number(r.sigmaMv, 4),
             opt(r.bending.ADK),
             opt(r.torsion.ADK),
             number(r.bending.K2F, 3),
             number(r.bending.gammaF, 3),
             number(r.bending.FK, 4),
             number(r.torsion.FK, 4),
             safety(r.SD),
             safety(r.SF),
             verdict(n.verdict)});
    }
    out_ += "</table>\n";
    // The model text and any result notes follow the table, in notch order, each prefixed with the
    // notch's feature name.
    for (const NotchCheck& n : f.notches) {
        if (!n.site.model.empty()) {
            out_ += "<p class=\"note\">* " + escapeXml(n.site.feature) + ": " + escapeXml(n.site.model) +
                    ".</p>\n";
        }
        for (const std::string& note : n.result.notes) {
            out_ += "<p class=\"note\">" + escapeXml(n.site.feature) + ": " + escapeXml(note) + ".</p>\n";
        }
    }
    out_ += "<p class=\"note\">Stresses and limits in N/mm&#178;. See docs/checks.md for every formula and "
            "the readings taken.</p>\n</section>\n";
}

// Writes a 17-column table. An unchecked row spans 4 cells, then 12 merged, then the verdict: 17
// in all.
void HtmlWriter::bearingLives() {
    out_ += "<section id=\"bearing-lives\">\n<h2>Bearing rating life (ISO 281)</h2>\n";
    if (!c_.bearingLives) {
        out_ +=
            "<p class=\"note\">Not run: the bearings' data come from the check settings; zelm-shaft report "
            "--settings FILE.json adds them here.</p>\n</section>\n";
        return;
    }
    const BearingLifeCheck& b = *c_.bearingLives;
    out_ += "<h3 id=\"bearing-lives-verdict\">Rating life: " + verdict(b.verdict) + "</h3>\n<p>Speed " +
            (b.speed ? number(*b.speed) + " rpm" : std::string("not given")) + ", required life " +
            (b.requiredHours ? number(*b.requiredHours) + " h" : std::string("not given")) +
            ", reliability " + number(b.reliability, 4) + " %.</p>\n<table>\n";
    auto opt = [&](const std::optional<double>& v) { return v ? number(*v, 5) : std::string("-"); };
    row({text(50), "Bearing", "Fr (N)", "Fa (N)", "X", "Y", "e", "P (N)", "p", "L10 (10&#8310; rev)",
         "L10h (h)", "a1", "&#954;", "a_ISO", "Lnm (10&#8310; rev)", "Lnmh (h)", ""},
        true);
    for (std::size_t j = 0; j < 2; ++j) {
        const auto& s = b.supports[j];
        const iso281::Life& l = s.life;
        // The bearing cell joins the type's name from the slope-limit table with its designation.
        // "-" is shown when no bearing is set.
        const std::string bearing = s.bearing
                                        ? escapeXml(std::string(bearingSlopeLimit(s.bearing->type).name) +
                                                    " " + s.bearing->designation)
                                        : std::string("-");
        if (!l.checked) {
            out_ += "<tr><td>" + std::to_string(j + 1) + "</td><td>" + bearing + "</td><td>" +
                    number(s.Fr, 5) + "</td><td>" + number(s.Fa, 5) +
                    "</td><td colspan=\"12\">not checked: " + escapeXml(l.notCheckedReason) + "</td><td>" +
                    verdict(l.verdict) + "</td></tr>\n";
            continue;
        }
        row({std::to_string(j + 1), bearing, number(s.Fr, 5), number(s.Fa, 5), number(l.X, 4), number(l.Y, 4),
             opt(l.e), number(l.P, 5), number(l.p, 4), number(l.L10, 5), opt(l.L10h), number(l.a1, 3),
             opt(l.kappa), opt(l.aISO), number(l.Lnm, 5), opt(l.Lnmh), verdict(l.verdict)});
        // Each note row leaves the first cell empty and spans the other 16 columns.
        for (const std::string& note : l.notes) {
            out_ += "<tr><td></td><td colspan=\"16\" class=\"note\">" + escapeXml(note) + "</td></tr>\n";
        }
    }
    out_ += "</table>\n</section>\n";
}

void HtmlWriter::verification() {
    const VerificationCheck& v = c_.checks.verification;
    out_ += "<section id=\"verification\">\n<h2>" + text(kReportVerificationTextId) + "</h2>\n<table>\n";
    row({text(kQuantity), text(kPositionTextId), text(kThisProgram), text(kExact), text(kDeviation)}, true);
    const std::string mm = " " + text(kMillimetreTextId);
    for (const Deviation& d : v.deviations) {
        std::string exact = number(d.exact) + " " + escapeXml(d.unit);
        // The exact value's position is shown only when it differs from the program's position.
        if (d.exactPosition != d.position) {
            exact = text(kExactAt, {exact, millimetres(d.exactPosition), mm});
        }
        // Quantity texts are indexed by d.what and filled with the number and plane name: plane 0
        // is xy and any other value is xz.
        const std::string quantity = text(textAt(kFirstDeviationQuantity, kExactAt, static_cast<int>(d.what)),
                                          {std::to_string(d.number), d.plane == 0 ? "xy" : "xz"});
        row({quantity, millimetres(d.position) + mm, number(d.product) + " " + escapeXml(d.unit), exact,
             escapeXml(toLocaleDecimal(percentText(d.percent), c_.locale))});
    }
    // Index 0 and index 1 of each residual fill the equilibrium text in that order, with forces
    // first.
    out_ += "</table>\n<p>" +
            text(kEquilibrium, {number(v.forceResidual[0], 3), number(v.forceResidual[1], 3),
                                number(v.momentResidual[0], 3), number(v.momentResidual[1], 3), "N&#183;m"}) +
            "</p>\n<p class=\"note\">" + text(kExactNote) + "</p>\n</section>\n";
}

void HtmlWriter::settings() {
    const RunState& run = c_.run;
    out_ += "<section id=\"settings\">\n<h2>" + text(kReportSettingsTextId) + "</h2>\n<table>\n";
    row({text(kMaterialStandard), std::to_string(run.standardChoosen)});
    row({text(kValueUsed, {text(104)}), number(run.modElasShaft, 15) + " " + text(kStressUnitTextId)});
    row({text(kValueUsed, {text(105)}), number(run.spMassShaft, 15) + " " + text(kDensityUnitTextId)});
    // Formatting one metre and one newton shows the reader which document units the lengths and
    // forces are printed in.
    row({text(kDocumentUnits), text(kDocumentUnitsValue, {length(1.0), force(1.0)})});
    auto bearingName = [&](BearingType type) {
        return text(textAt(kFirstBearingName, kFirstBearingSource, static_cast<int>(type)));
    };
    row({text(kBearingTypes),
         bearingName(c_.settings.bearings[0]) + ", " + bearingName(c_.settings.bearings[1])});
    row({text(kOperatingSpeed),
         c_.settings.speedRpm ? text(kSpeedRpm, {number(*c_.settings.speedRpm)}) : text(kNotGiven)});
    row({text(kTables),
         text(c_.tables.method == ElasticLineMethod::Exact ? kTablesValueExact : kTablesValue)});
    // Reports how many points the strength check scanned.
    row({text(kStrengthScan), text(kStrengthScanValue, {std::to_string(c_.checks.strength.points.size())})});
    out_ += "</table>\n</section>\n";
}

} // namespace

// Creates a fresh writer for each call, since a writer yields a single page.
std::string shaftReportHtml(const ReportContext& context) {
    return HtmlWriter(context).write();
}

// Builds the check settings from the record, then adds the material strengths, in that order. The
// static checks and sign-off checks run on the current calculation. The pointers to signOff's
// members stay valid because shaftReportHtml returns before signOff goes out of scope.
std::string designerReportHtml(RunState& run, const CalculationState& calculation, const ResultTables& tables,
                               CadHost& host, const LocalisedTexts& texts, const LocaleSource& locale,
                               const SettingsReader& settingsReader, const CheckSettingsRecord& record,
                               const std::string& designName) {
    CheckSettings settings;
    takeRecordSettings(record, settings);
    takeMaterialStrengths(run, settingsReader, settings);
    const ShaftChecks checks =
        runShaftChecks(run.shaftModel(), calculation, tables, run.modElasShaft, run.spMassShaft, settings);
    const SignOff signOff = runSignOffChecks(run, calculation, record, std::nullopt);
    return shaftReportHtml(ReportContext{run, calculation, tables, checks, settings, host, texts, locale,
                                         designName, reportDateNow(), &signOff.fatigue, &signOff.lives});
}

// Writes one CSV row per entry of the moment table, where x is the row index k written as
// millimetres. The table columns come from the member pointers in kResultTableColumns, and the
// five stress fields come from the strength points.
std::string shaftReportCsv(const ResultTables& tables, const StrengthCheck& strength) {
    std::string csv = "x [mm],moment xy [N*m],moment xz [N*m],moment resultant [N*m],slope xy [rad],"
                      "slope xz [rad],slope resultant [rad],deflection xy [mm],deflection xz [mm],"
                      "deflection resultant [mm],bending stress [N/mm2],axial stress [N/mm2],"
                      "torsional stress [N/mm2],shear stress [N/mm2],reduced stress [N/mm2]\n";
    // Reserves space up front at an estimate of 15 fields of 24 characters per row.
    csv.reserve(csv.size() + tables.momentXY.size() * 15 * 24);
    auto point = strength.points.begin();
    for (std::size_t k = 0; k < tables.momentXY.size(); ++k) {
        const double x = static_cast<double>(k);
        appendShortestNumber(csv, x);
        for (auto column : kResultTableColumns) {
            csv += ',';
            appendShortestNumber(csv, (tables.*column)[k]);
        }
        // The strength points are walked with one iterator, so they must be sorted by ascending x.
        // For points at 0, 2.5 and 3, row 2 has no match and gets empty fields, while row 3 skips
        // 2.5 and matches 3.
        while (point != strength.points.end() && point->x < x) {
            ++point;
        }
        if (point != strength.points.end() && point->x == x) {
            for (double v : {point->bending, point->axial, point->torsional, point->shear, point->reduced}) {
                csv += ',';
                appendShortestNumber(csv, v);
            }
        } else {
            // Five empty fields keep the column count the same on rows without a stress point.
            csv += ",,,,,";
        }
        csv += '\n';
    }
    return csv;
}

// Returns the current local time as year-month-day hours:minutes. localtime_r is the POSIX
// reentrant form.
std::string reportDateNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[32];
    // The result is 16 characters plus the terminator, which fits the buffer.
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M", &local);
    return buffer;
}

} // namespace zelm
