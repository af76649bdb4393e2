// The designer's Report button: the calculation report of the shown results, saved as the HTML
// page the command line writes or as a PDF printed by the view.
#include "designer/DesignerCalculation.h"
#include "designer/frmShaft.h"
#include "support/MessageText.h"
#include "support/OutputFiles.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace zelm {

bool isPdfReportFile(const std::string& fileName) {
    std::string extension = std::filesystem::path(fileName).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".pdf";
}

void frmShaft::btnReport_Click(const ReportFiles& files) {
    if (!resultsComplete_) {
        showMessage(kReportNotCalculatedTextId, MessageIcon::Information);
        return;
    }
    std::string fileName;
    std::string html;
    trapped([&] {
        fileName = files.askFileName();
        if (fileName.empty()) {
            return;
        }
        // The report is named after its file.
        DesignerCalculation& calc = *calculation_;
        html = context_.reportPage(context_.run, calc.state, calc.tables, context_.host, context_.texts.texts,
                                   context_.locale, context_.settings, checks_->record,
                                   std::filesystem::path(fileName).stem().string());
    });
    if (html.empty()) {
        return;
    }
    bool written = false;
    std::string failure;
    try {
        if (!isPdfReportFile(fileName)) {
            writeOutputFile(fileName, html);
            written = true;
        } else if (files.printPdf) {
            writeOutputFile(fileName, files.printPdf(html));
            written = true;
        }
    } catch (const std::exception& error) {
        failure = error.what();
    }
    // The message names the file, and why it was not written.
    const std::string detail = filledText(text(kFileNamedTextId), {fileName});
    if (written) {
        context_.messages.showMessageWithDetail(kReportSavedTextId, MessageIcon::Information, detail);
    } else {
        context_.messages.showMessageWithDetail(kReportNotWrittenTextId, MessageIcon::Warning,
                                                failure.empty() ? detail : detail + "\n" + failure);
    }
}

} // namespace zelm
