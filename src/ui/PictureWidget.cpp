// Painting a picture box and reading the mouse on it.
#include "ui/PictureWidget.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace zelm::ui {

namespace {

QColor qtColour(Colour colour) {
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

Qt::PenStyle qtStyle(LineStyle style) {
    switch (style) {
    case LineStyle::Dot:
        return Qt::DotLine;
    case LineStyle::DashDot:
        return Qt::DashDotLine;
    case LineStyle::Solid:
        break;
    }
    return Qt::SolidLine;
}

// Scale factors from user coordinates under a scale to widget pixels; none for an empty scale.
bool scaleFactors(const QWidget& widget, double scaleWidth, double scaleHeight, double& fx, double& fy) {
    if (scaleWidth == 0.0 || scaleHeight == 0.0) {
        return false;
    }
    fx = widget.width() / scaleWidth;
    fy = widget.height() / scaleHeight;
    return true;
}

// The annotation layer as laid out in pixels; its texts on a white halo.
void paintAnnotations(QPainter& painter, const PixelDrawing& drawing) {
    for (const PixelLine& line : drawing.lines) {
        QPen pen(qtColour(line.colour), line.width, qtStyle(line.style));
        painter.setPen(pen);
        painter.drawLine(QPointF(line.x1, line.y1), QPointF(line.x2, line.y2));
    }
    painter.setPen(Qt::NoPen);
    for (const PixelPolygon& polygon : drawing.polygons) {
        QPolygonF points;
        for (const auto& point : polygon.points) {
            points << QPointF(point[0], point[1]);
        }
        painter.setBrush(qtColour(polygon.fill));
        painter.drawPolygon(points);
    }
    painter.setBrush(Qt::NoBrush);
    for (const PixelCircle& circle : drawing.circles) {
        painter.setPen(QPen(qtColour(circle.colour), circle.width));
        painter.drawEllipse(QPointF(circle.x, circle.y), circle.radius, circle.radius);
    }
    // Texts on a white ground, so that they stay legible over the drawing.
    QFont font = painter.font();
    for (const PixelText& text : drawing.texts) {
        const int pixels = std::max(1, static_cast<int>(std::lround(text.size)));
        if (font.pixelSize() != pixels) {
            font.setPixelSize(pixels);
            painter.setFont(font);
        }
        const QString shown = QString::fromStdString(text.text);
        const QFontMetricsF metrics(font);
        const double width = metrics.horizontalAdvance(shown);
        const double left = text.anchor == TextAnchor::Start ? text.x
                            : text.anchor == TextAnchor::End ? text.x - width
                                                             : text.x - width / 2;
        painter.fillRect(QRectF(left - 1, text.y - metrics.ascent(), width + 2, metrics.height()), Qt::white);
        painter.setPen(qtColour(text.colour));
        painter.drawText(QPointF(left, text.y), shown);
    }
}

} // namespace

void PictureWidget::Picture::setScaleWidth(double width) {
    PictureRecorder::setScaleWidth(width);
    view_.update();
}

void PictureWidget::Picture::setScaleHeight(double height) {
    PictureRecorder::setScaleHeight(height);
    view_.update();
}

void PictureWidget::Picture::Cls() {
    PictureRecorder::Cls();
    // The widget keeps what is shown, not the history of how it came to be.
    forgetOperations();
    view_.update();
}

void PictureWidget::Picture::Line(double x1, double y1, double x2, double y2, Colour colour, int16_t width,
                                  LineStyle style) {
    PictureRecorder::Line(x1, y1, x2, y2, colour, width, style);
    view_.update();
}

void PictureWidget::Picture::setLineControl(const std::string& controlName, const LineControl& control) {
    PictureRecorder::setLineControl(controlName, control);
    view_.update();
}

void PictureWidget::Picture::setAxisGlyph(const std::string& labelX, const std::string& labelY,
                                          const std::string& labelZ) {
    PictureRecorder::setAxisGlyph(labelX, labelY, labelZ);
    view_.update();
}

void PictureWidget::Picture::setAnnotations(PictureAnnotations layer) {
    PictureRecorder::setAnnotations(std::move(layer));
    view_.update();
}

PictureWidget::PictureWidget(const QString& name, double widthTwips, double heightTwips, QWidget* parent)
    : QWidget(parent), picture_(*this, name.toStdString(), widthTwips, heightTwips) {
    setObjectName(name);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(sizeHint() / 2);
}

QSize PictureWidget::sizeHint() const {
    return {static_cast<int>(std::lround(picture_.widthTwips() / kTwipsPerPixel)),
            static_cast<int>(std::lround(picture_.heightTwips() / kTwipsPerPixel))};
}

double PictureWidget::pictureX(double widgetX) const {
    return width() > 0 ? widgetX * picture_.ScaleWidth() / width() : 0.0;
}

// The widget position is found so that the way back gives x to the last bit, which a position
// computed by the inverse formula alone does not always do.
double PictureWidget::widgetX(double x) const {
    if (picture_.ScaleWidth() == 0.0 || width() <= 0) {
        return 0.0;
    }
    double position = x * width() / picture_.ScaleWidth();
    for (int step = 0; step < 64 && pictureX(position) != x; ++step) {
        position = std::nextafter(position, pictureX(position) < x ? HUGE_VAL : -HUGE_VAL);
    }
    return position;
}

void PictureWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    double fx = 0.0;
    double fy = 0.0;
    for (const PictureLine& line : picture_.lines()) {
        if (!scaleFactors(*this, line.scaleWidth, line.scaleHeight, fx, fy)) {
            continue;
        }
        painter.setPen(QPen(qtColour(line.colour), std::max<int>(line.width, 1), qtStyle(line.style)));
        painter.drawLine(QPointF(line.x1 * fx, line.y1 * fy), QPointF(line.x2 * fx, line.y2 * fy));
    }
    const PictureAnnotations& layer = picture_.annotations();
    if (!layer.empty()) {
        paintAnnotations(painter, layOutAnnotations(layer, width(), height()));
    }
    if (scaleFactors(*this, picture_.ScaleWidth(), picture_.ScaleHeight(), fx, fy)) {
        for (const auto& [name, control] : picture_.controls()) {
            if (control.visible) {
                painter.setPen(QPen(qtColour(control.colour), std::max<int>(control.width, 1)));
                painter.drawLine(QPointF(control.x1 * fx, control.y1 * fy),
                                 QPointF(control.x2 * fx, control.y2 * fy));
            }
        }
    }
    const auto& glyph = picture_.axisGlyph();
    if (glyph && !layer.triad) {
        // x to the right, y up, z towards the viewer (a dot in a circle), in the lower left corner.
        const QPointF origin(14.0, height() - 14.0);
        const double arm = 24.0;
        painter.setPen(QPen(Qt::black, 1));
        painter.drawLine(origin, origin + QPointF(arm, 0));
        painter.drawLine(origin + QPointF(arm, 0), origin + QPointF(arm - 4, -3));
        painter.drawLine(origin + QPointF(arm, 0), origin + QPointF(arm - 4, 3));
        painter.drawLine(origin, origin + QPointF(0, -arm));
        painter.drawLine(origin + QPointF(0, -arm), origin + QPointF(-3, -arm + 4));
        painter.drawLine(origin + QPointF(0, -arm), origin + QPointF(3, -arm + 4));
        painter.drawEllipse(origin, 3.0, 3.0);
        painter.drawPoint(origin);
        const QFontMetricsF metrics(font());
        painter.drawText(origin + QPointF(arm + 3, metrics.ascent() / 2),
                         QString::fromStdString((*glyph)[0]));
        painter.drawText(origin + QPointF(4, -arm), QString::fromStdString((*glyph)[1]));
        painter.drawText(origin + QPointF(-12, metrics.ascent() - 2), QString::fromStdString((*glyph)[2]));
    }
}

void PictureWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && mouseDown) {
        mouseDown(pictureX(event->position().x()));
    }
}

void PictureWidget::mouseMoveEvent(QMouseEvent* event) {
    if (mouseMove) {
        mouseMove(pictureX(event->position().x()));
    }
}

void PictureWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && mouseUp) {
        mouseUp(pictureX(event->position().x()));
    }
}

} // namespace zelm::ui
