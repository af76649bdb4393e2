// A picture box on screen: the drawing the core makes in the picture's user coordinates, scaled
// onto the widget and kept for every repaint, with the line controls and the axis glyph over it.
// The mouse reaches the handlers as the picture's X coordinate.
#pragma once

#include "sketch/PictureRecorder.h"

#include <QWidget>

#include <functional>

namespace zelm::ui {

class PictureWidget : public QWidget {
    Q_OBJECT
public:
    // widthTwips × heightTwips is the picture's size in the window at 96 dpi.
    PictureWidget(const QString& name, double widthTwips, double heightTwips, QWidget* parent = nullptr);

    PictureBox& picture() { return picture_; }
    const PictureRecorder& recorder() const { return picture_; }

    // The picture's X at a widget position, and the widget position whose X is exactly x.
    double pictureX(double widgetX) const;
    double widgetX(double x) const;

    // Mouse press, move and release, with the picture's X.
    std::function<void(double)> mouseDown, mouseMove, mouseUp;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The core's picture, repainting the widget on every change.
    class Picture : public PictureRecorder {
    public:
        Picture(QWidget& view, std::string name, double widthTwips, double heightTwips)
            : PictureRecorder(std::move(name), widthTwips, heightTwips), view_(view) {}
        void setScaleWidth(double width) override;
        void setScaleHeight(double height) override;
        void Cls() override;
        void Line(double x1, double y1, double x2, double y2, Colour colour, int16_t width,
                  LineStyle style) override;
        void setLineControl(const std::string& controlName, const LineControl& control) override;
        void setAxisGlyph(const std::string& labelX, const std::string& labelY,
                          const std::string& labelZ) override;
        void setAnnotations(PictureAnnotations layer) override;

    private:
        QWidget& view_;
    };

    Picture picture_;
};

} // namespace zelm::ui
