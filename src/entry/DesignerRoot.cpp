// Builds the designer's context from the program's seams.
#include "entry/DesignerRoot.h"

#include "report/ShaftReport.h"
#include "support/Help.h"

namespace zelm {

DesignerRoot::DesignerRoot(const DesignerSeams& seams)
    : ownRemembered_(seams.settings), help_(seams.helpViewer, helpFilePath(seams.settings)),
      context_{run_,
               seams.host,
               seams.messages,
               seams.locale,
               seams.remembered != nullptr ? *seams.remembered : ownRemembered_,
               help_,
               texts_,
               seams.partBuilder,
               seams.events,
               seams.materialDisplay,
               seams.surface,
               designerReportHtml,
               seams.remembered != nullptr ? *seams.remembered : ownRemembered_},
      component_(context_, seams.display) {}

} // namespace zelm
