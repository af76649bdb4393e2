// What the sketch's annotation layer needs from the layers above the sketch: the captions in the
// user's language and the notches the strength check evaluates, numbered as its table numbers them.
#pragma once

#include "checks/CheckSettingsRecord.h"
#include "checks/SignOffChecks.h"
#include "model/ZELMShafts.h"
#include "sketch/ShaftSketch.h"
#include "support/LocalisedTexts.h"

#include <string>
#include <vector>

namespace zelm {

// Captions of the sketch's annotation layer.
inline constexpr int16_t kFixedSupportTextId = 276;
inline constexpr int16_t kFloatingSupportTextId = 277;

// The notch marks of the sites in the check's order: each notch's number is its row in the
// check's table; a section's plain surface is no mark of its own.
std::vector<SketchNotchMark> sketchNotchMarks(const std::vector<NotchSite>& sites);

// The notches the check finds on the shaft with the record's settings (the supports' positions
// from the design), as marks.
std::vector<SketchNotchMark> sketchNotchMarks(const ZELMShafts& shaft, const CheckSettingsRecord& record);

// The layer's options in the texts' language with the locale's decimal separator.
SketchAnnotationOptions sketchAnnotationOptions(const LocalisedTexts& texts,
                                                const std::string& decimalSeparator,
                                                std::vector<SketchNotchMark> notches);

} // namespace zelm
