// The windows' font: the face and size the localised texts name (texts 1 and 2).
#pragma once

#include "support/LocalisedTexts.h"

#include <QFont>

class QWidget;

namespace zelm::ui {

// The font of texts 1 and 2; a face that is not installed gives the platform's default face, and
// a size that is not a number above 0 the platform's default size. decimalSeparator is the one
// the size is written with.
QFont designerFont(const ModuleTexts& texts, const std::string& decimalSeparator);

// Sets the font on the window; every control in it takes it.
void applyFontSettings(QWidget& window, const ModuleTexts& texts, const std::string& decimalSeparator);

} // namespace zelm::ui
