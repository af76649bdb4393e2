// The five section-type drawings are resources of the program (sections/*.svg).
#include "ui/SectionTypeImage.h"

#include <QPainter>
#include <QSvgRenderer>

namespace zelm::ui {

namespace {

// In type order, as the section types are numbered.
const char* drawing(SectionTypePicture picture) {
    switch (picture) {
    case SectionTypePicture::SimpleShaft:
        return ":/zelm/sections/simple-shaft.svg";
    case SectionTypePicture::RingGroove:
        return ":/zelm/sections/ring-groove.svg";
    case SectionTypePicture::Keyway:
        return ":/zelm/sections/keyway.svg";
    case SectionTypePicture::LocknutGroove:
        return ":/zelm/sections/locknut-groove.svg";
    case SectionTypePicture::Cone:
        return ":/zelm/sections/cone.svg";
    case SectionTypePicture::None:
        break;
    }
    return nullptr;
}

} // namespace

SectionTypeImage::SectionTypeImage(QWidget* parent) : QWidget(parent), renderer_(new QSvgRenderer(this)) {
    setObjectName("imageSectionType");
    setMinimumSize(120, 60);
}

void SectionTypeImage::show(SectionTypePicture picture) {
    if (picture == shown_) {
        return;
    }
    shown_ = picture;
    const char* file = drawing(picture);
    renderer_->load(QString(file != nullptr ? file : ""));
    update();
}

void SectionTypeImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (shown_ == SectionTypePicture::None || !renderer_->isValid()) {
        return;
    }
    // Kept in proportion, centred.
    QSizeF size = renderer_->defaultSize();
    size.scale(QSizeF(width(), height()), Qt::KeepAspectRatio);
    renderer_->render(&painter,
                      QRectF(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size));
}

} // namespace zelm::ui
