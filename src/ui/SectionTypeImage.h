// The picture of the selected section's type, drawn from the five section-type drawings.
#pragma once

#include "designer/frmShaft.h"

#include <QWidget>

class QSvgRenderer;

namespace zelm::ui {

class SectionTypeImage : public QWidget {
    Q_OBJECT
public:
    explicit SectionTypeImage(QWidget* parent = nullptr);
    void show(SectionTypePicture picture);
    SectionTypePicture shown() const { return shown_; }
    QSize sizeHint() const override { return {160, 80}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SectionTypePicture shown_ = SectionTypePicture::None;
    QSvgRenderer* renderer_ = nullptr;
};

} // namespace zelm::ui
