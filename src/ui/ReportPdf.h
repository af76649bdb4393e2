// The calculation report as a PDF document, printed from its HTML page by Qt.
#pragma once

#include <string>

namespace zelm::ui {

// Prints the report's HTML page into fileName (A4): the page laid out by Qt's rich text engine,
// each inline SVG picture drawn by QtSvg. Throws ZelmError (Host) when the file cannot be
// written.
void writeReportPdf(const std::string& html, const std::string& fileName);

} // namespace zelm::ui
