// Where the designer's Report button saves the calculation report: the view's save dialog and,
// where the view can print, its PDF writer.
#pragma once

#include "calc/CalculationState.h"
#include "host/CadHost.h"
#include "model/RunState.h"
#include "results/ResultTables.h"
#include "support/LocaleSource.h"
#include "support/LocalisedTexts.h"
#include "support/Settings.h"

#include <cstdint>
#include <functional>
#include <string>

namespace zelm {

// Text IDs of the Report button, its save dialog and what it says.
inline constexpr int16_t kReportButtonTextId = 135;
inline constexpr int16_t kReportSaveTitleTextId = 137;
inline constexpr int16_t kReportHtmlFilterTextId = 138;
inline constexpr int16_t kReportPdfFilterTextId = 139;
inline constexpr int16_t kReportSavedTextId = 140;
inline constexpr int16_t kReportNotWrittenTextId = 141;
inline constexpr int16_t kReportNotCalculatedTextId = 149;

// The report page of the shown results, named designName; throws ZelmError when it cannot be made.
// The report layer makes it (designerReportHtml); DesignerRoot hands it to the window.
using DesignerReportPage =
    std::function<std::string(RunState& run, const CalculationState& calculation, const ResultTables& tables,
                              CadHost& host, const LocalisedTexts& texts, const LocaleSource& locale,
                              const SettingsReader& settings, const std::string& designName)>;

struct ReportFiles {
    // The save dialog: the full file name chosen, or empty text when the user cancelled.
    std::function<std::string()> askFileName;
    // The report's HTML page printed as a PDF document (the file's bytes); throws std::exception
    // when it cannot be printed. Empty: the view makes no PDF files.
    std::function<std::string(const std::string& html)> printPdf;
};

// Whether a report file is a PDF document: its name ends in ".pdf", in any case.
bool isPdfReportFile(const std::string& fileName);

} // namespace zelm
