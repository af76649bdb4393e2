// Where the designer's Report button saves the calculation report: the view's save dialog and,
// where the view can print, its PDF writer.
#pragma once

#include <functional>
#include <string>

namespace zelm {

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
