// Where the designer's Report button saves the calculation report: the view's save dialog and,
// where the view can print, its PDF writer.
#pragma once

#include <functional>
#include <string>

namespace zelm {

struct ReportFiles {
    // The save dialog: the full file name chosen, or empty text when the user cancelled.
    std::function<std::string()> askFileName;
    // Prints the report's HTML page into a PDF file; throws std::exception when the file cannot be
    // written. Empty: the view makes no PDF files.
    std::function<void(const std::string& html, const std::string& fileName)> writePdf;
};

// Whether a report file is a PDF document: its name ends in ".pdf", in any case.
bool isPdfReportFile(const std::string& fileName);

} // namespace zelm
