// The calculation report as a PDF document, printed from its HTML page by Qt.
#pragma once

#include <string>

namespace zelm::ui {

// The report's HTML page printed as a PDF document (A4), the file's bytes: the page laid out by
// Qt's rich text engine, each inline SVG picture drawn by QtSvg. Throws std::runtime_error when
// the printer makes nothing.
std::string reportPdf(const std::string& html);

} // namespace zelm::ui
