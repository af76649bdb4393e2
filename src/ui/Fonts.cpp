// Font of the designer's windows.
#include "ui/Fonts.h"

#include "support/PlainNumber.h"

#include <QApplication>
#include <QFontDatabase>
#include <QWidget>

namespace zelm::ui {

QFont designerFont(const ModuleTexts& texts, const std::string& decimalSeparator) {
    QFont font = QApplication::font();
    const QString face = QString::fromStdString(texts.fontName);
    if (!face.isEmpty() && QFontDatabase::hasFamily(face)) {
        font.setFamily(face);
    }
    std::string size = texts.fontSize;
    if (!decimalSeparator.empty()) {
        if (const auto at = size.find(decimalSeparator); at != std::string::npos) {
            size.replace(at, decimalSeparator.size(), ".");
        }
    }
    if (const auto points = parsePlainDouble(size); points && *points > 0.0 && *points < 100.0) {
        font.setPointSizeF(*points);
    }
    return font;
}

void applyFontSettings(QWidget& window, const ModuleTexts& texts, const std::string& decimalSeparator) {
    window.setFont(designerFont(texts, decimalSeparator));
}

} // namespace zelm::ui
