// The sketch's captions and notch marks.
#include "designer/SketchAnnotationSource.h"

#include "model/ShaftGeometry.h"
#include "model/ShaftLayout.h"

namespace zelm {

std::vector<SketchNotchMark> sketchNotchMarks(const std::vector<NotchSite>& sites) {
    std::vector<SketchNotchMark> marks;
    for (size_t i = 0; i < sites.size(); ++i) {
        if (sites[i].kind != din743::NotchKind::Plain) {
            marks.push_back({static_cast<int>(i + 1), sites[i].from, sites[i].to});
        }
    }
    return marks;
}

std::vector<SketchNotchMark> sketchNotchMarks(const ZELMShafts& shaft, const CheckSettingsRecord& record) {
    const ShaftLayout layout(shaft);
    std::vector<double> supports;
    for (int j = 1; j <= shaft.SupportCount() && j <= 2; ++j) {
        supports.push_back(layout.supportPosition(static_cast<int16_t>(j)));
    }
    return sketchNotchMarks(gatherNotches(partDesign(shaft).geometry, supports, record));
}

SketchAnnotationOptions sketchAnnotationOptions(const LocalisedTexts& texts,
                                                const std::string& decimalSeparator,
                                                std::vector<SketchNotchMark> notches) {
    SketchAnnotationOptions options;
    options.fixedSupport = texts.text(kFixedSupportTextId);
    options.floatingSupport = texts.text(kFloatingSupportTextId);
    options.decimalSeparator = decimalSeparator;
    options.notches = std::move(notches);
    return options;
}

} // namespace zelm
